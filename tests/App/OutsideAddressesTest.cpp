// Addresses of other programs (the app store page of "评分", WeChat of
// "打开微信"): the desktop's browser takes a web address; an address that no
// program here takes says so in a toast.
#include "AppScreenTestSupport.h"
#include "Button.h"
#include "LQBaseSettingTableViewController.h"
#include "LQCustomSettingCell.h"
#include "LQLeftSliderMainViewController.h"
#include "LQPaymentScreens.h"
#include "LQSettingViewController.h"
#include "LQToastBoxView.h"
#include "NavigationController.h"
#include "Settings.h"
#include "TableView.h"

namespace
{

class OutsideAddressesTest : public apptest::RoutedAppTest
{
protected:
    // The settings screen from the drawer, as a person opens it.
    LQSettingViewController *openSettings()
    {
        helper().leftSliderController()->openDrawer(false);
        settle();
        tapView(*helper().leftSliderVC()->settingButton());
        settle();
        return dynamic_cast<LQSettingViewController *>(helper().navVevOzev()->topViewController());
    }
    void tapSettingRow(LQBaseSettingTableViewController &screen, const QString &title)
    {
        ui::TableView &table = *screen.tableView();
        const auto &groups = screen.allGroups();
        for (int s = 0; s < int(groups.size()); ++s) {
            for (int r = 0; r < int(groups[s]->items.size()); ++r) {
                if (groups[s]->items[r]->title != title)
                    continue;
                table.scrollToRowAtIndexPath({ s, r }, ui::TableView::ScrollPosition::None, false);
                settle();
                tapView(*table.cellForRowAtIndexPath({ s, r }));
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no row " << title.toStdString();
    }
    static QString toast()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
};

TEST_F(OutsideAddressesTest, AWebAddressOpensInTheBrowserAndOneNoProgramTakesSaysSo)
{
    const QUrl store(platform::Settings::shared().value("app-store-url"));
    ASSERT_EQ(store.scheme(), "https");
    struct Case {
        const char *name;
        bool browserTakesIt; // a desktop with a browser that answers
        std::function<void()> tap;
        QList<QUrl> toBrowser;
        QString toast;
    };
    const auto rate = [this] {
        LQSettingViewController *settings = openSettings();
        ASSERT_TRUE(settings);
        tapSettingRow(*settings, QStringLiteral("评分"));
    };
    const Case cases[] = {
        { "评分", true, rate, { store }, {} },
        { "评分 without a browser", false, rate, { store }, AppDelegate::kNoProgramForUrl },
        { "打开微信", true, [] { LQPaymentScreens::openWechat(); }, {},
            AppDelegate::kNoProgramForUrl },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LQDialogView::dismissDialog();
        QList<QUrl> browser;
        ui::Application::shared().setDesktopOpener([&](const QUrl &url) {
            browser << url;
            return c.browserTakesIt;
        });
        c.tap();
        EXPECT_EQ(browser, c.toBrowser);
        EXPECT_EQ(toast(), c.toast);
        helper().navVevOzev()->popToRootViewController(false);
        settle();
    }
}

} // namespace
