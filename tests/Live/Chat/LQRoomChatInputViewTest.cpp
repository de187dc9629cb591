// The room text chat's input area, text bar and tool bar, driven by taps,
// typing and the keyboard on the hand clock.
#include "RoomChatInputTestSupport.h"

using namespace roominputtest;
using Tool = LQRoomChatToolView::ToolType;

namespace
{

// What the input area reports; answers mentions as told.
class AreaRecorder : public LQRoomChatInputViewDelegate
{
public:
    // Holds the reports in the order they came, so one comparison checks what was reported, how
    // often and in which order.
    QStringList calls;
    bool confirmsMention = true;
    void didSendMessage(LQRoomChatInputView &, const QString &text) override
    {
        // The brackets make spaces and line breaks at either end of the message visible in a
        // comparison.
        calls << "message [" + text + "]";
    }
    void didSendImages(LQRoomChatInputView &, const QStringList &selected,
        const QHash<QString, QImage> &images) override
    {
        // Writes the number of selected photos, then the number of pictures that came with them:
        // "images 1/1" is one photo with its picture.
        calls << QStringLiteral("images %1/%2").arg(selected.size()).arg(images.size());
    }
    void shareWithType(LQRoomChatInputView &, int type) override
    {
        calls << "share " + QString::number(type);
    }
    void inputViewDidSelectRedPacket(LQRoomChatInputView &) override { calls << "red packet"; }
    void inputViewDidSelectGift(LQRoomChatInputView &) override { calls << "gift"; }
    void willAtSomeone(LQRoomChatInputView &, const QString &text) override
    {
        calls << "at [" + text + "]";
    }
    bool isAtNickname(LQRoomChatInputView &, const QString &word) override
    {
        // The question is recorded as well as answered, so a test can see whether the text bar
        // asked at all.
        calls << "mention? " + word;
        return confirmsMention;
    }
};

class LQRoomChatInputViewTest : public RoomChatInputTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the area that the next lines configure.
        RoomChatInputTest::SetUp();
        area->delegate = &recorder;
        // Answers at once with type 3 in place of a real sheet, so one tap on the share tool
        // records "share sheet" and then "share 3".
        area->showShareSheet = [this](std::function<void(int)> picked) {
            recorder.calls << "share sheet";
            picked(3);
        };
    }
    void keyboardFalls()
    {
        // Ends editing for the whole window, so it works whether the text field or the hidden text
        // view holds the keyboard.
        ui::TextInput::endEditing(*window, true);
        settle();
    }
    // Puts text in the field with the caret at a place (-1: its end).
    void prime(const QString &text, int caret = -1)
    {
        field().setText(text);
        field().setSelectedRange({ caret < 0 ? int(text.size()) : caret, 0 });
        // Cleared last, so that whatever setting the text or the caret may report is not counted
        // with the key under test.
        recorder.calls.clear();
    }
    // Places of the area's top edge in the 667 high window: at the bottom when idle, and higher by
    // the keyboard's height when that is up.
    const qreal restY = 667 - kAreaHeight;
    const qreal raisedY = 667 - ui::Keyboard::kHeight - kAreaHeight;
    AreaRecorder recorder;
};

} // namespace

TEST_F(LQRoomChatInputViewTest, ToolsOpenTheirModesAndEveryFallReturnsToIdle)
{
    LQRoomChatTextView &bar = area->chatTextView();
    // 0 stands for idle: no tool is open.
    EXPECT_EQ(area->currentType(), 0);

    tapTool(Tool::Text);
    EXPECT_EQ(area->currentType(), Tool::Text);
    EXPECT_TRUE(field().isFirstResponder());
    EXPECT_EQ(field().inputView(), nullptr) << "the system keys";
    EXPECT_EQ(bar.alpha(), 1);
    EXPECT_EQ(area->chatToolView().alpha(), 0);
    EXPECT_EQ(bar.sendBtn().alpha(), 0);
    EXPECT_EQ(bar.frame().y(), kAreaHeight - 50);
    EXPECT_EQ(area->frame().y(), raisedY);
    EXPECT_EQ(area->keyboardHeight(), ui::Keyboard::kHeight);
    field().insertText(QStringLiteral("今晚的歌真好听"));
    settle();
    keep("room-chat-input-text");

    // The state button swaps the system keys for the emotion panel while the field keeps the
    // keyboard. The area's type stays Text, because it records which tool opened the bar and not
    // what the bar shows.
    tapView(bar.stateBtn());
    settle();
    EXPECT_EQ(bar.inputState(), LQRoomChatTextView::EmotionPanel);
    EXPECT_EQ(field().inputView().get(), &bar.emotionView());
    EXPECT_EQ(bar.sendBtn().alpha(), 1);
    EXPECT_EQ(area->currentType(), Tool::Text) << "a switch inside the bar is not a tool";

    // From here the test checks that a fall undoes the mode: the type, both bars and the area's
    // place go back, while the keyboard height is remembered.
    keyboardFalls();
    EXPECT_EQ(area->currentType(), 0);
    EXPECT_EQ(area->keyboardHeight(), ui::Keyboard::kHeight) << "kept after the fall";
    EXPECT_EQ(bar.alpha(), 0);
    EXPECT_EQ(area->chatToolView().alpha(), 1);
    EXPECT_EQ(area->frame().y(), restY);

    tapTool(Tool::Emotion);
    EXPECT_EQ(area->currentType(), Tool::Emotion);
    EXPECT_EQ(field().inputView().get(), &bar.emotionView());
    EXPECT_EQ(bar.sendBtn().alpha(), 1);
    EXPECT_FALSE(tool(Tool::Emotion).isSelected()) << "only the photo tool is marked";
    keep("room-chat-input-emotion");
    keyboardFalls();

    // The photo panel is the input view of a hidden text view, so it rises and falls by the same
    // path as the keyboard. That is why the hidden view must be first responder while the panel
    // shows.
    tapTool(Tool::Photo);
    LQChatPhotoView *panel = area->photoView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(area->currentType(), Tool::Photo);
    EXPECT_TRUE(tool(Tool::Photo).isSelected());
    EXPECT_TRUE(area->hiddenTextView().isFirstResponder());
    EXPECT_EQ(area->hiddenTextView().inputView().get(), panel);
    EXPECT_EQ(area->chatToolView().alpha(), 1) << "the tool bar rides over the panel";
    EXPECT_EQ(area->frame().y(), raisedY);
    keep("room-chat-input-photo");

    tapTool(Tool::Photo);
    EXPECT_EQ(area->photoView(), panel) << "a second photo tap changes nothing";
    EXPECT_TRUE(area->hiddenTextView().isFirstResponder());

    // Goes straight from the panel to the text field. The keyboard changes hands without falling
    // in between, so the area must not drop to its resting place.
    tapTool(Tool::Text);
    EXPECT_TRUE(field().isFirstResponder());
    EXPECT_EQ(field().inputView(), nullptr);
    EXPECT_EQ(area->frame().y(), raisedY) << "the keyboard stayed up between the two";
    keyboardFalls();
    EXPECT_FALSE(tool(Tool::Photo).isSelected());
}

TEST_F(LQRoomChatInputViewTest, APhotoSendClosesThePanelAndReportsThePhotos)
{
    tapTool(Tool::Photo);
    ASSERT_TRUE(area->photoView());
    // The cast yields null if the cell is missing or of another class, and the assertion after it
    // stops the test before the pointer is used.
    auto newest = std::dynamic_pointer_cast<LQPhotoCollectionViewCell>(
        area->photoView()->collectionView().cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(newest);
    tapView(newest->selectBtn());
    settle();
    tapView(area->photoView()->btnSend());
    settle();
    EXPECT_EQ(recorder.calls, QStringList { "images 1/1" });
    EXPECT_FALSE(area->hiddenTextView().isFirstResponder());
    EXPECT_EQ(area->currentType(), 0);
    EXPECT_FALSE(tool(Tool::Photo).isSelected());
}

// Back from a full-screen picker: the panel comes with the selection, and
// its send reaches the owner like the tool's own panel.
TEST_F(LQRoomChatInputViewTest, APanelOpenedWithASelectionSendsItToo)
{
    QImage picked(40, 40, QImage::Format_RGB32);
    picked.fill(Qt::red);
    // Takes the selected photos in order and their pictures keyed by the same names, so the panel
    // starts with a photo nobody tapped in it.
    area->showPhotoViewWithSelectedArr({ photos[1] }, { { photos[1], picked } });
    settle();
    ASSERT_TRUE(area->photoView());
    EXPECT_TRUE(area->hiddenTextView().isFirstResponder());
    EXPECT_EQ(area->photoView()->selection().selectedImages, QStringList { photos[1] });
    tapView(area->photoView()->btnSend());
    settle();
    EXPECT_EQ(recorder.calls, QStringList { "images 1/1" });
    EXPECT_FALSE(area->hiddenTextView().isFirstResponder());
}

TEST_F(LQRoomChatInputViewTest, TheOwnerHearsEachRiseAndFall)
{
    QStringList heard;
    area->keyboardDidShow = [&](double height) { heard << "up " + QString::number(height); };
    area->keyboardDidHide = [&] { heard << "down"; };
    // The keyboard's height reaches the owner as a number, 216 here.
    tapTool(Tool::Emotion);
    keyboardFalls();
    EXPECT_EQ(heard, QStringList({ "up 216", "down" }));
}

TEST_F(LQRoomChatInputViewTest, ABanLeavesShareRedPacketAndGiftTappable)
{
    area->setupIsBanned(true, 30);
    EXPECT_TRUE(area->isBanned());
    // Tapping the left tools one after another must leave no trace: no type, and neither text view
    // holding the keyboard.
    for (int type : { Tool::Text, Tool::Emotion, Tool::Photo })
        tapTool(type);
    EXPECT_EQ(area->currentType(), 0) << "the left tools take no taps";
    EXPECT_FALSE(field().isFirstResponder());
    EXPECT_FALSE(area->hiddenTextView().isFirstResponder());
    for (int type : { Tool::Share, Tool::RedPacket, Tool::Gift })
        tapTool(type);
    EXPECT_EQ(recorder.calls, QStringList({ "share sheet", "share 3", "red packet", "gift" }));
    keep("room-chat-input-banned");

    // The ban was for 30 s, and the hand clock has not moved since, so this step ends it exactly.
    advance(30'000);
    EXPECT_FALSE(area->isBanned());
    tapTool(Tool::Text);
    EXPECT_EQ(area->currentType(), Tool::Text);
}

// One timer: a later ban replaces the earlier one's, which would lift it early.
TEST_F(LQRoomChatInputViewTest, ALaterBanReplacesTheEarlierTimer)
{
    tapTool(Tool::Text);
    area->setupIsBanned(true, 30);
    EXPECT_TRUE(field().isFirstResponder()) << "an open text bar stays open";
    // The first ban would end at 30 s. The second starts at 10 s and lasts 300 s, so the check at
    // 35 s catches a first timer that is still running. From the second ban, 25,000 + 274,999 =
    // 299,999 ms pass with the ban in force, and one more millisecond lifts it.
    advance(10'000);
    area->setupIsBanned(true, 300);
    advance(25'000);
    EXPECT_TRUE(area->isBanned()) << "35 s in: the first timer is gone";
    EXPECT_FALSE(tool(Tool::Text).isEnabled());
    advance(274'999);
    EXPECT_TRUE(area->isBanned());
    advance(1);
    EXPECT_FALSE(area->isBanned());
    EXPECT_TRUE(tool(Tool::Text).isEnabled());

    area->setupIsBanned(true, 30);
    // The duration that comes with a lift has no effect: no timer runs afterwards, neither a new
    // one nor the one from the line above.
    area->setupIsBanned(false, 30);
    EXPECT_FALSE(area->isBanned());
    EXPECT_FALSE(area->isBanTimerRunning()) << "a lift starts no timer and ends the last";
}

TEST_F(LQRoomChatInputViewTest, OnlyBlankTextIsRefused)
{
    // Opened through the emotion tool because the send button is visible in that mode; with the
    // system keys its alpha is 0.
    tapTool(Tool::Emotion);
    struct Case {
        const char *name;
        QString text;
        QStringList calls;
        QString toast;
    } cases[] = {
        { "spaces around are kept", " 你好 ", { "message [ 你好 ]" }, {} },
        { "spaces and tabs are blank", " \t  ", {}, LQRoomChatInputView::kBlankMessageToast },
        { "line breaks are not", "\n\n", { "message [\n\n]" }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears a toast left by the case before, so that toastText() answers for this case alone.
        LQDialogView::dismissDialog();
        prime(c.text);
        tapView(area->chatTextView().sendBtn());
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(field().text(), QString()) << "the bar empties itself either way";
    }
}

TEST_F(LQRoomChatInputViewTest, KeysFollowTheTextBarsRules)
{
    tapTool(Tool::Text);
    // A backspace looks for a known emotion token at the end of the text before it looks at the
    // caret: "好啊[大笑]" with the caret at 1 loses the token, not a character. The owner is asked
    // about a mention when the field holds "@" and one word, with or without a space after it. On
    // a yes the whole field empties; on a no one character goes.
    struct Case {
        const char *name;
        QString before;
        int caret; // -1: at the end
        QString typed; // empty: one backspace
        bool confirms;
        QString after;
        QStringList calls;
    } cases[] = {
        { "@ in the empty field asks", "", -1, "@", true, "@", { "at []" } },
        { "@ after text does not", "hi ", -1, "@", true, "hi @", {} },
        { "a whole emotion goes", "好[微笑]", -1, "", true, "好", {} },
        { "the last token goes wherever the caret is", "好啊[大笑]", 1, "", true, "好啊", {} },
        { "an unknown token loses one character", "好[笑死]", -1, "", true, "好[笑死", {} },
        { "a confirmed mention empties", "@小鹿", -1, "", true, "", { "mention? @小鹿" } },
        { "with its trailing space too", "@小鹿 ", -1, "", true, "", { "mention? @小鹿" } },
        { "an unconfirmed one loses a character", "@小鹿", -1, "", false, "@小",
            { "mention? @小鹿" } },
        { "a second word keeps the mention", "@小鹿 hi", -1, "", true, "@小鹿 h", {} },
        { "return sends instead of breaking", "hello", -1, "\n", true, "", { "message [hello]" } },
        { "return in an empty field does nothing", "", -1, "\n", true, "", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case before the key, since the bar asks for the answer while it handles the
        // backspace.
        recorder.confirmsMention = c.confirms;
        prime(c.before, c.caret);
        if (c.typed.isEmpty())
            field().deleteBackward();
        else
            field().insertText(c.typed);
        EXPECT_EQ(field().text(), c.after);
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST_F(LQRoomChatInputViewTest, AnEmotionGoesToTheEndWhereverTheCaretIs)
{
    tapTool(Tool::Emotion);
    LQRoomChatTextView &bar = area->chatTextView();
    // The caret stands before the text, so an emotion put in at the caret would give "[大笑]你好".
    prime(QStringLiteral("你好"), 0);
    // Disabled by hand, so the check at the end shows that the emotion itself enabled the button
    // again.
    bar.setSendBtnEnable(false);
    // The entry's rectangle is in the emotion view's own coordinates and has to be converted to
    // the window's before its centre can be tapped. Entry 1 is "[大笑]".
    window->tap(
        bar.emotionView().convertRectTo(bar.emotionView().rectForEntry(1), nullptr).center());
    EXPECT_EQ(field().text(), QStringLiteral("你好[大笑]"));
    EXPECT_TRUE(bar.sendBtn().isEnabled());
}

TEST_F(LQRoomChatInputViewTest, LongPastesScrollToTheEndLater)
{
    tapTool(Tool::Text);
    const QString lines = QString("第一行\n").repeated(12);
    // The limit itself does not count as long: the delayed scroll comes when the insertion has
    // more characters than kLongInsertion.
    for (int pasted : { 15, 16 }) {
        SCOPED_TRACE(pasted);
        field().setText(lines);
        field().setSelectedRange({ 0, 0 });
        field().setContentOffsetY(0);
        field().insertText(QString(pasted, QLatin1Char('x')));
        // Set back to the top after the insertion, so that any movement seen later comes from the
        // delayed scroll.
        field().setContentOffsetY(0);
        // Stops 1 ms short of the delay to show that nothing has moved yet; the next millisecond
        // completes it.
        advance(LQRoomChatTextView::kPasteScrollDelayMs - 1);
        EXPECT_EQ(field().contentOffsetY(), 0);
        advance(1);
        const qreal end = field().contentSize().height() - field().height();
        EXPECT_EQ(field().contentOffsetY(), pasted > LQRoomChatTextView::kLongInsertion ? end : 0);
    }
}

TEST_F(LQRoomChatInputViewTest, ThePasswordTipSitsAboveTheAreaOrWhereItWillBe)
{
    int taps = 0;
    area->showPassowrdTipViewWithPassword(QStringLiteral("恭喜发财"), [&] { ++taps; });
    LQChatInputTipView &tip = LQChatInputTipView::shareTipView();
    EXPECT_TRUE(tip.isShow());
    // The tip is 80 high and its lower edge touches the top of the area. Its width is 0.6 * 375 =
    // 225.
    EXPECT_EQ(tip.tipFrame(), QRectF(10, restY - 80, 0.6 * 375, 80));
    // Showing the tip again while it is up works as a switch: the flag goes off.
    area->showPassowrdTipViewWithPassword(QStringLiteral("恭喜发财"), [&] { ++taps; });
    EXPECT_FALSE(tip.isShow()) << "a second call only clears the flag";

    // The field takes the keyboard: before or after the area has risen, the
    // tip goes where it will be above the area.
    tapTool(Tool::Text);
    keyboardFalls();
    // The area is not given time to settle after this, so the tip cannot rely on its present frame
    // and has to reckon with the raised place.
    field().becomeFirstResponder();
    area->showPassowrdTipViewWithPassword(QStringLiteral("恭喜发财"), [&] { ++taps; });
    EXPECT_EQ(tip.tipFrame().y(), raisedY - 80);
    // The handler is called directly. Earlier calls passed handlers too, and a count of 1 shows
    // that they were not run as well.
    tip.onClickTip();
    EXPECT_EQ(taps, 1);
}

TEST(LQRoomChatToolViewTest, ButtonsSitByGroupAndReportTheirType)
{
    // The left group runs from 8 with gaps of 10: 8 + 50 + 10 = 68, then 68 + 40 + 10 = 118. The
    // right group mirrors it from the far edge: 375 - 8 - 50 = 317, then 267 and 217. Big and
    // small buttons share a lower edge, as 6.5 + 50 and 16.5 + 40 are both 56.5.
    LQRoomChatToolView bar(QRectF(0, 0, 375, 60));
    struct Place {
        int type;
        QRectF frame;
    } places[] = {
        { Tool::Text, { 8, 6.5, 50, 50 } },
        { Tool::Emotion, { 68, 16.5, 40, 40 } },
        { Tool::Photo, { 118, 16.5, 40, 40 } },
        { Tool::Gift, { 317, 6.5, 50, 50 } },
        { Tool::RedPacket, { 267, 16.5, 40, 40 } },
        { Tool::Share, { 217, 16.5, 40, 40 } },
    };
    QList<int> taps;
    bar.clickHandler = [&](int type) { taps << type; };
    for (const Place &place : places) {
        SCOPED_TRACE(place.type);
        ASSERT_TRUE(bar.buttonOfType(place.type));
        EXPECT_EQ(bar.buttonOfType(place.type)->frame(), place.frame);
        bar.buttonOfType(place.type)->sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    // The taps follow the order of the table above, not of the type numbers, so each entry also
    // ties a button to its type.
    EXPECT_EQ(taps, QList<int>({ 1, 3, 2, 6, 5, 4 }));
    // No button has type 7: marking it must change none of the six, and asking for its picture
    // gives a null image.
    bar.setBtnOfType(7, true);
    for (const Place &place : places)
        EXPECT_FALSE(bar.buttonOfType(place.type)->isSelected());
    EXPECT_TRUE(LQRoomChatToolView::imageForToolBtnType(7, false).isNull());

    ui::Button &gift = *bar.buttonOfType(Tool::Gift);
    // Pressing changes the picture but not the selected state, so both are checked, and the plain
    // picture is ruled out as well.
    gift.setHighlighted(true);
    EXPECT_FALSE(gift.isSelected());
    EXPECT_TRUE(
        gift.currentBackgroundImage() == LQRoomChatToolView::imageForToolBtnType(Tool::Gift, true))
        << "a pressed button shows its selected picture";
    EXPECT_FALSE(gift.currentBackgroundImage()
        == LQRoomChatToolView::imageForToolBtnType(Tool::Gift, false));
}
