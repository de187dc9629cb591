#include "LQAppRoutes.h"

#include "AppDelegate.h"
#include "LQLoginHelper.h"
#include "LQMainViewControllerHelper.h"
#include "LQRouter.h"
#include "LQStartPageViewController.h"
#include "LQWebViewController.h"
#include "NavigationController.h"

void LQAppRoutes::install(AppDelegate &delegate)
{
    LQLoginHelper::installSessionServices();
    LQStartPageRoutes routes;
    routes.loginReady = [](LQStartPageRoutes::LoginResult result) {
        LQLoginHelper::shareStore().loginReadyWithBolok(std::move(result), true);
    };
    LQStartPageViewController::setRoutes(std::move(routes));

    LQRouter &router = LQRouter::shared();
    router.mainInterface = [&delegate] { delegate.createMainViewController(); };
    router.closeMainInterface = [&delegate] { delegate.dismissMainViewController(); };
    router.startPage = [&delegate](const QString &message) { delegate.showStartPage(message); };
    router.outsidePage = [&delegate](const QString &url) { delegate.openExternalUrl(url); };
    router.servicePage = [](const QString &url) {
        if (ui::NavigationController *nav = LQMainViewControllerHelper::defaultHelper().currentNavigationController()) {
            auto page = std::make_shared<LQWebViewController>();
            page->setWebUrlString(url);
            nav->pushViewController(page, true);
        }
    };
}

void LQAppRoutes::uninstall()
{
    LQRouter::reset();
    LQStartPageViewController::setRoutes({});
}

void LQAppRoutes::signOut(bool autoLogin)
{
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(autoLogin);
}
