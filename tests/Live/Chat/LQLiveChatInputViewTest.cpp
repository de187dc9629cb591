/*
 * Works the room's input bar by tapping its buttons and typing into its field, then checks the
 * outcome. The first tests put a recording delegate behind the bar to see what it reports. The
 * later ones call the helper directly, which checks level and balance, adds lines to the chat
 * list, applies the server's answers, works the camera and builds share texts. Alerts and toasts
 * are found by walking the window for texts. Menus and alerts take time, so the clock has to be
 * advanced before such checks.
 */
#include "LiveChatTestSupport.h"

#include "AlertView.h"
#include "Gb18030.h"
#include "LQDialogView.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQTextView.h"
#include "LQToastBoxView.h"
#include "Label.h"
#include "Snapshot.h"
#include "ViewController.h"

#include <QDir>

using namespace livechattest;

namespace
{

// Every text shown under a view: labels' texts, toasts' texts and alerts' titles and messages.
void collectTexts(const ui::View &view, QStringList &texts)
{
    // The three checks are separate and the walk goes on into the children in any case, so a text
    // may be listed twice. Callers should ask whether a text is contained, not count.
    if (const auto *toast = dynamic_cast<const LQToastBoxView *>(&view))
        texts << toast->text();
    // Looks at the label's own hidden flag alone. A label that is not hidden itself but sits in a
    // hidden parent is still listed.
    if (const auto *label = dynamic_cast<const ui::Label *>(&view); label && !label->isHidden())
        texts << label->text();
    if (const auto *alert = dynamic_cast<const ui::AlertView *>(&view))
        texts << alert->title() << alert->message();
    for (const auto &child : view.subviews())
        collectTexts(*child, texts);
}

// Puts messages and gift taps into one list, so that their order can be checked too. The two flags
// are the answers the bar gets, and a test sets them before the tap that asks.
class RecordingInputDelegate : public LQLiveChatInputViewDelegate
{
public:
    void chatInputView(LQLiveChatInputView &, const QString &message, bool isBullets) override
    {
        // The suffix lets a single string comparison check both the text and the bullet flag.
        sent << message + (isBullets ? " [bullet]" : "");
    }
    void chatInputViewDidClickGift(LQLiveChatInputView &) override { sent << "gift"; }
    // True lets the camera menu close after the tap, false keeps it open.
    bool chatInputViewDidClickFlashLight(LQLiveChatInputView &) override { return closes; }
    bool chatInputViewIsSwitchOnForType(LQLiveChatInputView &, int) override { return torchOn; }
    QStringList sent;
    bool closes = true;
    bool torchOn = true;
};

// Keeps the torch as a plain flag, so that a flip through the helper can be read back through
// isTorchOn.
class FakeCamera : public LQLiveChatCamera
{
public:
    void flashOnOff() override { torch = !torch; }
    void rotateCamera() override { ++rotations; }
    bool isTorchOn() const override { return torch; }
    bool torch = false;
    int rotations = 0;
};

class LQLiveChatInputViewTest : public LiveChatTest
{
protected:
    void SetUp() override
    {
        LiveChatTest::SetUp();
        overlay = add<ui::View>(QRectF(0, 0, 375, 667));
    }
    void TearDown() override
    {
        // Dialogs go before the base fixture is taken down, so that none is left over for the next
        // test.
        LQDialogView::dismissDialog();
        LiveChatTest::TearDown();
    }
    std::shared_ptr<LQLiveChatInputView> makeBar(int chatType)
    {
        // 617 + 50 = 667, so the bar sits on the bottom edge of the overlay.
        auto bar = std::make_shared<LQLiveChatInputView>(QRectF(0, 617, 375, 50), chatType);
        overlay->addSubview(bar);
        // The delegate is a plain pointer to a fixture member, which stays valid for the whole
        // test body.
        bar->delegate = &recorder;
        return bar;
    }
    QStringList shown() const
    {
        QStringList texts;
        // Starts at the window and not at the overlay, so that texts shown outside the bar's own
        // parent count too.
        collectTexts(*window, texts);
        return texts;
    }
    std::shared_ptr<ui::View> overlay;
    RecordingInputDelegate recorder;
};

TEST_F(LQLiveChatInputViewTest, ToolLayoutsByRoleAndLiveType)
{
    struct Case {
        int chatType;
        int liveType;
        // Written as seen on the screen, while rightBtnArr starts at the right edge, so the check
        // below reads it backwards. For { 2, 4 }, tool 4 comes first at x = 317, then tool 2 at
        // 259.
        std::vector<int> rightLeftToRight;
    } cases[] = { { 0, 0, { 2, 4 } }, { 0, 2, { 2, 4 } }, { 0, 1, { 4 } }, { 1, 0, { 2, 3 } },
        { 1, 2, { 2, 3 } }, { 1, 1, { 3 } } };
    for (const Case &c : cases) {
        auto bar = makeBar(c.chatType);
        bar->setLiveType(c.liveType);
        ASSERT_EQ(bar->leftBtnArr().size(), 1u);
        EXPECT_EQ(bar->leftBtnArr()[0]->tag(), 1);
        EXPECT_EQ(bar->leftBtnArr()[0]->frame(), QRectF(18, -3, 40, 40));
        const auto &right = bar->rightBtnArr();
        ASSERT_EQ(right.size(), c.rightLeftToRight.size()) << c.chatType << "/" << c.liveType;
        for (size_t i = 0; i < right.size(); ++i) {
            // Made right to left: the rightmost first, at the width minus 58.
            EXPECT_EQ(right[i]->tag(), c.rightLeftToRight[c.rightLeftToRight.size() - 1 - i]);
            EXPECT_EQ(right[i]->frame().x(), 375 - 58.0 * qreal(i + 1));
        }
        bar->removeFromSuperview();
    }

    auto guest = makeBar(1);
    // Keeps the button made at first, so that the check tells the same object from a new one that
    // looks alike.
    const auto gift = guest->rightBtnArr()[0];
    guest->setLiveType(0);
    guest->setChatType(1);
    EXPECT_EQ(guest->rightBtnArr()[0], gift) << "the same types rebuild nothing";
    guest->setLiveType(1);
    EXPECT_EQ(guest->rightBtnArr().size(), 1u) << "a family room has no share tool";
    // An unknown chat type gets no message tool and leaves a log entry.
    EXPECT_EQ(makeBar(5)->leftBtnArr().size(), 0u);
    EXPECT_TRUE(logLines.join('\n').contains(QStringLiteral("搭建 UI 错误，type 出错")));
    // With live type 1 the guest's right side holds tool 3 alone, and its tap is the one reported
    // as a gift.
    guest->rightBtnArr()[0]->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(recorder.sent, QStringList { "gift" });
}

TEST_F(LQLiveChatInputViewTest, TheCameraMenuOpensAboveItsToolAndClosesByItsAnswer)
{
    auto host = makeBar(0);
    ui::Button &camera = *host->rightBtnArr()[0];
    ASSERT_EQ(camera.tag(), 4);
    camera.sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(host->menuView());
    LQLiveChatInputMenuView &menu = *host->menuView();
    // The button's frame is relative to the bar, the menu's to the overlay, so the bar's origin is
    // added before they are compared.
    const QRectF r = camera.frame().translated(host->frame().topLeft());
    // The menu starts 95 above the tool's top and is 90 high, which leaves a gap of 5. With the
    // tool at x = 317 its left edge is at 282.
    EXPECT_EQ(menu.bgView().frame(), QRectF(r.x() - 35, r.y() - 95, 80, 90));
    ASSERT_EQ(menu.btnArr().size(), 2u);
    EXPECT_EQ(menu.btnArr()[0]->frame().height(), 41);
    // The title names what a tap will do: the recorder says the torch is on, so the button offers
    // to turn it off.
    EXPECT_EQ(menu.btnArr()[0]->titleLabel()->text(), QStringLiteral("关闭闪光灯"));
    EXPECT_EQ(menu.btnArr()[1]->titleLabel()->text(), QStringLiteral("切换摄像头"));
    advance(200);
    window->layoutIfNeeded();
    // The picture is written only when the variable names a directory. Nothing compares it, so the
    // test's result does not depend on it.
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        ui::snapshot(*window, 2).save(QDir(dir).filePath("room-camera-menu.png"));

    recorder.closes = false;
    menu.btnArr()[0]->sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(200);
    // Compares addresses, so a menu that was closed and opened again would not pass for the one
    // kept open.
    EXPECT_EQ(host->menuView(), &menu) << "an answer of no keeps it open";
    recorder.closes = true;
    menu.btnArr()[0]->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(host->menuView()) << "removed only when the closing animation stops";
    advance(200);
    EXPECT_FALSE(host->menuView());
    EXPECT_TRUE(logLines.join('\n').contains(QStringLiteral("点击闪光灯")));

    // Set before the tap, since the new menu takes its title from this answer. The menu reference
    // belongs to the removed view, so from here on the menu is read through host->menuView().
    recorder.torchOn = false;
    camera.sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(host->menuView());
    EXPECT_EQ(host->menuView()->btnArr()[0]->titleLabel()->text(), QStringLiteral("开启闪光灯"));
}

TEST_F(LQLiveChatInputViewTest, TheFieldSendsOnReturnAndLimitsBullets)
{
    auto bar = makeBar(1);
    bar->leftBtnArr()[0]->sendActionsForControlEvents(ui::Control::TouchUpInside);
    LQLiveChatInputTextView &field = bar->chatTextView();
    ASSERT_EQ(field.superview(), overlay.get()) << "the message tool opens the field";
    LQTextView &input = field.textView();

    input.insertText("\n");
    EXPECT_TRUE(recorder.sent.isEmpty()) << "return on an empty field does nothing";
    // Blanks count as input, unlike the empty field above: sending them brings a toast, and the
    // text stays for the user to change.
    input.insertText("   ");
    field.sendBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(shown().contains(QStringLiteral("不能发送空白消息")));
    EXPECT_EQ(input.text(), "   ");
    input.setText(QString());
    input.insertText(QStringLiteral("晚上好"));
    EXPECT_TRUE(field.sendBtn().isEnabled());
    input.insertText("\n");
    EXPECT_EQ(recorder.sent, QStringList { QStringLiteral("晚上好") });
    EXPECT_EQ(input.text(), QString()) << "no line break, the field emptied";
    EXPECT_FALSE(field.sendBtn().isEnabled());

    // Level 2 is one short of what a bullet needs. The switch still turns on, and the placeholder
    // tells the user about the level.
    LQCacheDataShare::shareStore()->userDetailInfo()->level = "2";
    field.bulletsBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(field.isBullets());
    EXPECT_TRUE(
        input.attributedPlaceholder().string().startsWith(QStringLiteral("富豪等级提升至 ")));
    // Each of these characters takes 2 bytes in GB18030, so 30 make 60 bytes and the field keeps
    // the first 20.
    input.insertText(QString(30, QChar(u'弹')));
    EXPECT_EQ(ui::Gb18030::byteCount(input.text()), 40) << "a bullet keeps 40 bytes";
    const QImage shot = ui::snapshot(*window, 2);
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(dir).filePath("room-chat-bullet-field.png"));
    input.insertText("\n");
    EXPECT_EQ(recorder.sent.last(), QString(20, QChar(u'弹')) + " [bullet]");

    LQCacheDataShare::shareStore()->userDetailInfo()->level = "3";
    // Called after the level has changed, so the placeholder now gives the price in place of the
    // level needed.
    field.setIsBullets(true);
    EXPECT_EQ(input.attributedPlaceholder().string(), QStringLiteral("发送弹幕 1橙钻/条"));
    field.beginEditing();
    EXPECT_FALSE(field.isBullets()) << "each opening starts as a plain line";
    EXPECT_TRUE(input.attributedPlaceholder().isEmpty());
    // 101 ASCII letters are 101 bytes, one too many. A plain line refuses the whole insertion,
    // where a bullet is cut to fit.
    input.insertText(QString(101, QChar('a')));
    EXPECT_TRUE(input.text().isEmpty()) << "an insertion beyond 100 bytes is refused";
}

TEST_F(LQLiveChatInputViewTest, TheControllerSendsChecksThePriceAndAppliesTheAnswer)
{
    makeList();
    auto bar = makeBar(1);
    auto screen = std::make_shared<ui::ViewController>();
    LQLiveChatInputHelper helper(*bar, screen);
    // The helper adds sent lines to this list, so makeList has to come first.
    helper.tableView = list;
    FakeCamera camera;
    helper.camera = &camera;
    // A reference into the shared store, so that values set here are the ones the helper checks
    // and changes.
    auto &user = *LQCacheDataShare::shareStore()->userDetailInfo();

    // Each refused bullet fails one condition alone, level 2 with 5 diamonds or level 3 with none,
    // so the text shows which check stopped it. An accepted line is added, and a bullet's diamond
    // taken, although the network error is shown as well: 5 becomes 4.
    struct Case {
        const char *name;
        QString diamond;
        QString level;
        bool bullet;
        QString shownText;
        QString balanceAfter;
        int linesAdded;
    } cases[] = {
        { "a plain line at 0 diamonds and level 0", "0", "0", false,
            LQLiveChatInputHelper::kNetworkError, "0", 1 },
        { "a bullet at level 2", "5", "2", true, QStringLiteral("等级不足无法发送弹幕"), "5", 0 },
        { "a bullet at level 3", "5", "3", true, LQLiveChatInputHelper::kNetworkError, "4", 1 },
        { "a bullet without diamonds", "0", "3", true, QStringLiteral("您的橙钻不足，无法发送弹幕"),
            "0", 0 },
    };
    for (const Case &c : cases) {
        // Two cases expect the same network error, so a dialog left from an earlier case could
        // make a later one pass.
        LQDialogView::dismissDialog();
        user.diamond = c.diamond;
        user.level = c.level;
        const int before = list->dataSourceHelper().numberOfData();
        helper.chatInputView(*bar, QStringLiteral("你好"), c.bullet);
        advance(700); // the price alert comes 0.6 s later
        settleChat();
        EXPECT_TRUE(shown().contains(c.shownText))
            << c.name << ": " << shown().join('|').toStdString();
        EXPECT_EQ(user.diamond, c.balanceAfter) << c.name;
        EXPECT_EQ(list->dataSourceHelper().numberOfData() - before, c.linesAdded) << c.name;
    }

    // Hands the answer over as the notification named after its command, 10002. The helper has
    // applied it by the time the call returns, so the checks need no advance.
    const auto answer = [&](const QVariantMap &body) {
        LQNotificationCenter::sendNotificationWithName(
            "10002", QVariant::fromValue(roomFrame(10002, body)));
    };
    user.diamond = "4";
    answer({ { "code", 1 } });
    EXPECT_EQ(user.diamond, "4") << "no cv keeps the local balance";
    // The server's balance replaces the local one. It comes as a number and is kept as text.
    answer({ { "code", 1 }, { "cv", QVariantMap { { "diamond", 17 } } } });
    EXPECT_EQ(user.diamond, "17");
    LQDialogView::dismissDialog();
    // This code fails without showing its msg, while the next one, -20011, shows the text it
    // brings.
    answer({ { "code", -20042 }, { "msg", "hidden" } });
    EXPECT_FALSE(shown().contains("hidden"));
    answer({ { "code", -20011 }, { "msg", QStringLiteral("您已被禁言") } });
    EXPECT_TRUE(shown().contains(QStringLiteral("您已被禁言")));

    EXPECT_TRUE(helper.chatInputViewDidClickChangeCameraSide(*bar));
    EXPECT_EQ(camera.rotations, 1);
    // Type 1 asks for the torch. The fake starts with it off, so one flash tap has to turn the
    // answer to true.
    EXPECT_FALSE(helper.chatInputViewIsSwitchOnForType(*bar, 1));
    helper.chatInputViewDidClickFlashLight(*bar);
    EXPECT_TRUE(helper.chatInputViewIsSwitchOnForType(*bar, 1));
    helper.chatInputViewDidClickBeauty(*bar);
    EXPECT_FALSE(helper.isBeautyFace());
}

TEST_F(LQLiveChatInputViewTest, ShareTextsByRoleWithDefaults)
{
    auto bar = makeBar(1);
    // No view controller is passed, as building the share content does not need one.
    LQLiveChatInputHelper helper(*bar, {});
    helper.webBase = "https://web.example";
    helper.roomInfo
        = [] { return LQLiveChatRoomInfo { .roomId = "501", .name = QStringLiteral("小美") }; };
    // 0 and 6 lie outside the share types and give an empty result, which has to be checked before
    // it is used.
    EXPECT_FALSE(helper.shareContentWithType(0));
    EXPECT_FALSE(helper.shareContentWithType(6));
    const auto wechat = helper.shareContentWithType(2);
    ASSERT_TRUE(wechat);
    // The share type and the platform are separate numberings: type 2 gives platform 3.
    EXPECT_EQ(wechat->platform, 3);
    EXPECT_EQ(wechat->title, QStringLiteral("怕寂寞，来耀耀直播"));
    EXPECT_EQ(wechat->content, QStringLiteral("快来！小美正在耀耀直播呢，来一起嗨！"));
    // The link is webBase, then /share/live/ and the room id, so webBase is set without a slash at
    // its end.
    EXPECT_EQ(wechat->link, "https://web.example/share/live/501");
    EXPECT_EQ(wechat->from, 4);
    EXPECT_TRUE(helper.shareContentWithType(4)->link.isEmpty()) << "QQ Zone takes no link";
}

} // namespace
