// The wallet's openers: the drawer's rows and recharge button, the router's
// recharge (over a presented live screen too) and the gift panel's routes.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "Button.h"
#include "DrawerController.h"
#include "LQAppRoutes.h"
#include "LQLeftSliderMainViewController.h"
#include "LQOrangeDiamondViewController.h"
#include "LQProceedsViewController.h"
#include "LQRechargeViewController.h"
#include "LQRouter.h"
#include "LQWalletRoutes.h"
#include "NavigationController.h"

namespace
{

class PaymentRoutesTest : public apptest::RoutedAppTest
{
protected:
    ui::ViewController *top() const { return helper().navVevOzev()->topViewController(); }
    void back()
    {
        helper().navVevOzev()->popToRootViewController(false);
        settle();
    }
};

TEST_F(PaymentRoutesTest, EveryOpenerReachesItsScreenWithoutALogLine)
{
    auto &menu = *helper().leftSliderVC();
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<bool(ui::ViewController *)> reached;
    } cases[] = {
        { "drawer 我的橙钻",
            [&menu] {
                for (const auto &item : menu.items())
                    if (item->title == "我的橙钻")
                        item->itemClick(*item);
            },
            [](ui::ViewController *s) {
                return dynamic_cast<LQOrangeDiamondViewController *>(s);
            } },
        { "drawer 我的收益",
            [&menu] {
                for (const auto &item : menu.items())
                    if (item->title == "我的收益")
                        item->itemClick(*item);
            },
            [](ui::ViewController *s) { return dynamic_cast<LQProceedsViewController *>(s); } },
        { "drawer 充值", [this, &menu] { tapView(*menu.rechargeButton()); },
            [](ui::ViewController *s) { return dynamic_cast<LQRechargeViewController *>(s); } },
        { "router", [] { LQRouter::openRecharge(); },
            [](ui::ViewController *s) { return dynamic_cast<LQRechargeViewController *>(s); } },
        { "gift panel's recharge", [this] { LQWalletRoutes::openRecharge(top()); },
            [](ui::ViewController *s) { return dynamic_cast<LQRechargeViewController *>(s); } },
        { "gift panel's balance", [this] { LQWalletRoutes::openOrangeDiamond(top()); },
            [](ui::ViewController *s) {
                return dynamic_cast<LQOrangeDiamondViewController *>(s);
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        helper().leftSliderController()->openDrawer(false);
        settle();
        c.open();
        settle();
        EXPECT_TRUE(c.reached(top()));
        back();
    }
    EXPECT_TRUE(logLines.filter("尚未接入").isEmpty());
    EXPECT_TRUE(logLines.filter("not built yet").isEmpty());
}

TEST_F(PaymentRoutesTest, TheRoutersRechargeGoesOverAPresentedLiveScreen)
{
    auto live = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    helper().navVevOzev()->presentViewController(live, false, {});
    settle();
    LQRouter::openRecharge();
    settle();
    EXPECT_TRUE(dynamic_cast<LQRechargeViewController *>(live->topViewController()));
    EXPECT_FALSE(dynamic_cast<LQRechargeViewController *>(top()));
}

} // namespace
