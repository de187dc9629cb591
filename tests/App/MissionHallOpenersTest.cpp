// Every way to the mission hall pushes it: the drawer's "我的任务" and the
// router on the current tab, the wallet route (the gift panel's coin
// shortage) on the stack it is given, as over a live screen.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "DrawerController.h"
#include "LQAppRoutes.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMissonViewController.h"
#include "LQRouter.h"
#include "LQWalletRoutes.h"
#include "NavigationController.h"

namespace
{

class MissionHallOpenersTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        auto &helper = LQMainViewControllerHelper::defaultHelper();
        helper.createMainViewController();
        helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
        settle();
        logLines.clear();
    }
    void TearDown() override
    {
        LQAppRoutes::uninstall();
        LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
        delegate.reset();
        AppScreenTest::TearDown();
    }
    static LQMissonViewController *hallOn(ui::NavigationController &nav)
    {
        return dynamic_cast<LQMissonViewController *>(nav.topViewController());
    }
    void expectNothingUnbuilt() const
    {
        EXPECT_TRUE(logLines.filter("尚未接入").isEmpty()) << logLines.join('\n').toStdString();
        EXPECT_TRUE(logLines.filter("not built yet").isEmpty())
            << logLines.join('\n').toStdString();
    }

    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(MissionHallOpenersTest, TheDrawersRowPushesTheHallWithoutTheTabBarAndClosesTheDrawer)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    helper.leftSliderController()->openDrawer(false);
    settle();
    for (const auto &item : helper.leftSliderVC()->items())
        if (item->title == "我的任务")
            item->itemClick(*item);
    settle();
    LQMissonViewController *hall = hallOn(*helper.navVevOzev());
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->title(), "任务大厅");
    EXPECT_TRUE(hall->hidesBottomBarWhenPushed());
    EXPECT_DOUBLE_EQ(helper.leftSliderController()->visibleFraction(), 0.0);
    expectNothingUnbuilt();
}

TEST_F(MissionHallOpenersTest, TheRouterPushesOnTheCurrentTabTheWalletRouteOnTheGivenStack)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    LQRouter::openMissionHall();
    settle();
    LQMissonViewController *hall = hallOn(*helper.navVevOzev());
    ASSERT_TRUE(hall);
    EXPECT_TRUE(hall->hidesBottomBarWhenPushed());

    // A screen on a stack of its own (the live screen's): the hall goes over it.
    auto live = std::make_shared<ui::ViewController>();
    auto liveStack = std::make_shared<ui::NavigationController>(live);
    helper.navVevOzev()->presentViewController(liveStack, false);
    settle();
    ASSERT_TRUE(LQWalletRoutes::openMissionHall(live.get()));
    settle();
    EXPECT_TRUE(hallOn(*liveStack));
    EXPECT_EQ(helper.navVevOzev()->topViewController(), hall) << "nothing more on the tab";
    expectNothingUnbuilt();
    helper.navVevOzev()->dismissViewController(false);
    settle();
}
