// The local search: the keyword history, the hits of the user's own friends
// and chats, the highlight, and the taps on hits.
#include "AttributedString.h"
#include "LQEmptyView.h"
#include "LQSearchHistoryTableView.h"
#include "LQSearchResultTableView.h"
#include "LQSearchTableViewCell.h"
#include "LQSearchViewController.h"
#include "LQSingleChatDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "Label.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "YaoYouTestSupport.h"

#include <QKeyEvent>

namespace
{

TEST(LocalSearchCellTest, TheFirstLiteralCaseSensitiveMatchIsHighlighted)
{
    const QColor mark = LQSearchTableViewCell::kHighlight;
    const struct {
        QString text;
        QString keyword;
        int start; // -1: no highlight
    } cases[] = {
        { "Lucky lucky", "lucky", 6 },
        { "Lucky lucky", "Lucky", 0 },
        { "耀号:10102", "101", 3 },
        { "a_b a_b", "_", 1 },
        { "Lucky", "LUCKY", -1 },
        { "Lucky", "", -1 },
    };
    // In 耀号:10102 the keyword 101 starts at index 3, after the three characters 耀, 号 and the
    // colon, so 3 to 5 are marked and the final 02 is not. The underscore is matched as a plain
    // character, and its second occurrence at index 5 stays unmarked.
    for (const auto &c : cases) {
        const ui::AttributedString shown
            = LQSearchTableViewCell::highlighted(c.text, c.keyword, mark);
        EXPECT_EQ(shown.string(), c.text);
        for (int i = 0; i < c.text.size(); ++i) {
            // A start of -1 makes this false for the whole text. Checking each position catches a
            // mark that is too long as well as one that is missing.
            const bool inside = c.start >= 0 && i >= c.start && i < c.start + c.keyword.size();
            EXPECT_EQ(shown.attributesAt(i).foregroundColor == mark, inside)
                << c.text.toStdString() << " / " << c.keyword.toStdString() << " at " << i;
        }
    }
}

class LocalSearchTest : public YaoYouScreenTest
{
protected:
    void SetUp() override
    {
        YaoYouScreenTest::SetUp();
        LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({
            friendRow("10102", "阿猫", "猫哥"),
            friendRow("10103", "Lucky", ""),
            friendRow("1000", "我的客服", ""),
        });
        // The message has a small l while the friend's nickname is Lucky, so one lower-case
        // keyword has to match both spellings.
        chatLine("10103", "m1", "lucky draw tonight");
        chatLine("1000", "m2", "lucky 客服提醒");
        // The screen is created after the rows are written, so its searches find them from the
        // start.
        screen = std::make_shared<LQSearchViewController>();
        show(screen);
    }
    static std::shared_ptr<LQFriendInfosTableModel> friendRow(
        const QString &uid, const QString &nickname, const QString &markname)
    {
        return LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
            QVariantMap { { "uid", uid }, { "nickname", nickname }, { "markname", markname } });
    }
    static void chatLine(const QString &fid, const QString &msgid, const QString &content)
    {
        auto line = std::make_shared<LQSingleChatMessageModel>();
        line->cid = "2001";
        line->msgid = msgid;
        // The line carries the friend's uid, which makes the friend its sender; the same uid
        // selects the table it is written to.
        line->uid = fid;
        line->content = content;
        line->time = "1700000000000";
        ASSERT_TRUE(LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(fid, line));
    }
    void type(const QString &text)
    {
        screen->xTextField().setText(text);
        // Setting the text in code is followed by the editing handler called by hand, which runs
        // the search as if the user had typed.
        screen->textFieldEditingChanged();
    }
    void submitText(const QString &text)
    {
        screen->xTextField().setText(text);
        // Submitting also files the text in the keyword history, at the top.
        screen->submit();
    }
    QStringList history() const { return screen->searchHistoryTableView().searchHistoryArray(); }

    std::shared_ptr<LQSearchViewController> screen;
};

// The page opens with the keyboard: keys typed at once land in its field and search.
TEST_F(LocalSearchTest, TheOpenedPageTakesTheKeyboard)
{
    EXPECT_TRUE(screen->xTextField().isFirstResponder());
    for (const QChar c : QStringLiteral("Lucky")) {
        // The key code is 0 and the event carries just its text. It is sent to the window, so the
        // letters reach the field only if it is the first responder.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        window->sendKeyPress(&key);
    }
    EXPECT_EQ(screen->xTextField().text(), "Lucky");
    EXPECT_FALSE(screen->searchResultTableView().isHidden());
}

TEST_F(LocalSearchTest, ResubmittingMovesAKeywordToTheTopAndFiveAreKept)
{
    // Newest comes first, so this leaves e, d, c, b, a. Submitting c again moves it up without a
    // duplicate; f is a sixth keyword and pushes out a, the oldest.
    for (const QString &word : { "a", "b", "c", "d", "e" })
        submitText(word);
    submitText("c");
    EXPECT_EQ(history(), QStringList({ "c", "e", "d", "b", "a" }));
    submitText("f");
    EXPECT_EQ(history(), QStringList({ "f", "c", "e", "d", "b" }));
    // The list is stored under the signed-in uid plus SearchHistory, in the order shown.
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey("10001SearchHistory").toStringList(),
        history());

    // An empty field is kept as an entry and finds nothing.
    submitText("");
    // The empty entry takes the top place and b drops off the end, so the size stays at five.
    EXPECT_EQ(history().first(), "");
    EXPECT_EQ(history().size(), 5);
    EXPECT_TRUE(screen->searchResultTableView().isHidden());
    EXPECT_TRUE(screen->searchHistoryTableView().isHidden());

    // Another user on the device has a history of its own.
    signIn("10002", "standin-token-10002");
    // The table is created after the sign-in, so it has to look under the new user's key and finds
    // nothing there.
    LQSearchHistoryTableView other({ 0, 0, 375, 300 });
    EXPECT_TRUE(other.searchHistoryArray().isEmpty());
}

TEST_F(LocalSearchTest, FriendsAndChatsAreFoundButTheServiceIsNeverAFriendHit)
{
    type("lucky");
    LQSearchResultTableView &results = screen->searchResultTableView();
    EXPECT_FALSE(results.isHidden());
    EXPECT_TRUE(screen->searchHistoryTableView().isHidden());
    QStringList friendUids;
    for (const auto &hit : results.friendsArray)
        friendUids << hit->uid;
    QStringList chatUids;
    for (const auto &hit : results.chatHistoryArray)
        chatUids << hit->uid;
    // The keyword lucky finds the nickname Lucky: the search ignores case here, although the
    // highlight does not.
    EXPECT_EQ(friendUids, QStringList({ "10103" }));
    // Sorting takes the order of the chat hits out of the comparison. As text, 1000 sorts before
    // 10103.
    chatUids.sort();
    EXPECT_EQ(chatUids, QStringList({ "1000", "10103" }));

    // The keyword is the service's exact uid and its row is in the friends table, so it has to be
    // left out on purpose.
    type("1000");
    for (const auto &hit : results.friendsArray)
        EXPECT_NE(hit->uid, "1000");

    type("猫");
    // Both layouts come before the cell is asked for, since its position decides where the tap
    // lands.
    window->layoutIfNeeded();
    results.layoutIfNeeded();
    auto cell
        = std::dynamic_pointer_cast<LQSearchTableViewCell>(results.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel().attributedText().string(), "猫哥") << "the remark name shows";
    EXPECT_EQ(cell->contentLabel().attributedText().string(), "耀号:10102");
    window->tap(cell->convertRectTo(cell->bounds(), nullptr).center());
    EXPECT_EQ(zones, QStringList({ "10102" }));

    type("lucky");
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "local-search-results");
    results.layoutIfNeeded();
    // Section 2 holds the chat hits and section 0 the friends. Two chats match, so the check
    // counts the opened chat without naming it.
    auto chat = results.cellForRowAtIndexPath({ 2, 0 });
    ASSERT_TRUE(chat);
    window->tap(chat->convertRectTo(chat->bounds(), nullptr).center());
    ASSERT_EQ(chats.size(), 1);

    // Emptying the field searches nothing and brings the history back.
    type("");
    // This differs from submitting an empty text, which hides the history table too.
    EXPECT_TRUE(results.isHidden());
    EXPECT_FALSE(screen->searchHistoryTableView().isHidden());
}

} // namespace
