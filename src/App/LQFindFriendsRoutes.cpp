#include "LQFindFriendsRoutes.h"

#include "AddFriendViewController.h"
#include "ContactViewController.h"
#include "LQAddFriendViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQOnlineSearchViewController.h"
#include "LQRouter.h"
#include "LQTabBarViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "NavigationController.h"

namespace
{

void pushOnCurrentTab(const ui::ViewController::Ptr &screen)
{
    if (ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().currentNavigationController())
        nav->pushViewController(screen, true);
}

} // namespace

void LQFindFriendsRoutes::install(LQRouter &router)
{
    router.friendRequest = [](const QString &uid) {
        auto screen = std::make_shared<LQAddFriendViewController>();
        screen->uid = uid;
        pushOnCurrentTab(screen);
    };
    router.addFriend = [] { pushOnCurrentTab(std::make_shared<AddFriendViewController>()); };
    router.contacts = [] { pushOnCurrentTab(std::make_shared<ContactViewController>()); };
    router.onlineSearch = [](std::function<void()> hotTableClick) {
        auto screen = std::make_shared<LQOnlineSearchViewController>();
        screen->setHotTableClick(std::move(hotTableClick));
        pushOnCurrentTab(screen);
    };
    router.hotRooms = [] {
        LQMainViewControllerHelper &helper = LQMainViewControllerHelper::defaultHelper();
        if (!helper.tabBarController())
            return;
        helper.tabBarController()->setSelectedIndex(LQMainViewControllerHelper::TabVevOzev);
        helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
        if (LQVevOzevHomeViewController *home = helper.vevOzevHome())
            home->goBackToHomePageWithIndex(0);
    };
}
