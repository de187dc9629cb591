// The tour's wallet walk: the drawer's wallet, the recharge screen with its
// tabs, a store purchase on its sheet, an Alipay payment answered by the pay
// app's return URL, one the service never confirms, a failed recharge, the
// coupon exchange and the proceeds.
#include "LQTour.h"
#include "LQTourStandin.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "Button.h"
#include "DrawerController.h"
#include "LQDialogView.h"
#include "LQExchangeDiamondViewController.h"
#include "LQHttpHelper.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQOrangeDiamondViewController.h"
#include "LQPaymentSegmentView.h"
#include "LQProceedsViewController.h"
#include "LQRechargeDataModel.h"
#include "LQRechargeManager.h"
#include "LQRechargeViewController.h"
#include "LQServerUrls.h"
#include "LQToastBoxView.h"
#include "LQUserDefaultsStore.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"

#include <cstdio>

namespace
{

ui::NavigationController *walletNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
}

// The top screen if it is of the wanted type, otherwise null. It is also null without a navigation
// controller and during a transition, so checks built on it stay false until the screen has
// arrived, and every caller has to test the result.
template <class Screen> Screen *walletTop()
{
    ui::NavigationController *nav = walletNavigation();
    if (!nav || nav->isTransitioning())
        return nullptr;
    return dynamic_cast<Screen *>(nav->topViewController());
}

// The row of the shown list whose product has that id.
int walletRowOf(const LQRechargeViewController &screen, const QString &reid)
{
    const auto &list = screen.dataSource();
    for (int row = 0; row < list.size(); ++row) {
        if (list[row]->reid == reid)
            return row;
    }
    // No such product: tapRow ignores a negative row, so nothing is tapped.
    return -1;
}

// Looks only at the window's direct subviews, and needs a button with exactly this title: an
// action sheet with other buttons does not count.
bool walletSheetShown(const ui::View &window, const QString &title)
{
    for (const auto &view : window.subviews()) {
        if (auto *sheet = dynamic_cast<ui::ActionSheet *>(view.get())) {
            for (int i = 0; i < sheet->numberOfButtons(); ++i) {
                if (sheet->buttonTitleAtIndex(i) == title)
                    return true;
            }
        }
    }
    return false;
}

QString walletToast()
{
    // With no dialog up, or one of another kind, the cast gives null and the text is empty.
    auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
    return box ? box->text() : QString();
}

// What the stand-in's pay apps do with the next payment (its demo hook); then runs.
void setPayOutcome(const QString &outcome, std::function<void()> then)
{
    // The answer comes later, so whatever depends on the outcome belongs in "then". It runs only
    // on success; after a failure the payment is not started and only a line is printed.
    tourStandinPost(
        QStringLiteral("payoutcome.html"), { { "outcome", outcome } },
        [then = std::move(then)](const QVariantMap &, int) {
            // "recharge-failed" passes an empty function, and calling an empty std::function
            // throws.
            if (then)
                then();
        },
        [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in's pay apps kept their outcome (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

} // namespace

// The steps form one chain and cannot be reordered freely: each starts from the screen, sheet or
// alert the one before left, and the payments share the balance text noted before paying.
std::vector<LQTour::Step> LQTour::walletSteps()
{
    // The balance the recharge screen showed before a payment.
    auto balance = std::make_shared<QString>();
    // Goes back to the root first, so it works from any depth: "proceeds" calls it with the
    // exchange screen still open. The menu item is found by its exact title and its handler called
    // directly; an unknown title opens nothing.
    const auto openFromDrawer = [this](const QString &title) {
        auto &helper = LQMainViewControllerHelper::defaultHelper();
        if (ui::NavigationController *nav = walletNavigation())
            nav->popToRootViewController(false);
        if (const auto &drawer = helper.leftSliderController())
            drawer->openDrawer(false);
        settle();
        if (const auto &menu = helper.leftSliderVC()) {
            for (const auto &item : menu->items()) {
                if (item->title == title && item->itemClick)
                    item->itemClick(*item);
            }
        }
    };
    // The row's rectangle is in the table's coordinates and the tap in the window's, so its centre
    // is converted first. Rows are taken from section 0.
    const auto tapRow = [this](ui::TableView *table, int row) {
        if (table && row >= 0)
            window().tap(table->convertPointTo(
                table->rectForRowAtIndexPath({ 0, row }).center(), &window()));
    };
    // The row is looked up by product id at the moment of the tap, because the list changes with
    // the tab.
    const auto selectRow = [tapRow](LQRechargeViewController *screen, const QString &reid) {
        if (screen)
            tapRow(screen->tableView(), walletRowOf(*screen, reid));
    };
    // Paid means both that the balance label differs from the text noted before the payment and
    // that a dialog is up. A step using this must have the balance noted first, or the comparison
    // means nothing.
    const auto rechargeSettled = [balance] {
        auto *screen = walletTop<LQRechargeViewController>();
        return screen && screen->diamondLabel()->text() != *balance
            && LQDialogView::shareDialog()->mDialogView();
    };
    return {
        { "wallet", [openFromDrawer] { openFromDrawer(QStringLiteral("我的橙钻")); },
            [this] {
                auto *wallet = walletTop<LQOrangeDiamondViewController>();
                return drawerFraction(0) && wallet
                    && !wallet->diamondButton()->currentTitle().isEmpty();
            } },
        // Other payments allowed: the tabs, "其它支付" selected.
        { "recharge",
            [tapRow] {
                // The flag is set before the tap that opens the recharge screen, whose tabs the
                // check then expects.
                LQUserDefaultsStore::addUserDefaultsWithKey(
                    QStringLiteral("ThirdPartyPayStatus"), true);
                if (auto *wallet = walletTop<LQOrangeDiamondViewController>())
                    tapRow(wallet->tableView(), 1);
            },
            [] {
                auto *screen = walletTop<LQRechargeViewController>();
                return screen && screen->segView() && !screen->dataSource().isEmpty()
                    && !screen->diamondLabel()->text().isEmpty();
            } },
        { "recharge-pay-way",
            [selectRow] {
                selectRow(walletTop<LQRechargeViewController>(), QStringLiteral("201"));
            },
            [this] { return walletSheetShown(window(), QStringLiteral("支付宝")); } },
        { "recharge-store-sheet",
            [this, selectRow, balance] {
                // Closes the pay-way sheet the step before left open; product 201 is never paid
                // for.
                tapDialogButton(QStringLiteral("取消"));
                auto *screen = walletTop<LQRechargeViewController>();
                if (!screen)
                    return;
                *balance = screen->diamondLabel()->text();
                // Tab 0 lists the store's products (301, 302), tab 1 those paid otherwise (201,
                // 202). The tab is changed and settled before the row is looked up: in the wrong
                // list the id would not be found and nothing tapped.
                screen->segView()->btnclick(0);
                settle();
                selectRow(screen, QStringLiteral("301"));
            },
            [this] {
                // The purchase sheet is known by its button at index 1, the one "recharge-paid"
                // presses. The balance was noted before this sheet came up, so that step does not
                // note it again.
                ui::AlertView *sheet = shownAlert();
                return sheet && sheet->buttonTitleAtIndex(1) == QStringLiteral("购买");
            },
            15000 },
        { "recharge-paid",
            [this] {
                if (ui::AlertView *sheet = shownAlert())
                    sheet->dismissWithClickedButtonIndex(1);
            },
            rechargeSettled, 15000 },
        // The pay app answers by opening the client's return URL.
        { "recharge-alipay-paid",
            [this, selectRow, balance] {
                auto *screen = walletTop<LQRechargeViewController>();
                if (!screen)
                    return;
                // The dialog of the last payment is taken away first; left up, it would already
                // meet half of rechargeSettled.
                LQDialogView::dismissDialog();
                *balance = screen->diamondLabel()->text();
                screen->segView()->btnclick(1);
                settle();
                // Two taps make the payment: the row raises the pay-way sheet, and after settle()
                // its "支付宝" button is pressed.
                selectRow(screen, QStringLiteral("202"));
                settle();
                tapDialogButton(QStringLiteral("支付宝"));
            },
            rechargeSettled, 20000 },
        // Paid in the pay app, never confirmed by the service: not shown as
        // paid, and the balance as it was.
        { "recharge-waiting",
            [this, selectRow, balance] {
                auto *screen = walletTop<LQRechargeViewController>();
                if (!screen)
                    return;
                LQDialogView::dismissDialog();
                *balance = screen->diamondLabel()->text();
                setPayOutcome(QStringLiteral("unconfirmed"), [this, selectRow] {
                    selectRow(walletTop<LQRechargeViewController>(), QStringLiteral("202"));
                    settle();
                    tapDialogButton(QStringLiteral("支付宝"));
                });
            },
            [balance] {
                // An unchanged balance is true from the start, so it is the toast's text that
                // shows the payment has run its course.
                auto *screen = walletTop<LQRechargeViewController>();
                return screen && screen->diamondLabel()->text() == *balance
                    && walletToast() == LQRechargeManager::kUnconfirmedText;
            },
            20000 },
        // The store's sheet cancelled: the failure alert.
        { "recharge-failed",
            [this, selectRow] {
                // Sets the outcome back from "unconfirmed" for later payments. Nothing is passed
                // to run afterwards, so the step goes on without waiting for the answer.
                setPayOutcome(QStringLiteral("pay"), {});
                LQDialogView::dismissDialog();
                auto *screen = walletTop<LQRechargeViewController>();
                if (!screen)
                    return;
                screen->segView()->btnclick(0);
                settle();
                selectRow(screen, QStringLiteral("302"));
                // Two alerts follow each other in this step. The action itself waits up to 15000
                // ms for the purchase sheet and cancels it with button 0; the step's check then
                // looks for the failure alert, which it tells apart by its message.
                waitFor([this] { return shownAlert() != nullptr; }, 15000);
                if (ui::AlertView *sheet = shownAlert())
                    sheet->dismissWithClickedButtonIndex(0);
            },
            [this] {
                ui::AlertView *alert = shownAlert();
                return alert && alert->message() == QStringLiteral("充值失败");
            },
            15000 },
        { "exchange",
            [this, tapRow] {
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
                // One screen back, from recharge to the wallet, whose row 2 opens the exchange.
                // The settle() after it matters: walletTop gives null while the pop is still
                // moving, and the row would not be tapped.
                if (ui::NavigationController *nav = walletNavigation())
                    nav->popViewController(false);
                settle();
                if (auto *wallet = walletTop<LQOrangeDiamondViewController>())
                    tapRow(wallet->tableView(), 2);
            },
            [] {
                auto *screen = walletTop<LQExchangeDiamondViewController>();
                return screen && !screen->bondLabel()->text().isEmpty();
            } },
        // The smallest offer is more than the user's coupons.
        { "exchange-short",
            [this] {
                // The offer is confirmed in code, and the alert it raises is answered with button
                // 1. The check wants the alert that follows, so it compares the message and not
                // merely that one is up.
                if (auto *screen = walletTop<LQExchangeDiamondViewController>())
                    screen->confirmOffer(0);
                settle();
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(1);
            },
            [this] {
                ui::AlertView *alert = shownAlert();
                return alert && alert->message() == QStringLiteral("耀券不足, 无法兑换橙钻。");
            } },
        { "proceeds",
            [this, openFromDrawer] {
                // Only the alert has to be closed here; openFromDrawer leaves the exchange screen
                // by itself.
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
                openFromDrawer(QStringLiteral("我的收益"));
            },
            [this] {
                auto *proceeds = walletTop<LQProceedsViewController>();
                return drawerFraction(0) && proceeds && !proceeds->moneyLabel()->text().isEmpty();
            } },
        { "proceeds-withdraw",
            [] {
                if (auto *proceeds = walletTop<LQProceedsViewController>())
                    proceeds->onDrawCashButtonClickAction();
            },
            [this] {
                ui::AlertView *alert = shownAlert();
                // This alert is recognised by its title, where the earlier checks go by the
                // message.
                return alert && alert->title() == QStringLiteral("耀耀公众号提现");
            } },
        { "wallet-back",
            [this] {
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
                if (ui::NavigationController *nav = walletNavigation())
                    nav->popToRootViewController(false);
            },
            [this] {
                ui::NavigationController *nav = walletNavigation();
                // One controller left on the stack means the root alone, so the walk ends with no
                // wallet screen and no alert over it.
                return !shownAlert() && nav && nav->viewControllers().size() == 1;
            } },
    };
}
