// The chat input bar, its text row and its tool row, driven by taps and typing.
#include "InputBarTestSupport.h"

#include "Button.h"
#include "LQChatDiamondCostView.h"
#include "LQChatInputView.h"
#include "LQChatTextView.h"
#include "LQChatTextViewDelegate.h"
#include "LQChatToolView.h"
#include "LQInputTipView.h"
#include "LQTextView.h"
#include "Label.h"
#include "Screen.h"

using namespace inputbartest;

namespace
{

// What the text row tells; answers mentions as told.
class RowRecorder : public LQChatTextViewDelegate
{
public:
    // Callbacks are logged as text in the order they come, so one comparison covers which were
    // made, with what and in what order.
    QStringList calls;
    // The answer to isAtUser. With true the row deletes the whole mention on one backspace, with
    // false a single character.
    bool confirmsMention = true;
    // The answer to a send. With false the row keeps its text, as if the host had refused it.
    bool takesSend = true;
    bool didClickSendWithMessage(LQChatTextView &, const QString &text) override
    {
        calls << "send " + text;
        return takesSend;
    }
    void chatTextViewAtUser(LQChatTextView &) override { calls << "at"; }
    bool isAtUser(LQChatTextView &, const QString &word) override
    {
        // The word arrives with its @ but without the space that may follow it in the field.
        calls << "mention? " + word;
        return confirmsMention;
    }
};

// What the bar tells its host.
class BarRecorder : public LQChatInputViewDelegate
{
public:
    QStringList calls;
    // Runs inside the callback, so a test can look at the bar at the very moment the host is told.
    std::function<void()> onRedPacket;
    void inputViewDidSelectRedPacket(LQChatInputView &) override
    {
        calls << "red packet";
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onRedPacket)
            onRedPacket();
    }
    void didSendMessage(LQChatInputView &, const QString &text) override
    {
        // The brackets make leading and trailing blanks and line breaks visible in a comparison.
        calls << "message [" + text + "]";
    }
    bool inputViewDidSelectGift(LQChatInputView &) override
    {
        calls << "gift";
        return true;
    }
    void inputViewDidSelectMention(LQChatInputView &) override { calls << "mention"; }
    void inputViewDidClickLive(LQChatInputView &) override { calls << "live"; }
    void sendVoiceData(LQChatInputView &, const QByteArray &data, const QString &length,
        const QString &path) override
    {
        // Only the length goes into the log; the bytes and the path are kept in fields of their
        // own.
        calls << "voice " + length;
        voiceData = data;
        voicePath = path;
    }
    QByteArray voiceData;
    QString voicePath;
};

// Fixture with a single-chat text row alone in the body, without the bar around it. The row
// reports to the recorder, whose answers a test may change before an edit.
class ChatTextRowTest : public InputBarTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it provides the body that the row is added to.
        InputBarTest::SetUp();
        row = LQChatTextView::chatTextViewForSingleChatWithFrame(QRectF(0, 0, 375, 50));
        row->delegate = &recorder;
        body->addSubview(row);
        row->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The row is let go before the base fixture is taken down, the reverse of SetUp.
        row.reset();
        InputBarTest::TearDown();
    }
    LQTextView &field() { return row->textView(); }
    // Puts text in the field with the caret at its end, as typed earlier.
    void prime(const QString &text)
    {
        field().setText(text);
        field().setSelectedRange({ int(text.size()), 0 });
        // Cleared last, so that a test sees only the calls caused by its own edit and none from
        // this preparation.
        recorder.calls.clear();
    }

    RowRecorder recorder;
    std::shared_ptr<LQChatTextView> row;
};

TEST_F(ChatTextRowTest, EditsFollowTheChatRules)
{
    // Each case starts from a given text with the caret at its end, makes one edit, and states the
    // text and the calls that should follow. The confirms flag is what the host answers if it is
    // asked about a mention.
    struct Case {
        const char *name;
        QString before;
        QString typed; // empty: one backspace
        bool confirms;
        QString after;
        QStringList calls;
    } cases[] = {
        { "@ in an empty field asks", "", "@", true, "@", { "at" } },
        { "@ after text does not", "hi ", "@", true, "hi @", {} },
        { "a whole emotion goes", "好[微笑]", "", true, "好", {} },
        { "an unknown ] loses one character", "好[大笑]", "", true, "好[大笑", {} },
        { "a confirmed mention empties", "@小鹿", "", true, "", { "mention? @小鹿" } },
        { "with its trailing space too", "@小鹿 ", "", true, "", { "mention? @小鹿" } },
        { "an unconfirmed one loses a character", "@小鹿", "", false, "@小", { "mention? @小鹿" } },
        { "a second word keeps the mention", "@小鹿 hi", "", true, "@小鹿 h", {} },
        { "return sends instead of breaking", "hello", "\n", true, "", { "send hello" } },
        { "return in an empty field does nothing", "", "\n", true, "", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the edit, because the row asks the host while it handles the backspace.
        recorder.confirmsMention = c.confirms;
        prime(c.before);
        if (c.typed.isEmpty())
            field().deleteBackward();
        else
            field().insertText(c.typed);
        EXPECT_EQ(field().text(), c.after);
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST_F(ChatTextRowTest, LongPastesScrollToTheBottomLater)
{
    // Twelve lines overflow the 50 point row, so there is a bottom to scroll to.
    const QString lines = QString("第一行\n").repeated(12);
    // The two sides of the limit: 15 inserted characters do not scroll, 16 do.
    for (int pasted : { 15, 16 }) {
        SCOPED_TRACE(pasted);
        field().setText(lines);
        // With the caret at the very start, ending up at the bottom cannot come from following the
        // caret.
        field().setSelectedRange({ 0, 0 });
        field().setContentOffsetY(0);
        field().insertText(QString(pasted, QLatin1Char('x')));
        EXPECT_EQ(field().contentOffsetY(), 0);
        // 299 and then 1 fix the delay at exactly 300 ms: nothing may move before it.
        advance(299);
        EXPECT_EQ(field().contentOffsetY(), 0);
        advance(1);
        const qreal bottom = field().contentSize().height() - field().height();
        // Without this check a text that fits would make the bottom 0, and both cases would expect
        // the same offset.
        ASSERT_GT(bottom, 0);
        EXPECT_EQ(field().contentOffsetY(), pasted > 15 ? bottom : 0);
    }
}

TEST_F(ChatTextRowTest, SendButtonFollowsTheFieldAndKeepsAStateItHas)
{
    ui::Button &send = row->sendBtn();
    EXPECT_FALSE(send.isEnabled());
    field().insertText("a");
    EXPECT_TRUE(send.isEnabled());
    EXPECT_EQ(send.backgroundColor(), QColor("#ffcb37"));
    // A colour the row would not choose itself serves as a marker: if it survives the next call,
    // that call did nothing.
    send.setBackgroundColor(Qt::blue);
    row->setSendBtnEnable(true); // the same state: not even the colour changes
    EXPECT_EQ(send.backgroundColor(), QColor(Qt::blue));
    recorder.takesSend = false; // a host that does not send keeps the text
    row->onClickSendBtn();
    EXPECT_EQ(field().text(), "a");
    recorder.takesSend = true;
    row->onClickSendBtn();
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(send.isEnabled());
    EXPECT_EQ(send.backgroundColor(), QColor("#cecece"));
    // The refused send is listed as well: the host is asked both times, and only its answer
    // decides whether the field is emptied.
    EXPECT_EQ(recorder.calls, (QStringList { "send a", "send a" }));
}

TEST_F(ChatTextRowTest, BroadcastSwitchFlipsTheBarChatLook)
{
    auto bar = LQChatTextView::chatTextViewForBarChatWithFrame(QRectF(0, 0, 375, 50));
    const qreal switchWidth = bar->broadcastButton().width();
    for (int tap = 0; tap < 3; ++tap) {
        // Whether broadcast is on before this tap: off at 0, on at 1, off again at 2. The checks
        // come before the click, so the first turn covers the initial look.
        const bool on = tap % 2 == 1;
        SCOPED_TRACE(tap);
        EXPECT_EQ(bar->isBroadcast(), on);
        EXPECT_EQ(bar->diamondView().isHidden(), !on);
        // While broadcast is on, the text keeps clear of the switch by its width plus 10;
        // otherwise it may use the full width.
        EXPECT_EQ(bar->textView().textContainerInset().right, on ? switchWidth + 10 : 0);
        EXPECT_EQ(
            bar->broadcastButton().image(), ui::Image::named(on ? "bar_broadcast" : "bar_self"));
        bar->onClickBroadcastButton();
    }
}

// Fixture with a complete single-chat input bar at the bottom of the body. Calls to the host land
// in the host recorder, and panels lists each emotion or photo panel the bar asked its factory
// for, so a test can tell whether one was built.
class ChatInputBarTest : public InputBarTest
{
protected:
    void SetUp() override
    {
        InputBarTest::SetUp();
        bar = LQChatInputView::chatInputViewWithFrame(
            QRectF(0, 503, 375, 100), LQChatInputView::SingleChat);
        bar->delegate = &host;
        // The bar gets its panels from this factory. Plain labels stand in for them, and their
        // text tells a test which one is showing.
        bar->panelFactory
            = [this](LQChatInputView &, const LQChatInputView::PanelRequest &request) {
                  auto panel = std::make_shared<ui::Label>(QRectF(0, 0, 375, 216));
                  panel->setText(request.toolType == LQChatToolView::Emotion ? "emotion panel"
                                                                             : "photo panel");
                  panel->setTextAlignment(Qt::AlignCenter);
                  panel->setBackgroundColor(QColor(0xfa, 0xfa, 0xfa));
                  panels << panel->text();
                  return panel;
              };
        body->addSubview(bar);
        bar->layoutIfNeeded();
        // The bar animates in. Positions and taps in the tests rely on it being at rest.
        advance(2000); // the entrance
    }
    void TearDown() override
    {
        bar.reset();
        InputBarTest::TearDown();
    }
    // The pointer is dereferenced unchecked, so the type has to be one that this bar's tool row
    // holds.
    ui::Button &tool(int type) { return *bar->chatToolView().buttonForType(type); }
    void settle() { advance(1000); }

    BarRecorder host;
    QStringList panels;
    std::shared_ptr<LQChatInputView> bar;
};

// Only spaces and tabs count as blank. Line breaks alone are sent, and blanks around other text
// are not trimmed. The field is emptied in all three cases, the refused one included.
TEST_F(ChatInputBarTest, BlankTextIsRefusedOtherTextGoesAsTyped)
{
    struct Case {
        QString text;
        QString toast;
        QStringList calls;
    } cases[] = {
        { " \t  ", "不能发送空白消息", {} },
        { "\n\n", "", { "message [\n\n]" } },
        { "  hi  ", "", { "message [  hi  ]" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        host.calls.clear();
        // A toast left from the case before would otherwise be read as this one's.
        dismissToast();
        // The text is set directly, since a line break typed into the field would send at once.
        bar->chatTextView().textView().setText(c.text);
        bar->chatTextView().onClickSendBtn();
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(bar->chatTextView().textView().text(), "");
    }
}

TEST_F(ChatInputBarTest, TheKeyboardMovesTheBarOverItsOwnTime)
{
    QList<double> shown;
    int hidden = 0;
    bar->keyboardDidShow = [&shown](double height) { shown << height; };
    bar->keyboardDidHide = [&hidden] { ++hidden; };
    bar->becomeInputViewFirstResponder();
    EXPECT_EQ(shown, QList<double> { 216 });
    // Partway through the movement. The bar's drawn position is what counts here, so the
    // presentation layer is read and not the frame.
    advance(175);
    // The layer gives the centre; half the bar's height of 100 taken off gives its top edge. It
    // has to lie strictly between the start at 503 and the end at 287.
    const qreal drawnY = bar->presentationLayer().center.y() - 50;
    EXPECT_GT(drawnY, 287);
    EXPECT_LT(drawnY, 503);
    advance(200);
    EXPECT_EQ(bar->frame(), QRectF(0, 287, 375, 100)); // 667 - 216 - 100 - 64
    keepSnapshot("input-bar-keyboard");

    bar->resignInputViewFirstResponder();
    advance(400);
    // One resignation must give one callback, not one for each step of the animation.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(bar->frame(), QRectF(0, 503, 375, 100));
}

TEST_F(ChatInputBarTest, EachToolPutsItsPanelInTheKeyboardsPlace)
{
    struct Case {
        int type;
        QString panel; // "": the keys
        bool voice;
    } cases[] = {
        { LQChatToolView::Emotion, "emotion panel", false },
        { LQChatToolView::Camera, "photo panel", false },
        { LQChatToolView::Voice, "", true },
        { LQChatToolView::None, "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The cases run on one bar without closing the keyboard, so each tool has to replace the
        // panel of the one before.
        bar->onChooseToolType(c.type);
        settle();
        // Panels are shown as the input view of a hidden text view, which therefore has to be
        // first responder for them to be visible.
        LQTextView &hidden = bar->chatTextView().hiddenTextView();
        EXPECT_TRUE(hidden.isFirstResponder());
        // The voice panel is no label and the plain keys have no input view, so both give null
        // here and compare as an empty text.
        auto *label = dynamic_cast<ui::Label *>(hidden.inputView().get());
        EXPECT_EQ(label ? label->text() : QString(), c.panel);
        // For None both pointers may be null and thus equal, so the second half demands that a
        // voice view really exists.
        EXPECT_EQ(hidden.inputView().get() == bar->voiceView() && bar->voiceView(), c.voice);
        // Switching panels must not move the bar: it stays where the 216 point keyboard put it.
        EXPECT_EQ(bar->y(), 287);
        if (c.type == LQChatToolView::Emotion)
            keepSnapshot("input-bar-emotion-panel");
        if (c.type == LQChatToolView::Camera)
            keepSnapshot("input-bar-photo-panel");
    }
}

TEST_F(ChatInputBarTest, OtherToolsAndKeyboardsCancelARecording)
{
    // Opens the voice panel, holds its button until recording has begun, and returns the panel.
    // The pointer does not own it; the bar does.
    const auto recordingPanel = [this] {
        bar->onChooseToolType(LQChatToolView::Voice);
        settle();
        bar->voiceView()->holdVoiceAction();
        advance(300);
        return bar->voiceView();
    };
    ASSERT_TRUE(recordingPanel()->isRecording());
    // Clears whatever the recording may have shown, so the next text read can only be the
    // cancelling one.
    dismissToast();
    bar->onChooseToolType(LQChatToolView::Emotion);
    EXPECT_EQ(toastText(), "录音已取消");
    // Choosing another tool drops the voice panel altogether, not just its recording.
    EXPECT_EQ(bar->voiceView(), nullptr);

    LQChatVoiceView *panel = recordingPanel();
    bar->onChooseToolType(LQChatToolView::Voice); // voice again: the recording goes on
    // Choosing voice again gives the bar a different panel object from the one before.
    EXPECT_NE(bar->voiceView(), panel);

    panel = recordingPanel();
    dismissToast();
    bar->becomeInputViewFirstResponder();
    settle();
    // The old panel is asked directly, so it has to outlive the switch back to the keys.
    EXPECT_FALSE(panel->isRecording());
    EXPECT_EQ(toastText(), "录音已取消");
}

TEST_F(ChatInputBarTest, RequestToolsEndEditingAndTellTheHost)
{
    // A selected tool is needed first; otherwise finding none selected later would prove nothing.
    tapView(tool(LQChatToolView::Camera));
    settle();
    ASSERT_TRUE(tool(LQChatToolView::Camera).isSelected());
    // Starts as true so that the check fails if the host is never told at all.
    bool anySelectedWhenTold = true;
    host.onRedPacket = [&] {
        anySelectedWhenTold = false;
        // One selected button is enough to turn the flag true again, so false means that the bar
        // had cleared them all before telling the host.
        for (const auto &b : bar->chatToolView().leftTools())
            anySelectedWhenTold |= b->isSelected();
    };
    tapView(tool(LQChatToolView::RedPacket));
    EXPECT_FALSE(anySelectedWhenTold);
    EXPECT_FALSE(bar->chatTextView().hiddenTextView().isFirstResponder());
    settle();
    tapView(tool(LQChatToolView::Live));
    settle();
    bar->onChooseToolType(LQChatToolView::Gift);
    bar->onChooseToolType(LQChatToolView::At);
    EXPECT_EQ(host.calls, (QStringList { "red packet", "live", "gift", "mention" }));
    // Only the camera asked for a panel; the four request tools went to the host instead.
    EXPECT_EQ(panels, QStringList { "photo panel" });
}

TEST_F(ChatInputBarTest, PasswordBubbleFillsTheFieldOrClosesOnTheVeil)
{
    // One bubble is shared by the whole program, so the test closes it each time it has opened it.
    LQChatInputTipView &tip = LQChatInputTipView::shareTipView();
    LQTextView &field = bar->chatTextView().textView();
    field.setText("typed");
    bar->showPassowrdTipViewWithPassword("芝麻开门");
    ASSERT_TRUE(tip.isShow());
    // The bubble is placed in the window, 64 points above the body's origin: its bottom is 487 +
    // 80 = 567, and the bar's top is 503 + 64 = 567.
    EXPECT_EQ(tip.tipFrame(), QRectF(10, 503 - 80 + 64, 225, 80)); // its bottom meets the bar's top
    keepSnapshot("input-bar-password-tip");
    // A call while the bubble is up closes it, and the new password is not shown.
    bar->showPassowrdTipViewWithPassword("另一个");
    EXPECT_FALSE(tip.isShow());
    EXPECT_EQ(tip.superview(), nullptr);

    bar->showPassowrdTipViewWithPassword("芝麻开门");
    tapView(tip.backgroundBtn());
    EXPECT_FALSE(tip.isShow());
    // The password replaces what was typed; it is not appended. It also enables the send button,
    // yet nothing is sent until the user does so.
    EXPECT_EQ(field.text(), "芝麻开门");
    EXPECT_TRUE(bar->chatTextView().sendBtn().isEnabled());
    EXPECT_TRUE(field.isFirstResponder());
    EXPECT_TRUE(host.calls.isEmpty());

    bar->showPassowrdTipViewWithPassword("芝麻开门");
    // x = 300 lies to the right of the bubble, which ends at 10 + 225 = 235, so the tap lands on
    // the veil.
    window->tap(QPointF(300, 100));
    EXPECT_FALSE(tip.isShow());
    // Closing empties both labels, so the next opening cannot show an old password.
    EXPECT_EQ(tip.tipTitleLabel().text(), "");
    EXPECT_EQ(tip.tipContentLabel().text(), "");
}

TEST_F(ChatInputBarTest, ReplyTipsQueueTenAndShowNewestFirst)
{
    // A tip without a face is dropped and not queued.
    bar->showTipViewWithFace("", "小鹿", "你好");
    EXPECT_FALSE(bar->isTipShow());
    // Thirteen tips come in. n0 is shown at once and n1 to n12 wait; as only ten may wait, the
    // oldest two, n1 and n2, are dropped and n3 is left at the front.
    for (int i = 0; i <= 12; ++i)
        bar->showTipViewWithFace("face/10101.jpg", QString("n%1").arg(i), "hi");
    EXPECT_TRUE(bar->isTipShow());
    ASSERT_EQ(bar->tipArr().size(), 10u);
    EXPECT_EQ(bar->tipArr().front().value("name").toString(), "n3");
    // Noted before any time passes, so the list starts with n0, which never waited.
    QStringList shown { bar->tipView().name() };
    advance(1000);
    EXPECT_EQ(bar->tipView().y(), -30);
    for (int i = 0; i < 10; ++i) {
        // Long enough for one tip to leave and the next to take its place. They are taken from the
        // back of the queue, so n12 follows n0 and n3 comes last.
        advance(4100);
        shown << bar->tipView().name();
    }
    // One more turn lets the last tip go, and with the queue empty none follows.
    advance(4100);
    EXPECT_FALSE(bar->isTipShow());
    EXPECT_EQ(shown,
        (QStringList { "n0", "n12", "n11", "n10", "n9", "n8", "n7", "n6", "n5", "n4", "n3" }));
}

TEST_F(ChatInputBarTest, BanOnlyDimsTheBar)
{
    bar->setIsAllowToSend(false);
    EXPECT_FALSE(bar->isAllowToSend());
    ASSERT_NE(bar->banView(), nullptr);
    // The ban shows only as a view over the bar: typing and sending still work, and the host gets
    // the message.
    bar->chatTextView().textView().insertText("still sent");
    tapView(bar->chatTextView().sendBtn());
    EXPECT_EQ(host.calls, QStringList { "message [still sent]" });
    bar->setIsAllowToSend(true);
    EXPECT_TRUE(bar->isAllowToSend());
    EXPECT_EQ(bar->banView(), nullptr);
}

// Tool rows are built in each test because their buttons differ; the base fixture supplies the
// body and the clock.
class ChatToolRowTest : public InputBarTest
{
};

TEST_F(ChatToolRowTest, TapsFlipAndSelectExceptGiftAndLive)
{
    // The first list gives the buttons on the left in order, the second those on the right, none
    // here.
    auto row = LQChatToolView::chatToolViewWithFrame(QRectF(0, 0, 375, 50), { 2, 3, 5, 8, 4 }, {});
    body->addSubview(row);
    QList<int> told;
    row->clickAction = [&told](int type) { told << type; };
    // Types 5 and 8 only report the tap; the others stay selected after it.
    struct Case {
        int type;
        bool selectedAfter;
    } cases[] = { { 2, true }, { 5, false }, { 8, false }, { 3, true }, { 4, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ui::Button &b = *row->buttonForType(c.type);
        tapView(b);
        advance(100);
        EXPECT_FALSE(b.isSelected()); // only when the flip turns
        advance(1000);
        EXPECT_EQ(b.isSelected(), c.selectedAfter);
        EXPECT_EQ(b.transform(), QTransform());
        // For 5 and 8, which are not selected, this second tap is reported too. That is why they
        // appear twice in the list below and the others once.
        tapView(b); // a selected button ignores taps
    }
    EXPECT_EQ(told, (QList<int> { 2, 5, 5, 8, 8, 3, 4 }));
    // 99 belongs to no button and has to be skipped without harm.
    row->disableBtnWithTypeArray({ 8, 4, 99 });
    told.clear();
    // The comma lets the time run after each tap, so one flip is over before the next button is
    // touched.
    for (int type : { 2, 3, 4, 8 })
        tapView(*row->buttonForType(type)), advance(1000);
    // 2 is reported although it was selected earlier: selecting another button had released it. 4
    // and 8 are disabled and stay silent.
    EXPECT_EQ(told, (QList<int> { 2, 3 }));
}

TEST_F(ChatToolRowTest, ButtonsShareTheScreenAndSpringIntoPlace)
{
    // The size is set before the rows are built. With 20 points free at each side, 280 remain:
    // four buttons get 70 each, five get 56.
    ui::Screen::main().setSize(QSizeF(320, 568));
    struct Case {
        std::shared_ptr<LQChatToolView> row;
        QList<qreal> xs;
        qreal width;
    } cases[] = {
        { LQChatToolView::chatToolViewForSingleChatWithFrame(QRectF(0, 0, 320, 50)),
            { 20, 90, 160, 230 }, 70 },
        { LQChatToolView::chatToolViewForBarChatWithFrame(QRectF(0, 0, 320, 50)),
            { 20, 76, 132, 188, 244 }, 56 },
    };
    for (const Case &c : cases) {
        QList<qreal> xs;
        body->addSubview(c.row);
        c.row->appearWithAnimation();
        advance(160);
        // Still coming in from the right edge as drawn.
        EXPECT_GT(c.row->leftTools().back()->presentationLayer().center.x(),
            c.xs.value(c.row->leftTools().size() - 1) + c.width);
        advance(2000);
        // Left group first, then right, which is the order of the expected positions from left to
        // right.
        for (const auto *group : { &c.row->leftTools(), &c.row->rightTools() })
            for (const auto &b : *group) {
                xs << b->x();
                EXPECT_EQ(b->width(), c.width);
            }
        EXPECT_EQ(xs, c.xs);
    }
    // Type 9 has no picture and gives a null image, while 3 has one for its selected state.
    EXPECT_TRUE(LQChatToolView::imageForToolButtonType(9, false).isNull());
    EXPECT_FALSE(LQChatToolView::imageForToolButtonType(3, true).isNull());
}

} // namespace
