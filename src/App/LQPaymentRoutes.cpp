/*
 * Fills the router's and the wallet's slots with closures that build a payment screen and push it,
 * and ties payment URLs and the sign-in to the recharge manager. A screen is made when its closure
 * runs, not at install. The mainInterface closure found here is wrapped, so it has to be set
 * beforehand: one assigned later would replace the wrapper.
 */
#include "LQPaymentRoutes.h"

#include "AppDelegate.h"
#include "LQLoginCacheOperate.h"
#include "LQMainViewControllerHelper.h"
#include "LQOrangeDiamondViewController.h"
#include "LQRechargeManager.h"
#include "LQRechargeViewController.h"
#include "LQRouter.h"
#include "LQWalletRoutes.h"
#include "NavigationController.h"

namespace
{

void paymentPush(ui::NavigationController &navigation, std::shared_ptr<ui::ViewController> screen)
{
    screen->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(std::move(screen), true);
}

} // namespace

void LQPaymentRoutes::install(AppDelegate &delegate)
{
    LQRouter &router = LQRouter::shared();
    router.recharge = [] {
        // With no navigation controller on top the call does nothing.
        if (ui::NavigationController *navigation
            = LQMainViewControllerHelper::defaultHelper().topNavigationController())
            paymentPush(*navigation, std::make_shared<LQRechargeViewController>());
    };
    LQWalletRoutes &wallet = LQWalletRoutes::shared();
    wallet.recharge = [](ui::NavigationController &navigation) {
        paymentPush(navigation, std::make_shared<LQRechargeViewController>());
    };
    wallet.orangeDiamond = [](ui::NavigationController &navigation) {
        paymentPush(navigation, std::make_shared<LQOrangeDiamondViewController>());
    };
    // The kind goes unused: the manager gets the whole URL, and its result is handed back.
    delegate.setPaymentURLHandler([](LQOpenURLRoute::Kind, const QUrl &url) {
        return LQRechargeManager::getInstance()->handleOpenURL(url);
    });
    // Signed in: the store's unfinished transactions go over, then the
    // balances are read again.
    router.mainInterface = [shown = router.mainInterface] {
        // The earlier closure may be empty, and calling an empty std::function throws.
        if (shown)
            shown();
        LQRechargeManager::getInstance()->startStoreObserver(
            [] { LQLoginCacheOperate::refreshUserInfos(); });
    };
}
