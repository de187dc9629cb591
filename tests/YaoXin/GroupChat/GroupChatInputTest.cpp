// The group input: its text rules, its tools and panels, the keyboard and muting.
#include "GroupChatTestSupport.h"

#include "Button.h"
#include "Keyboard.h"
#include "LQChatEmotionView.h"
#include "LQChatPhotoView.h"
#include "LQColor.h"
#include "LQGroupChatInputTextView.h"
#include "LQGroupChatInputToolView.h"
#include "LQGroupChatInputView.h"
#include "LQNotificationCenter.h"
#include "LQSendRedPacketViewController.h"
#include "LQTextView.h"

using namespace groupchattest;

namespace
{

// Drives the group chat's input as a user would, by typing, tapping tools and opening panels, and
// checks its text, selection and position. The input rests at y 503 and rises by 216 whenever the
// keyboard or a panel comes up, so many tests read their outcome from that one coordinate. The
// keyboard is shared by the process, so it is reset before and after each test. Changes are
// animated: a test settles before it reads an end state and skips that where it wants the state in
// between.
class GroupChatInputTest : public GroupChatTest
{
protected:
    void SetUp() override
    {
        GroupChatTest::SetUp();
        ui::Keyboard::shared().reset();
        root->view()->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
        input = std::make_shared<LQGroupChatInputView>(QRectF(0, 503, 375, 100));
        // The input needs a controller to present from; the red packet test finds its screen on
        // top of this one.
        input->viewController = root;
        root->view()->addSubview(input);
        // The first layout starts the tools' entrance; the second lets it end.
        settle();
        settle();
    }
    void TearDown() override
    {
        ui::Keyboard::shared().reset();
        input.reset();
        GroupChatTest::TearDown();
    }
    LQTextView &field() const { return input->chatTextView().textView(); }
    ui::Button &tool(int type) const { return *input->chatToolView().buttonForTool(type); }
    // Settles after the tap, so it suits end states only; a test that looks at what changes at
    // once calls tapView() itself.
    void tapTool(int type)
    {
        tapView(tool(type));
        settle();
    }

    std::shared_ptr<LQGroupChatInputView> input;
};

TEST_F(GroupChatInputTest, BackspaceTakesAWholeTokenAndReturnSendsNothing)
{
    // The last case must stay last: it leaves the padded greeting in the field, and the checks
    // after the loop read it from there.
    struct Case {
        const char *name;
        QString before;
        QString typed; // empty: one backspace
        QString after;
    };
    const Case cases[] = {
        { "after an emotion's token", QStringLiteral("早[微笑]"), "", QStringLiteral("早") },
        { "after two tokens, the last", QStringLiteral("[大笑][生气]"), "",
            QStringLiteral("[大笑]") },
        { "after a ] of no emotion", QStringLiteral("[abc]"), "", QStringLiteral("[abc") },
        { "after a name no emotion bears", QStringLiteral("[不存在]"), "",
            QStringLiteral("[不存在") },
        { "return keeps the text and breaks no line", QStringLiteral(" 你好\t"), "\n",
            QStringLiteral(" 你好\t") },
    };
    for (const Case &c : cases) {
        field().setText(c.before);
        if (c.typed.isEmpty())
            field().deleteBackward();
        else
            field().insertText(c.typed);
        EXPECT_EQ(field().text(), c.after) << c.name;
    }
    // The message handed back is trimmed of the leading space and trailing tab, while the field
    // keeps both.
    EXPECT_EQ(input->chatTextView().sendMessage(), QStringLiteral("你好"));
    tapView(input->chatTextView().sendBtn());
    EXPECT_EQ(field().text(), QStringLiteral(" 你好\t")) << "the button sends nothing either";
}

TEST_F(GroupChatInputTest, SendButtonIsGreyUntilThereIsText)
{
    ui::Button &send = input->chatTextView().sendBtn();
    EXPECT_FALSE(send.isEnabled());
    EXPECT_EQ(send.backgroundColor(), LQColor::colorWithHex(QStringLiteral("cecece")));
    field().becomeFirstResponder();
    field().insertText("a");
    EXPECT_TRUE(send.isEnabled());
    EXPECT_EQ(send.backgroundColor(), LQColor::colorWithHex(QStringLiteral("#212223")));
    // Deleting the only character takes the button back to disabled, so its state follows each
    // edit and not just the first.
    field().deleteBackward();
    EXPECT_FALSE(send.isEnabled());
}

TEST_F(GroupChatInputTest, ToolsShareTheWidthLessTwentyPointsEachSide)
{
    // Four tools share 375 - 2 * 20 = 335 points, which makes 83.75 each; the second therefore
    // starts at 20 + 83.75 = 103.75.
    const qreal xs[] = { 20, 103.75, 187.5, 271.25 };
    const auto &buttons = input->chatToolView().btnArr();
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_DOUBLE_EQ(buttons[i]->frame().x(), xs[i]) << i;
        EXPECT_DOUBLE_EQ(buttons[i]->frame().width(), 83.75) << i;
        EXPECT_EQ(buttons[i]->frame().height(), 50) << i;
    }
    EXPECT_EQ(input->chatToolView().frame(), QRectF(0, 50, 375, 50));
}

TEST_F(GroupChatInputTest, EmotionsAfterPhotosSwapThePanelAndTheSelection)
{
    tapTool(LQGroupChatInputToolView::Photo);
    EXPECT_TRUE(tool(LQGroupChatInputToolView::Photo).isSelected());
    EXPECT_TRUE(dynamic_cast<LQChatPhotoView *>(input->boundPanel()));
    EXPECT_EQ(input->frame().y(), 503 - 216) << "the panel rises where the keyboard would";

    // Tapped without settling, because the old tool has to lose its selection at once while the
    // new one is checked only after the panels have changed places.
    tapView(tool(LQGroupChatInputToolView::Emotion));
    EXPECT_FALSE(tool(LQGroupChatInputToolView::Photo).isSelected()) << "at once";
    settle();
    EXPECT_TRUE(tool(LQGroupChatInputToolView::Emotion).isSelected());
    auto *emotions = dynamic_cast<LQChatEmotionView *>(input->boundPanel());
    ASSERT_TRUE(emotions);
    ui::View *panel = input->boundPanel();
    tapView(tool(LQGroupChatInputToolView::Emotion));
    settle();
    // Comparing the pointers shows that the panel was neither closed nor rebuilt.
    EXPECT_EQ(input->boundPanel(), panel) << "the selected tool again does nothing";

    // Entries count from 0, so entry 1 is the catalogue's second emotion; tapping it writes its
    // token into the field.
    tapView(*emotions, emotions->rectForEntry(1));
    settle();
    EXPECT_EQ(field().text(), QStringLiteral("[大笑]"));
    snap(*window, "group-chat-emotions");

    ui::TextInput::endEditing(*input, true);
    settle();
    EXPECT_EQ(input->frame().y(), 503);
}

TEST_F(GroupChatInputTest, KeyboardMovesTheInputAndBack)
{
    field().becomeFirstResponder();
    advance(100);
    // The input is 100 high, so its centre lies 50 below its top and comes to rest at 287 + 50 =
    // 337. The presentation layer gives the position on screen during the move, which the checks
    // read once under way and once at the end.
    EXPECT_GT(input->presentationLayer().center.y(), 287 + 50) << "still on its way";
    advance(300);
    EXPECT_EQ(input->frame().y(), 287);
    EXPECT_EQ(input->presentationLayer().center.y(), 287 + 50);
    field().resignFirstResponder();
    settle();
    EXPECT_EQ(input->frame().y(), 503);
}

TEST_F(GroupChatInputTest, MutingShowsTheOwnersNoticeAndLowersTheKeyboard)
{
    field().becomeFirstResponder();
    settle();
    input->setIsEnable(false);
    settle();
    EXPECT_FALSE(input->isEnable());
    // Muting has to do several things together: disable every tool, put the notice into the
    // placeholder, and take the focus away so that the input sinks back to 503.
    for (const auto &button : input->chatToolView().btnArr())
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(field().placeholder(), QStringLiteral("群主已关闭聊天，暂时不能发言"));
    EXPECT_FALSE(field().isFirstResponder());
    EXPECT_EQ(input->frame().y(), 503);
    snap(*window, "group-chat-muted");
    input->setIsEnable(true);
    // Unmuting must also remove the notice, or the field would go on saying that chat is closed.
    EXPECT_TRUE(field().placeholder().isEmpty());
    EXPECT_TRUE(tool(LQGroupChatInputToolView::Emotion).isEnabled());
}

TEST_F(GroupChatInputTest, SentPhotosGoNowhereAndThePanelGoesDown)
{
    const auto urls = album->addMany(2);
    tapTool(LQGroupChatInputToolView::Photo);
    auto *photos = dynamic_cast<LQChatPhotoView *>(input->boundPanel());
    ASSERT_TRUE(photos);
    LQPhotoSelection selection;
    selection.selectedImages = { urls[0] };
    // Sending is triggered on the panel directly; what is checked is that the tool is deselected
    // and the input goes back down.
    photos->sendImagesURL(selection);
    settle();
    EXPECT_FALSE(tool(LQGroupChatInputToolView::Photo).isSelected());
    EXPECT_EQ(input->frame().y(), 503);
}

TEST_F(GroupChatInputTest, AClosedPickerBringsThePhotoPanelBackWithItsSelection)
{
    const auto urls = album->addMany(3);
    LQPhotoSelection selection;
    // Deliberately not in album order: the selection travels inside the notification, and the
    // panel must show the same pictures in the same order.
    selection.selectedImages = { urls[2], urls[0] };
    LQNotificationCenter::sendNotificationWithName(
        LQPhotoSelection::kDismissNotification, selection.notificationObject());
    settle();
    auto *photos = dynamic_cast<LQChatPhotoView *>(input->boundPanel());
    ASSERT_TRUE(photos);
    EXPECT_EQ(photos->selection().selectedImages, (QStringList { urls[2], urls[0] }));
    // With the photo panel up, the focus sits in the hidden text view and not in the field the
    // user types into.
    EXPECT_TRUE(input->chatTextView().hiddenTextView().isFirstResponder());
}

TEST_F(GroupChatInputTest, RedPacketPresentsTheGroupKindAndItsCloseClearsTheTools)
{
    tapTool(LQGroupChatInputToolView::RedPacket);
    auto *sender = dynamic_cast<LQSendRedPacketViewController *>(topPresented());
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->redPacketType(), LQSendRedPacketViewController::kGroup);
    // This tool presents a screen instead of binding a panel, and it stays selected for as long as
    // that screen is open.
    EXPECT_EQ(input->boundPanel(), nullptr);
    EXPECT_TRUE(tool(LQGroupChatInputToolView::RedPacket).isSelected());
    // Closing the screen is what clears the selection, so the input must learn of the close
    // although the button tapped belongs to another controller.
    sender->onClickButtonClose();
    settle();
    EXPECT_EQ(topPresented(), root.get());
    EXPECT_FALSE(tool(LQGroupChatInputToolView::RedPacket).isSelected());
}

} // namespace
