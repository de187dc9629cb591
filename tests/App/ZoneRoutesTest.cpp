// Where the router opens a personal space: on the current tab's stack, on a
// stack presented over it, or in a stack of its own over a screen presented alone.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "LQAppRoutes.h"
#include "LQRouter.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"

namespace
{

class ZoneRoutesTest : public apptest::RoutedAppTest
{
protected:
    // Gives null for a missing stack as well as for a top screen of another type, so a failed cast
    // can be passed straight in.
    static LQZoneViewController *zoneOn(ui::NavigationController *nav)
    {
        return nav ? dynamic_cast<LQZoneViewController *>(nav->topViewController()) : nullptr;
    }
};

// The three situations build on each other: each step must clear what the one before it put up, or
// the router would find a different screen on top.
TEST_F(ZoneRoutesTest, TheSpaceGoesOnTheStackOnTopOrInOneOfItsOwn)
{
    ui::NavigationController *tab = helper().navVevOzev().get();
    LQRouter::openZone("10002");
    settle();
    LQZoneViewController *pushed = zoneOn(tab);
    ASSERT_TRUE(pushed) << "nothing presented: the tab's stack";
    EXPECT_EQ(pushed->uid(), "10002");
    EXPECT_FALSE(pushed->isModalVC());
    // With the tab back at its root, the check further down that it holds no space can tell a
    // wrong push from this one.
    tab->popToRootViewController(false);

    auto presentedStack
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    tab->presentViewController(presentedStack, false);
    settle();
    LQRouter::openZone("10003");
    settle();
    ASSERT_TRUE(zoneOn(presentedStack.get())) << "a presented stack takes the push";
    EXPECT_FALSE(zoneOn(tab));
    // The presented stack has to go first, so that the next screen is presented over the tab
    // itself.
    presentedStack->dismissViewController(false);
    settle();

    auto alone = std::make_shared<ui::ViewController>();
    tab->presentViewController(alone, false);
    settle();
    LQRouter::openZone("10004");
    settle();
    // The screen presented alone has no stack to push onto, so the space is looked for one level
    // higher, in what that screen presents. Anything but a navigation stack gives null and fails
    // below.
    auto *own = dynamic_cast<ui::NavigationController *>(alone->presentedViewController());
    LQZoneViewController *modal = zoneOn(own);
    ASSERT_TRUE(modal) << "a screen presented alone gets the space in a stack of its own";
    EXPECT_EQ(modal->uid(), "10004");
    EXPECT_TRUE(modal->isModalVC());
}

} // namespace
