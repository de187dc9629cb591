#include "LQFindFriendsRoutes.h"

#include "AddFriendViewController.h"
#include "ContactViewController.h"
#include "LQAddFriendViewController.h"
#include "LQChangeNameViewController.h"
#include "LQFriendsApplyViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQOnlineSearchViewController.h"
#include "LQRecommendedHosterView.h"
#include "LQRouter.h"
#include "LQSearchViewController.h"
#include "LQSharedViews.h"
#include "LQTabBarViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "LQYaoYouMainViewController.h"
#include "NavigationController.h"
#include "YaoYouGroupTableView.h"

namespace
{

// The name editor's mode for a friend's remark.
constexpr int kRemarkMode = 1;

// On the stack on top: in a room, the live screen's.
void pushOnTop(const ui::ViewController::Ptr &screen)
{
    if (ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().topNavigationController())
        nav->pushViewController(screen, true);
}

} // namespace

void LQFindFriendsRoutes::install(LQRouter &router)
{
    router.friendRequest = [](const QString &uid) {
        auto screen = std::make_shared<LQAddFriendViewController>();
        screen->uid = uid;
        pushOnTop(screen);
    };
    router.addFriend = [] { pushOnTop(std::make_shared<AddFriendViewController>()); };
    router.contacts = [] { pushOnTop(std::make_shared<ContactViewController>()); };
    router.onlineSearch = [](std::function<void()> hotTableClick) {
        auto screen = std::make_shared<LQOnlineSearchViewController>();
        screen->setHotTableClick(std::move(hotTableClick));
        pushOnTop(screen);
    };
    router.friendApplications = [](ui::NavigationController &nav) {
        nav.pushViewController(std::make_shared<LQFriendsApplyViewController>(), true);
    };
    router.remarkEditor = [](ui::NavigationController &nav, const QString &fid,
                              const QString &remark, std::function<void(const QString &)> changed) {
        auto editor = std::make_shared<LQChangeNameViewController>();
        editor->changeType = kRemarkMode;
        editor->name = remark;
        editor->fid = fid;
        editor->clickBlock = std::move(changed);
        nav.pushViewController(editor, true);
    };
    router.localSearch = [](ui::NavigationController &nav) {
        nav.pushViewController(std::make_shared<LQSearchViewController>(), true);
    };
    router.olderFriends = [](ui::NavigationController &nav) {
        nav.pushViewController(std::make_shared<LQYaoYouMainViewController>(), true);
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

void LQFindFriendsRoutes::installSharedViews()
{
    LQSharedViews &views = LQSharedViews::shared();
    views.friendsPage = [](const QRectF &frame, LQSharedViews::FriendsPageHost host) {
        auto page = std::make_shared<YaoYouGroupTableView>(frame);
        page->isPushedToOtherVC = std::move(host.isPushedToOtherVC);
        page->setIsPushedToOtherVC = std::move(host.setIsPushedToOtherVC);
        return std::shared_ptr<ui::View>(page);
    };
    views.recommendedHosts
        = [](const QRectF &frame, const QVariant &anchors, std::function<void()> followed) {
              auto grid = std::make_shared<LQRecommendedHosterView>(frame, anchors, false);
              grid->successHandler = [followed = std::move(followed)](const QStringList &) {
                  if (followed)
                      followed();
              };
              return std::shared_ptr<ui::View>(grid);
          };
}
