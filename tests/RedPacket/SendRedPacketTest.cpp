/*
 * These tests drive the screen for sending a red packet, from its tabs and forms to the delegate
 * that receives the result. A form checks that its fields are filled and not too long and passes
 * the typed text to the controller, which checks the amount and the packet count, calls the
 * delegate and closes. Some tests call the controller's confirm methods directly to reach checks
 * that the forms would stop earlier, while others type into the fields and press the button. A
 * recording delegate turns each call into one line of text, so that the kind, the order and the
 * exact values can be compared.
 */
#include "SingleChatTestSupport.h"

#include "LQSendGroupPasswordRedPacketView.h"
#include "LQSendNormalRedPacketView.h"
#include "LQSendPasswordRedPacketView.h"
#include "LQSendRandomlRedPacketView.h"
#include "LQSendRedPacketViewController.h"
#include "LayerAnimator.h"

namespace
{

// The confirm button has the first colour when the required fields are filled and the second while
// one is empty. The colour says nothing about whether the values are acceptable.
const QColor kReady(0xe9, 0x05, 0x1f);
const QColor kPale(0xef, 0x88, 0x94);

// Writes down what reaches it, in the delegate's words.
class RecordingSend : public LQSendRedPacketViewControllerDelegate
{
public:
    QStringList calls;
    // The four callbacks share two names and differ in their arguments, so the word in front
    // records which overload was reached.
    void sendRedPacketWithamount(const QString &amount, const QString &message) override
    {
        calls << "normal " + amount + " " + message;
    }
    void sendRedPacketWithamountPassword(const QString &amount, const QString &password) override
    {
        calls << "password " + amount + " " + password;
    }
    void sendRedPacketWithamount(
        const QString &amount, const QString &message, const QString &number) override
    {
        calls << "random " + amount + " " + message + " " + number;
    }
    void sendRedPacketWithamountPassword(
        const QString &amount, const QString &password, const QString &number) override
    {
        calls << "group " + amount + " " + password + " " + number;
    }
};

class SendRedPacketTest : public singlechattest::SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override
    {
        screen.reset();
        root.reset();
        SingleChatTest::TearDown();
    }
    // The type selects the pair of forms. The delegate is a plain pointer owned by the test, so it
    // has to outlive the screen's use of it. The dismissal counter keeps adding up over several
    // calls unless a test resets it.
    void open(qint64 type, LQSendRedPacketViewControllerDelegate *delegate)
    {
        screen = LQSendRedPacketViewController::redPacketControllerWithType(type);
        screen->delegate = delegate;
        screen->didDismiss = [this] { ++dismissed; };
        root->presentViewController(screen, false);
        advance(600);
    }
    bool isShown() const { return root->presentedViewController() == screen.get(); }
    // Types as a user would, through the editing path with its limits. Text is added to what the
    // field already holds, which later expectations rely on.
    static void type(LQTextField &field, const QString &text)
    {
        field.becomeFirstResponder();
        field.insertText(text);
    }
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<LQSendRedPacketViewController> screen;
    int dismissed = 0;
};

// While the pager moves, labels and buttons fade against each other; once it settles, the selected
// button takes over and the highlighted label is hidden.
TEST_F(SendRedPacketTest, TabsAndPagerMoveTogether)
{
    RecordingSend send;
    open(LQSendRedPacketViewController::kSingleChat, &send);
    auto &pager = screen->contentScrollView();
    const qreal w = pager.bounds().width();
    EXPECT_EQ(pager.contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(screen->passwordRedPacketBtn().isSelected());
    EXPECT_EQ(screen->titleIndicatorView().frame().x(), 0);
    EXPECT_TRUE(screen->passwordRedPacketHighligtedLabel().isHidden());
    struct Case {
        qreal offset;
        qreal indicatorX, firstLabel, firstButton, secondLabel, secondButton;
    };
    // Everything follows the offset as a fraction of the page width. At a quarter page the
    // indicator, which travels half a width in all, stands at w / 8; the first label has faded to
    // 0.75 and the first button has come up to 0.25, and the second tab does the reverse.
    const Case cases[] = {
        { 0, 0, 1, 0, 0, 1 },
        { w / 4, w / 8, 0.75, 0.25, 0.25, 0.75 },
        { w / 2, w / 4, 0.5, 0.5, 0.5, 0.5 },
        { w, w / 2, 0, 1, 1, 0 },
    };
    for (const Case &c : cases) {
        // One point off and back makes sure that the offset really changes, even in the first case
        // where the pager already stands at 0.
        pager.setContentOffset(QPointF(c.offset + 1, 0));
        pager.setContentOffset(QPointF(c.offset, 0));
        EXPECT_NEAR(screen->titleIndicatorView().frame().x(), c.indicatorX, 1e-6) << c.offset;
        EXPECT_NEAR(screen->passwordRedPacketHighligtedLabel().alpha(), c.firstLabel, 1e-6);
        EXPECT_NEAR(screen->passwordRedPacketBtn().alpha(), c.firstButton, 1e-6);
        EXPECT_NEAR(screen->normalRedPacketHighlightedLabel().alpha(), c.secondLabel, 1e-6);
        EXPECT_NEAR(screen->normalRedPacketBtn().alpha(), c.secondButton, 1e-6);
        // Between pages no tab counts as selected, because the fade alone shows the position.
        EXPECT_FALSE(screen->passwordRedPacketBtn().isSelected());
        EXPECT_FALSE(screen->normalRedPacketBtn().isSelected());
    }
    // A tap on the second tab jumps there; settling back on the first selects it.
    screen->onClickPasswordRedPacket();
    // The loop left the pager on the second page, so the first tab was tapped before this to give
    // the second tab a jump to make.
    screen->onClickNormalRedPacket();
    EXPECT_EQ(pager.contentOffset(), QPointF(w, 0));
    EXPECT_NEAR(screen->titleIndicatorView().frame().x(), w / 2, 1e-6);
    EXPECT_EQ(screen->normalRedPacketHighlightedLabel().alpha(), 1);
    EXPECT_EQ(screen->normalRedPacketBtn().alpha(), 0);
    pager.setContentOffset(QPointF(0, 0));
    // Moving the offset only drives the fade. Selection comes with the end of the scrolling, which
    // the test has to report by hand.
    screen->scrollViewDidEndDecelerating(pager);
    EXPECT_TRUE(screen->passwordRedPacketBtn().isSelected());
    EXPECT_FALSE(screen->normalRedPacketBtn().isSelected());
    EXPECT_TRUE(screen->normalRedPacketHighlightedLabel().isHidden());
    EXPECT_EQ(screen->normalRedPacketBtn().alpha(), 1);
    // The tab already shown changes nothing.
    screen->onClickPasswordRedPacket();
    EXPECT_TRUE(screen->passwordRedPacketHighligtedLabel().isHidden());
}

// The amount must lie between 1 and 10000 and is checked before the packet count, as the case with
// both at "0" shows by its toast.
TEST_F(SendRedPacketTest, AmountAndNumberAreCheckedInOrderAndHandedOnAsTyped)
{
    struct Case {
        qint64 type;
        std::function<void(LQSendRedPacketViewController &)> confirm;
        const char *toast, *call;
    };
    // Argument order differs between the calls: the count comes first in one, the password in the
    // other. "007" and "12abc" pass and are handed on unchanged, while "xyz", which has no leading
    // digits, is refused.
    const Case cases[] = {
        { 0, [](auto &s) { s.onClickConfirmWithMessage(QStringLiteral("恭喜"), "10000"); }, "",
            "normal 10000 恭喜" },
        { 0, [](auto &s) { s.onClickConfirmWithMessage(QStringLiteral("恭喜"), "10001"); },
            "耀币数额只能在1-10000", "" },
        { 0, [](auto &s) { s.onClickConfirmWithPassword("abc", "0"); }, "耀币数额只能在1-10000",
            "" },
        { 0, [](auto &s) { s.onClickConfirmWithPassword("abc", "-5"); }, "耀币数额只能在1-10000",
            "" },
        { 0, [](auto &s) { s.onClickConfirmWithPassword("abc", "xyz"); }, "耀币数额只能在1-10000",
            "" },
        { 0, [](auto &s) { s.onClickConfirmWithPassword("abc", "007"); }, "", "password 007 abc" },
        { 0, [](auto &s) { s.onClickConfirmWithPassword("abc", "12abc"); }, "",
            "password 12abc abc" },
        { 1, [](auto &s) { s.onClickConfirmWithNumber("0", "100", "m"); }, "红包个数不能为0", "" },
        { 1, [](auto &s) { s.onClickConfirmWithNumber("0", "0", "m"); }, "耀币数额只能在1-10000",
            "" },
        { 1, [](auto &s) { s.onClickConfirmWithPasswordNumber("p", "3", "100"); }, "",
            "group 100 p 3" },
    };
    for (const Case &c : cases) {
        RecordingSend send;
        dismissed = 0;
        // A toast left from the case before would be read as this one's, so it is cleared first.
        LQDialogView::dismissDialog();
        open(c.type, &send);
        c.confirm(*screen);
        advance(600);
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast)) << c.call;
        EXPECT_EQ(send.calls.join(","), QString::fromUtf8(c.call));
        // An empty expected toast stands for success: the delegate is called, the screen closes
        // and the dismissal counts once.
        const bool passed = QString::fromUtf8(c.toast).isEmpty();
        EXPECT_EQ(isShown(), !passed) << c.call;
        EXPECT_EQ(dismissed, passed ? 1 : 0);
        // A refusal leaves the screen up so that the user can correct it; it has to go before the
        // next case presents its own.
        if (!passed) {
            root->dismissViewController(false);
            advance(600);
        }
    }
}

TEST_F(SendRedPacketTest, ADelegateThatTakesNothingStillClosesTheScreen)
{
    // The base delegate can be created as it is and ignores every call. Closing the screen must
    // therefore not depend on what the delegate does.
    LQSendRedPacketViewControllerDelegate nothing;
    open(LQSendRedPacketViewController::kSingleChat, &nothing);
    type(screen->normalView()->amountTextField(), "100");
    screen->normalView()->confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(600);
    EXPECT_FALSE(isShown());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SendRedPacketTest, FormsColourTheirButtonGuardTheirTextAndHandOnWhatWasTyped)
{
    RecordingSend send;
    open(LQSendRedPacketViewController::kSingleChat, &send);
    LQSendNormalRedPacketView &normal = *screen->normalView();
    EXPECT_EQ(normal.confirmBtn().backgroundColor(), kPale);
    // Pressing the pale button is harmless: with no amount, nothing reaches the delegate.
    normal.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(send.calls.isEmpty());
    type(normal.amountTextField(), "1234567");
    EXPECT_EQ(normal.amountTextField().text(), "123456"); // six digits at most
    EXPECT_EQ(normal.confirmBtn().backgroundColor(), kReady);
    normal.amountTextField().setText({});
    // The field is emptied by typing and deleting, so the change back to the pale colour is seen
    // to come from an edit.
    normal.amountTextField().insertText("5");
    normal.amountTextField().deleteBackward();
    EXPECT_EQ(normal.confirmBtn().backgroundColor(), kPale);

    // Message: sixteen Chinese characters fit, a seventeenth is cut once the
    // composition ends; 32 Latin letters refuse more with the toast.
    LQTextField &message = normal.messageTextField();
    // A Chinese character counts as two and a Latin letter as one against the limit of 32, so
    // these sixteen fill the field exactly.
    type(message, QString(16, QChar(0x7ea2)));
    // Marked text is an unfinished input-method composition. Cutting it midway would break the
    // entry, so the limit waits until the composition ends and then drops "hong".
    message.setMarkedText(QStringLiteral("hong"));
    EXPECT_TRUE(message.hasMarkedText());
    EXPECT_EQ(message.text(), QString(16, QChar(0x7ea2)) + "hong"); // cut only once it ends
    message.unmarkText();
    message.insertText(QStringLiteral("包"));
    EXPECT_EQ(message.text(), QString(16, QChar(0x7ea2)));
    message.setText(QString(32, 'a'));
    message.insertText("b");
    EXPECT_EQ(message.text(), QString(32, 'a'));
    EXPECT_EQ(toastText(), QStringLiteral("不能超过32个字！"));
    message.deleteBackward();
    EXPECT_EQ(message.text(), QString(31, 'a'));
    message.setText(QString(32, 'a'));
    type(normal.amountTextField(), "8");
    // The toast expected next has the same words as the one shown before; without clearing it, the
    // old one would satisfy the check.
    LQDialogView::dismissDialog();
    normal.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(toastText(), QStringLiteral("不能超过32个字！"));
    EXPECT_TRUE(send.calls.isEmpty());
    message.setText({});
    normal.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    // An emptied message is replaced by the field's placeholder, so the receiver never gets a
    // blank greeting.
    EXPECT_EQ(send.calls, QStringList { "normal 8 " + message.placeholder() });
}

TEST_F(SendRedPacketTest, PasswordAndGroupFormsNeedEveryRequiredField)
{
    RecordingSend send;
    open(LQSendRedPacketViewController::kSingleChat, &send);
    LQSendPasswordRedPacketView &password = *screen->passwordView();
    type(password.amountTextField(), "20");
    EXPECT_EQ(password.confirmBtn().backgroundColor(), kPale);
    password.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(send.calls.isEmpty());
    password.passwordTextField().setText(QString(32, 'p'));
    // Appends to the "20" typed before, which makes the amount "200".
    password.amountTextField().insertText("0");
    password.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(toastText(), QStringLiteral("口令字数不可以超过32个"));
    password.passwordTextField().setText(QStringLiteral("芝麻开门"));
    password.amountTextField().insertText("0");
    EXPECT_EQ(password.confirmBtn().backgroundColor(), kReady);
    password.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    // 20 with a zero typed on two occasions gives 2000; the refused attempt in between kept both
    // the screen and the amount.
    EXPECT_EQ(send.calls, QStringList { QStringLiteral("password 2000 芝麻开门") });

    struct Case {
        const char *number, *total, *toast;
        bool passes;
    };
    // Each packet needs at least one coin: 3 coins for 5 packets are refused, while 3 for 3 just
    // pass.
    const Case groupCases[] = {
        { "5", "3", "耀币不能少于红包个数", false },
        { "3", "3", "", true },
        { "0", "100", "红包个数不能为0", false },
    };
    for (const Case &c : groupCases) {
        RecordingSend group;
        LQDialogView::dismissDialog();
        open(LQSendRedPacketViewController::kGroup, &group);
        LQSendRandomlRedPacketView &random = *screen->randomView();
        type(random.numberOfRedPacketTextField(), c.number);
        EXPECT_EQ(random.confirmBtn().backgroundColor(), kPale);
        type(random.totalAmountTextField(), c.total);
        // The button turns ready even for 5 packets and 3 coins, since the colour only asks
        // whether the fields are filled; the values are judged on confirm.
        EXPECT_EQ(random.confirmBtn().backgroundColor(), kReady);
        random.confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
        advance(600);
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast)) << c.number << "/" << c.total;
        EXPECT_EQ(group.calls.size(), c.passes ? 1 : 0);
        // A form that passed has closed its own screen, so only a refused one is left to dismiss.
        if (isShown()) {
            root->dismissViewController(false);
            advance(600);
        }
    }
    open(LQSendRedPacketViewController::kGroup, &send);
    LQSendGroupPasswordRedPacketView &groupPassword = *screen->groupPasswordView();
    type(groupPassword.numberOfRedPacketTextField(), "2");
    type(groupPassword.totalAmountTextField(), "10");
    EXPECT_EQ(groupPassword.confirmBtn().backgroundColor(), kPale);
    type(groupPassword.passwordTextField(), "p");
    // This form needs all three fields, and the colour changes only with the last of them.
    EXPECT_EQ(groupPassword.confirmBtn().backgroundColor(), kReady);
}

} // namespace
