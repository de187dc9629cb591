#include "LQZoneRoutes.h"
#include "AppScreenTestSupport.h"
#include "LQLiveHelper.h"
#include "LQRouter.h"
#include "LQTabBarViewController.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"

namespace
{

class LQZoneRoutesTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        helper().createMainViewController();
        LQZoneRoutes::install(LQRouter::shared());
        settle();
    }
    void TearDown() override
    {
        LQLiveHelper::resetInstance();
        LQRouter::reset();
        AppScreenTest::TearDown();
    }
    static LQMainViewControllerHelper &helper()
    {
        return LQMainViewControllerHelper::defaultHelper();
    }
    static LQZoneViewController *zoneOn(ui::NavigationController *nav)
    {
        return nav ? dynamic_cast<LQZoneViewController *>(nav->topViewController()) : nullptr;
    }
};

} // namespace

TEST_F(LQZoneRoutesTest, TheThirdTabIsTheOwnSpaceAndOthersArePushedWhereTheUserIs)
{
    auto *own = dynamic_cast<LQZoneViewController *>(helper().zoneVC().get());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isFromMain());
    EXPECT_TRUE(own->uid().isEmpty()) << "the signed-in user's, settled when it loads";

    helper().tabBarController()->setSelectedIndex(LQTabBarViewController::TabYaoXin);
    settle();
    LQRouter::openZone("10002");
    settle();
    LQZoneViewController *pushed = zoneOn(helper().navYaoXin().get());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->uid(), "10002");
    EXPECT_FALSE(pushed->isFromMain());
    EXPECT_FALSE(pushed->isModalVC());

    // Inside a live room the page goes over the live screen, on its own stack.
    LQLiveHelper &live = LQLiveHelper::getInstance();
    live.navLive
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    live.isPlayVCPresented = true;
    LQRouter::openZone("10003");
    settle();
    LQZoneViewController *overLive = zoneOn(live.navLive.get());
    ASSERT_TRUE(overLive);
    EXPECT_EQ(overLive->uid(), "10003");
    EXPECT_EQ(zoneOn(helper().navYaoXin().get()), pushed);
}
