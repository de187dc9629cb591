#include "LQZoneRoutes.h"

#include "LQEditUserInfosViewController.h"
#include "LQLiveHelper.h"
#include "LQMainViewControllerHelper.h"
#include "LQMotoringWareHouseViewController.h"
#include "LQRouter.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"

namespace
{
ui::NavigationController *zoneNavigation()
{
    const LQLiveHelper &live = LQLiveHelper::getInstance();
    if (live.isPlayVCPresented && live.navLive)
        return live.navLive.get();
    return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
}
} // namespace

void LQZoneRoutes::install(LQRouter &router)
{
    router.zone
        = [](const QString &uid) { LQZoneViewController::pushZoneWithUid(zoneNavigation(), uid); };
    router.zoneOn = [](ui::NavigationController &nav, const QString &uid) {
        LQZoneViewController::pushZoneWithUid(&nav, uid);
    };
    router.profileEditor = [](ui::NavigationController &nav) {
        nav.pushViewController(std::make_shared<LQEditUserInfosViewController>(), true);
    };
    router.garage = [](ui::NavigationController &nav, std::function<void()> changed) {
        auto garage = std::make_shared<LQMotoringWareHouseViewController>();
        garage->refreshBlock = std::move(changed);
        nav.pushViewController(garage, true);
    };
}
