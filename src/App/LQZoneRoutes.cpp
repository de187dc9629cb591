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
// The screen on top of the current tab's family: the last one presented over it.
ui::ViewController *topOf(ui::ViewController *screen)
{
    while (screen && screen->parentViewController())
        screen = screen->parentViewController();
    while (screen && screen->presentedViewController())
        screen = screen->presentedViewController();
    return screen;
}

void openZone(const QString &uid)
{
    const LQLiveHelper &live = LQLiveHelper::getInstance();
    if (live.isPlayVCPresented && live.navLive) {
        LQZoneViewController::pushZoneWithUid(live.navLive.get(), uid);
        return;
    }
    ui::NavigationController *tab
        = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    ui::ViewController *top = topOf(tab);
    if (!top)
        return;
    if (top->presentingViewController() == nullptr) {
        LQZoneViewController::pushZoneWithUid(tab, uid);
    } else if (auto *nav = dynamic_cast<ui::NavigationController *>(top)) {
        LQZoneViewController::pushZoneWithUid(nav, uid);
    } else {
        // A screen presented on its own has no stack to push on: the space comes in one of its own.
        LQZoneViewController::presentZoneWithUid(*top, uid);
    }
}
} // namespace

void LQZoneRoutes::install(LQRouter &router)
{
    router.zone = openZone;
    router.profileEditor = [](ui::NavigationController &nav) {
        nav.pushViewController(std::make_shared<LQEditUserInfosViewController>(), true);
    };
    router.garage = [](ui::NavigationController &nav, std::function<void()> changed) {
        auto garage = std::make_shared<LQMotoringWareHouseViewController>();
        garage->refreshBlock = std::move(changed);
        nav.pushViewController(garage, true);
    };
}
