// The friend request and add-friend screens: the counter, the request, the search and the shares.
#include "AddFriendViewController.h"
#include "Button.h"
#include "FindFriendsFixture.h"
#include "LQAddFriendViewController.h"
#include "LQButton.h"
#include "LQTextView.h"
#include "Label.h"
#include "SearchBar.h"
#include "SocialAggregator.h"
#include "TextField.h"

namespace
{

class FriendRequestScreenTest : public FindFriendsScreenTest
{
protected:
    void SetUp() override
    {
        FindFriendsScreenTest::SetUp();
        screen = std::make_shared<LQAddFriendViewController>();
        screen->uid = "10002";
        show(screen);
        screen->messageTextView().becomeFirstResponder();
    }
    std::shared_ptr<LQAddFriendViewController> screen;
};

TEST_F(FriendRequestScreenTest, TheCounterReadsHalfTheGb18030Length)
{
    // An ASCII letter takes one byte in GB18030 and 好 takes two, and half the length is rounded
    // up. Nine letters give 5; 17 times 好 is 34 bytes and is cut to 16 characters, which are 32
    // bytes; 33 letters are cut to 32.
    struct Case {
        QString typed;
        QString kept;
        QString counter;
        // This is the number of digits before the slash: 1 for "5/16", 2 for "10/16".
        int dark; // characters drawn in #212223
    } cases[] = {
        { "", "", "0/16", 1 },
        { QString(9, 'a'), QString(9, 'a'), "5/16", 1 },
        { QString(20, 'a'), QString(20, 'a'), "10/16", 2 },
        { QString(17, QChar(u'好')), QString(16, QChar(u'好')), "16/16", 2 },
        { QString(33, 'b'), QString(32, 'b'), "16/16", 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        screen->messageTextView().setText("");
        type("x"); // a change the counter hears, then cleared by hand
        screen->messageTextView().setText("");
        type(c.typed);
        if (c.typed.isEmpty())
            screen->messageTextView().setText("");
        EXPECT_EQ(screen->messageTextView().text(), c.kept);
        const ui::AttributedString &shown = screen->wordNumberLabel().attributedText();
        if (!c.typed.isEmpty()) {
            EXPECT_EQ(shown.string(), c.counter);
        }
        // The first character, the last dark one and the one after it pin down where the colour
        // changes. For "10/16" index 1 is still dark and index 2, the slash, is not.
        EXPECT_EQ(shown.attributesAt(0).foregroundColor, QColor(0x21, 0x22, 0x23));
        EXPECT_EQ(shown.attributesAt(c.dark - 1).foregroundColor, QColor(0x21, 0x22, 0x23));
        EXPECT_NE(shown.attributesAt(c.dark).foregroundColor, QColor(0x21, 0x22, 0x23));
    }
    EXPECT_EQ(LQAddFriendViewController::wordsForLength(0), 0);
    EXPECT_EQ(LQAddFriendViewController::wordsForLength(1), 1);
    // Half of 40 would be 20, so this value shows the cap at 16.
    EXPECT_EQ(LQAddFriendViewController::wordsForLength(40), 16);
}

TEST_F(FriendRequestScreenTest, AnEmptyMessageSendsThePlaceholderOnceAndTheScreenCloses)
{
    tap(screen->confirmButton());
    tap(screen->confirmButton()); // while the first is on its way
    waitSent("friend/apply.html", 1);
    const auto applies = sent("friend/apply.html");
    // waitSent is content with one request or more, so the exact count here is what would catch a
    // second one.
    ASSERT_EQ(applies.size(), 1) << "确定 takes no touches until the answer";
    EXPECT_EQ(applies.at(0).value("fid").toString(), "10002");
    EXPECT_EQ(applies.at(0).value("reason").toString(), LQAddFriendViewController::kPlaceholder);
    EXPECT_EQ(applies.at(0).value("from").toString(), "1");
    EXPECT_EQ(toast(), LQAddFriendViewController::kSentToast);
    EXPECT_NE(top(), screen.get());
}

TEST_F(FriendRequestScreenTest, ARefusedRequestShowsTheMessageAndKeepsTheText)
{
    // Two blanks are not an empty text, so the placeholder must not take their place.
    type("  ");
    service.api().refuseNext("friend/apply.html", 1, -5004, "不能添加自己");
    tap(screen->confirmButton());
    waitSent("friend/apply.html", 1);
    EXPECT_EQ(sent("friend/apply.html").at(0).value("reason").toString(), "  ")
        << "blanks go as typed";
    EXPECT_TRUE(alert("不能添加自己"));
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(screen->messageTextView().text(), "  ");
    // The button ignores touches while a request is on its way; if a refusal left it so, the user
    // could not try again.
    EXPECT_TRUE(screen->confirmButton().isUserInteractionEnabled()) << "a new try is possible";
}

class AddFriendScreenTest : public FindFriendsScreenTest
{
protected:
    void SetUp() override
    {
        FindFriendsScreenTest::SetUp();
        screen = std::make_shared<AddFriendViewController>();
        show(screen);
    }
    std::shared_ptr<AddFriendViewController> screen;
};

TEST_F(AddFriendScreenTest, ShowsTheOwnNumberAndFindsUsersByNumber)
{
    QStringList zones;
    // Records the uid that would be opened, in place of showing a page.
    LQRouter::shared().zone = [&](const QString &uid) { zones << uid; };
    EXPECT_EQ(screen->numberLabel().text(), "耀号:10001");
    EXPECT_EQ(
        screen->searchBar().searchField().keyboardType(), ui::KeyboardType::NumbersAndPunctuation);

    struct Case {
        QString typed;
        // The list grows over both cases. The unknown number adds nothing to it, so the second
        // case still expects the single entry of the first.
        QStringList zones;
        bool alert;
    } cases[] = { { "10101", { "10101" }, false }, { "99999999", { "10101" }, true } };
    for (const Case &c : cases) {
        // Without this the second search would find the first one's request, both in the wait and
        // at index 0.
        service.api().clearReceived();
        screen->searchBar().setText(c.typed);
        screen->searchBar().searchField().becomeFirstResponder();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        window->sendKeyPress(&enter);
        waitSent("user/search.html", 1);
        EXPECT_EQ(sent("user/search.html").at(0).value("search").toString(), c.typed);
        EXPECT_EQ(zones, c.zones);
        bool shown = false;
        // An alert with any text counts here, as long as it is not hidden.
        for (const auto &view : window->subviews())
            shown = shown || (std::dynamic_pointer_cast<ui::AlertView>(view) && !view->isHidden());
        EXPECT_EQ(shown, c.alert) << c.typed.toStdString();
    }
}

TEST_F(AddFriendScreenTest, ShareButtonsNameTheirPlatforms)
{
    for (int i = 0; i < 5; ++i) {
        const ui::Image picture = screen->shareButton(i).currentImage();
        ASSERT_FALSE(picture.isNull()) << i;
        // Comparing with the earlier buttons covers each pair once: button 0 has none to compare,
        // button 4 has four.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(picture.bitmap(), screen->shareButton(j).currentImage().bitmap())
                << i << " looks like " << j;
        // Cleared so that a match must come from the tap that follows.
        logLines.clear();
        tap(screen->shareButton(i));
        // The expected text is looked up by the button's index, so the buttons and kSharePlatforms
        // must keep the same order.
        EXPECT_TRUE(logLines.join('\n').contains(
            QString::fromUtf8(AddFriendViewController::kSharePlatforms.at(size_t(i)).log)))
            << i;
    }
    tap(screen->contactButton());
    advance(kSettleMs);
    EXPECT_EQ(top()->title(), "通讯录好友");
}

} // namespace
