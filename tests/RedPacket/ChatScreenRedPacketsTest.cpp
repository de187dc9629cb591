// The one-to-one chat screen with the red packets the app installs
// (LQRedPacketServices): the tool opens the send screen, a packet sent stands
// in the list as a packet bubble, and a tap on it reaches the packets' logic.
#include "SingleChatTestSupport.h"

#include "Button.h"
#include "LQChatInputView.h"
#include "LQChatRedPacketCell.h"
#include "LQChatTableView.h"
#include "LQChatToolView.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketServices.h"
#include "LQSendNormalRedPacketView.h"
#include "LQSendRedPacketViewController.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQTextField.h"
#include "LayerAnimator.h"
#include "NavigationController.h"

namespace
{

using singlechattest::kPeerUid;

// Runs the real chat screen inside a navigation controller, with the server calls replaced by
// lambdas. The sent list records each send as "fid amount", so a test can compare what would have
// gone out.
class ChatScreenRedPacketsTest : public singlechattest::SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        auto &services = LQSingleChatScreenServices::shared();
        // The order matters: the assignment clears every hook, install() then puts in the red
        // packet ones, and the lambdas below come last so that they replace whatever was set for
        // the same calls.
        services = {};
        LQRedPacketServices::install();
        services.blockList = [](LQSingleChatHttpRequest::ValueSuccess success,
                                 LQSingleChatHttpRequest::Failure) { success(QVariantList {}); };
        services.sendRedPacket
            = [this](const QString &fid, const QString &amount, const QString &, const QString &,
                  LQSingleChatScreenServices::ReplySuccess success,
                  LQSingleChatScreenServices::Failure) {
                  sent << fid + " " + amount;
                  // Answers at once, inside the call. The id 77 is what the test later looks for
                  // as the bid of the new row.
                  success({ { "bonusid", 77 } }, 1);
              };
        // Never answers, so nothing the test sees in the dialog can come from a reply.
        services.redPacketInfo = [](const QString &, LQSingleChatScreenServices::ReplySuccess,
                                     LQSingleChatScreenServices::ReplyFailure) {};
        LQCacheDataShare::shareStore()->userDetailInfo()->gold = "500";
        // The screen is built after the hooks and the balance are in place, so it meets them from
        // its first call on.
        screen = LQSingleChatViewController::singleChatViewControllerForUID(kPeerUid);
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        advance(600);
    }
    void TearDown() override
    {
        // The dialog is a shared object that outlives the test. Left open, it would still be
        // showing when the next test starts.
        if (LQOpenRedPacketView::sharedOpenView()->isShow())
            LQOpenRedPacketView::sharedOpenView()->dismissSelf();
        advance(1000);
        ui::LayerAnimator::shared().update();
        window->setRootViewController(nullptr);
        nav.reset();
        screen.reset();
        // The sendRedPacket hook captures this fixture, so it has to go before the fixture does.
        LQSingleChatScreenServices::reset();
        SingleChatTest::TearDown();
    }
    // Looks at what both the chat screen and its navigation controller present, since either may
    // be the presenter. The cast gives null for nothing presented and for another kind of screen,
    // so a null result means that no send screen is up.
    LQSendRedPacketViewController *sendScreen() const
    {
        for (const ui::ViewController *shown : { static_cast<ui::ViewController *>(screen.get()),
                 static_cast<ui::ViewController *>(nav.get()) })
            if (auto *send
                = dynamic_cast<LQSendRedPacketViewController *>(shown->presentedViewController()))
                return send;
        return nullptr;
    }

    QStringList sent;
    std::shared_ptr<LQSingleChatViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(ChatScreenRedPacketsTest, APacketSentFromTheToolIsABubbleThatOpens)
{
    ui::Button *tool
        = screen->chatInputView()->chatToolView().buttonForType(LQChatToolView::RedPacket);
    ASSERT_TRUE(tool);
    window->layoutIfNeeded();
    // The tap takes a point in the window, hence the conversion to a null target. The layout
    // before it settles the button's frame first.
    window->tap(tool->convertRectTo(tool->bounds(), nullptr).center());
    advance(600);
    LQSendRedPacketViewController *send = sendScreen();
    ASSERT_TRUE(send) << "the send screen over the chat";
    send->onClickNormalRedPacket();
    LQTextField &amount = send->normalView()->amountTextField();
    amount.becomeFirstResponder();
    amount.insertText("8");
    send->normalView()->confirmBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(600);
    EXPECT_EQ(sent, QStringList { kPeerUid + " 8" });
    EXPECT_FALSE(sendScreen()) << "the send screen has gone";

    const auto &rows = screen->dataSourceHelper()->dataSource();
    ASSERT_FALSE(rows.isEmpty());
    // Section 0, last row. The check above keeps the row from becoming -1 on an empty list.
    const ui::IndexPath last { 0, int(rows.size()) - 1 };
    EXPECT_EQ(rows.last()->bid, "77");
    screen->chatTableView()->layoutIfNeeded();
    // The cast is null when the row has no cell or one of another kind, and the assertion below
    // stops the test before the pointer is used.
    auto *bubble = dynamic_cast<LQChatRedPacketCell *>(
        screen->chatTableView()->cellForRowAtIndexPath(last).get());
    ASSERT_TRUE(bubble) << "drawn by the packet cell";
    bubble->onClickRedPacket();
    ASSERT_TRUE(pumpUntil([] { return LQOpenRedPacketView::sharedOpenView()->isShow(); }));
    EXPECT_EQ(
        LQOpenRedPacketView::sharedOpenView()->tipLabel().text(), LQOpenRedPacketView::kWaitingTip)
        << "the user's own packet waits for the friend";
}

} // namespace
