/*
 * Drives the signed-in main interface through its shared helper, which owns a drawer wrapped
 * around a tab bar whose rooms tab, index 1, comes up first. Setup builds that interface and lets
 * it settle; the tests then tap real screen positions or call the helper, and read back
 * controllers, drawer state and the notifications counted in posted. The main thread through them
 * is the difference between a tap, a repeated tap and a selection made from code, since these post
 * different things. Layout must settle after a tap before its effects are read.
 */
#include "AppScreenTestSupport.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "LQCustomTabBar.h"
#include "LQMainViewController.h"
#include "LQTabBarViewController.h"
#include "LQUnreadBadge.h"
#include "LQUserDefaultsStore.h"
#include "NavigationController.h"
#include "TabBar.h"

namespace
{

class LQMainInterfaceTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // The helper comes from a static accessor, so the interface is built anew here instead of
        // relying on what an earlier test left in it.
        helper().createMainViewController();
        settle();
    }
    static LQMainViewControllerHelper &helper()
    {
        return LQMainViewControllerHelper::defaultHelper();
    }
    // Dereferences the helper's pointer, so use it only while the interface is built, not after
    // dismissMainViewController().
    ui::DrawerController &drawer() { return *helper().leftSliderController(); }
    void tapTab(int index)
    {
        ui::TabBar &bar = helper().tabBarController()->tabBar();
        // The slot's rectangle is in the bar's coordinates and is converted before its centre is
        // tapped on the window. Going through the window makes this a user's tap, which
        // setSelectedIndex() is not.
        window->tap(bar.convertRectTo(bar.slotRect(index), nullptr).center());
        settle();
    }
};

} // namespace

TEST_F(LQMainInterfaceTest, BuildsTheDrawerAroundTheRoomsTabAndDropsItAtSignOut)
{
    ASSERT_EQ(window->rootViewController(), helper().leftSliderController().get());
    EXPECT_EQ(drawer().centreViewController(), helper().tabBarController().get());
    EXPECT_EQ(helper().tabBarController()->selectedIndex(), 1);
    // The two near-identical names differ in kind: currentNavigationContrller() is the tab's
    // index, currentNavigationController() the navigation controller of that tab.
    EXPECT_EQ(helper().currentNavigationContrller(), 1);
    EXPECT_EQ(helper().currentNavigationController(), helper().navVevOzev().get());
    EXPECT_DOUBLE_EQ(drawer().maximumLeftDrawerWidth(), 250);
    EXPECT_DOUBLE_EQ(drawer().bezelWidth(), 50);
    EXPECT_EQ(drawer().openGestureMode(), unsigned(ui::DrawerController::OpenPanningBezel));
    EXPECT_TRUE(posted.isEmpty()) << "building selects the rooms tab from code";

    // Moves the index off 1 first, so that the 1 read after the rebuild cannot be a leftover from
    // before sign-out.
    helper().setCurrentNavigationContrller(2);
    helper().dismissMainViewController();
    EXPECT_FALSE(helper().tabBarController());
    EXPECT_FALSE(helper().navYaoXin());
    EXPECT_FALSE(helper().vevOzevVC());
    EXPECT_EQ(helper().currentNavigationController(), nullptr);
    helper().createMainViewController();
    EXPECT_EQ(helper().currentNavigationContrller(), 1);
}

TEST_F(LQMainInterfaceTest, ReTapsOfTheTabsPostTheirActions)
{
    tapTab(1);
    // Rooms is already selected after setup, so this first tap counts as a re-tap.
    EXPECT_EQ(posted.value("VevOzevStartLive"), 1)
        << "a re-tap of the rooms tab starts a broadcast";
    tapTab(0);
    EXPECT_EQ(helper().currentNavigationContrller(), 0);
    EXPECT_EQ(posted.value("YaoXinRefreshAnimation"), 0)
        << "arriving on the messages tab is no re-tap";
    tapTab(0);
    EXPECT_EQ(posted.value("YaoXinRefreshAnimation"), 1);
    tapTab(2);
    tapTab(2);
    // Unlike the messages tab, arriving counts here too: one post for the arrival and one for the
    // re-tap make 2.
    EXPECT_EQ(posted.value("ZoneInfoRefresh"), 2) << "every selection of the personal space";
    EXPECT_EQ(helper().currentNavigationContrller(), 2);
    helper().tabBarController()->setSelectedIndex(1);
    // The second call selects the tab already showing, yet the count stays at the 1 left by the
    // tap at the start.
    helper().tabBarController()->setSelectedIndex(1);
    EXPECT_EQ(posted.value("VevOzevStartLive"), 1)
        << "selection from code never starts a broadcast";
    EXPECT_EQ(helper().currentNavigationContrller(), 1);
}

TEST_F(LQMainInterfaceTest, BadgeFollowsTheUnreadTotal)
{
    LQCustomTabBar &bar = *helper().tabBarController()->customTabBar();
    EXPECT_TRUE(bar.unreadCountBtn()->isHidden());
    // The order of the cases matters: "0" follows "150" and expects its title and image still in
    // place behind the hidden badge. The icon number is capped at 99 where the title reads "99+".
    struct Case {
        const char *gifts;
        bool hidden;
        QString title;
        QString image;
        int icon;
    } cases[] = {
        { "9", false, "9", LQUnreadBadge::kCircle, 9 },
        { "10", false, "10", LQUnreadBadge::kEllipse, 10 },
        { "150", false, "99+", LQUnreadBadge::kOver99, 99 },
        { "0", true, "99+", LQUnreadBadge::kOver99, 0 },
    };
    for (const Case &c : cases) {
        LQUserDefaultsStore::addUserDefaultsWithKey("GiftAwardCount10001", c.gifts);
        // Storing the count is followed by this notification, after which the badge and the icon
        // number are read.
        LQNotificationCenter::sendNotificationWithName("TabbbarUnreadCount");
        EXPECT_EQ(bar.unreadCountBtn()->isHidden(), c.hidden) << c.gifts;
        EXPECT_EQ(bar.unreadCountBtn()->currentTitle(), c.title)
            << c.gifts << " (a hidden badge keeps its title)";
        EXPECT_EQ(
            bar.unreadCountBtn()->backgroundImage().bitmap(), ui::Image::named(c.image).bitmap())
            << c.gifts;
        EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), c.icon) << c.gifts;
    }
}

TEST_F(LQMainInterfaceTest, TabRootOpensTheDrawerOnlyWhileItIsOnTop)
{
    LQMainViewController &rooms = *helper().vevOzevVC();
    EXPECT_EQ(rooms.headImageView()->image().bitmap(), ui::Image::named("icon_head_girl").bitmap())
        << "sex 0";
    // The same tap opens and closes the drawer: the visible fraction goes to 1.0, then back to
    // 0.0.
    tapView(*rooms.headImageView());
    settle();
    EXPECT_DOUBLE_EQ(drawer().visibleFraction(), 1.0);
    tapView(*rooms.headImageView());
    settle();
    EXPECT_DOUBLE_EQ(drawer().visibleFraction(), 0.0);

    // A second controller on the stack means the rooms page is no longer on top, which turns off
    // the opening gesture and hides the tab bar; popping it brings both back.
    helper().navVevOzev()->pushViewController(std::make_shared<LQBaseViewController>(), false);
    settle();
    EXPECT_EQ(drawer().openGestureMode(), unsigned(ui::DrawerController::OpenNone));
    EXPECT_TRUE(helper().tabBarController()->tabBar().isHidden());
    helper().navVevOzev()->popViewController(false);
    settle();
    EXPECT_EQ(drawer().openGestureMode(), unsigned(ui::DrawerController::OpenPanningBezel));
    EXPECT_FALSE(helper().tabBarController()->tabBar().isHidden());
}
