#include "LQAppRoutes.h"

#include "LQLoginHelper.h"
#include "LQLoginViewController.h"
#include "LQStartPageViewController.h"

void LQAppRoutes::install()
{
    LQLoginHelper::installSessionServices();
    LQStartPageRoutes routes;
    routes.loginReady = [](LQStartPageRoutes::LoginResult result) {
        LQLoginHelper::shareStore().loginReadyWithBolok(std::move(result), true);
    };
    routes.makeLoginScreen = [] { return std::make_shared<LQLoginViewController>(); };
    LQStartPageViewController::setRoutes(std::move(routes));
}

void LQAppRoutes::signOut(bool autoLogin)
{
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(autoLogin);
}
