/*
 * Opens the drawer menu in the main interface and checks its rows, its header and where its items
 * lead. openMenu sets the review switch, builds the controllers and opens the drawer; a test then
 * picks the current tab, triggers an item and looks at that tab's stack and at how much of the
 * drawer is still visible. Pages that get pushed must close the drawer, while copying the number
 * leaves it open.
 */
#include "AppScreenTestSupport.h"
#include "Button.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "LQLeftFunctionTableHeaderView.h"
#include "LQLeftMenuCell.h"
#include "LQLeftSliderMainViewController.h"
#include "LQNameLevelView.h"
#include "LQSettingViewController.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "TableView.h"
#include "TableViewCell.h"

namespace
{

class LQLeftSliderMenuTest : public apptest::AppScreenTest
{
protected:
    LQLeftSliderMainViewController &openMenu(bool review)
    {
        // Written before the controllers are built, because the menu's items depend on this
        // switch.
        LQUserDefaultsStore::addUserDefaultsWithKey("AppStoreReviewStatus", review);
        auto &helper = LQMainViewControllerHelper::defaultHelper();
        helper.createMainViewController();
        helper.leftSliderController()->openDrawer(false);
        settle();
        // The helper owns the menu; the reference must not be used after
        // dismissMainViewController().
        return *helper.leftSliderVC();
    }
    static QStringList titles(LQLeftSliderMainViewController &menu)
    {
        QStringList list;
        for (const auto &item : menu.items())
            list << item->title;
        return list;
    }
};

} // namespace

TEST_F(LQLeftSliderMenuTest, ReviewModeListsThreeItemsOtherwiseEight)
{
    EXPECT_EQ(titles(openMenu(true)), QStringList({ "我的任务", "我的耀号", "我的客服" }));
    // The first menu goes before openMenu runs again, so that the second is built with the switch
    // off.
    LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
    LQLeftSliderMainViewController &menu = openMenu(false);
    EXPECT_EQ(titles(menu),
        QStringList({ "我的橙钻", "我的收益", "我的任务", "我的耀号", "我的客服", "耀耀商城",
            "耀耀帮助", "我的游戏" }));
    EXPECT_EQ(menu.tableView()->numberOfRowsInSection(0), 8);
    EXPECT_DOUBLE_EQ(menu.rechargeButton()->frame().x(), 165);
    EXPECT_DOUBLE_EQ(menu.tableView()->frame().width(), 250);
    auto cell = std::dynamic_pointer_cast<LQLeftMenuCell>(
        menu.tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell) << "the menu's own row look";
    // Frames are set by layout, so the row is laid out before they are read. The icon runs from 24
    // to 46 and the title starts at 60, which leaves a gap of 14.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), QRectF(24, 14, 22, 22));
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().x(), 60);
    EXPECT_EQ(cell->titleLabel()->text(), "我的橙钻");
}

TEST_F(LQLeftSliderMenuTest, TheSettingsButtonPushesTheSettingsScreenAndClosesTheDrawer)
{
    LQLeftSliderMainViewController &menu = openMenu(false);
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    // Chosen before the tap, because the screen is pushed on the tab that is current at that
    // moment, and the check below looks at this one.
    helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
    tapView(*menu.settingButton());
    settle();
    auto *settings
        = dynamic_cast<LQSettingViewController *>(helper.navVevOzev()->topViewController());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title(), "设置");
    EXPECT_TRUE(settings->hidesBottomBarWhenPushed());
    // The fraction runs from 0.0, the drawer shut, to 1.0, fully open.
    EXPECT_DOUBLE_EQ(helper.leftSliderController()->visibleFraction(), 0.0);
}

TEST_F(LQLeftSliderMenuTest, TheServiceItemOpensTheServiceChat)
{
    // Empties the shared services, so the chat opens with no service set to answer it; the reset()
    // at the end puts them back.
    LQSingleChatScreenServices::shared() = {};
    LQLeftSliderMainViewController &menu = openMenu(false);
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
    // Finds the item by its title, so its place in the list does not matter, and calls its handler
    // directly instead of tapping a row.
    for (const auto &item : menu.items())
        if (item->title == "我的客服")
            item->itemClick(*item);
    settle();
    auto *chat
        = dynamic_cast<LQSingleChatViewController *>(helper.navVevOzev()->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->uid, "1000");
    EXPECT_TRUE(chat->isServiceAccount);
    EXPECT_EQ(chat->title(), "我的客服");
    EXPECT_DOUBLE_EQ(helper.leftSliderController()->visibleFraction(), 0.0);
    LQSingleChatScreenServices::reset();
}

TEST_F(LQLeftSliderMenuTest, HeaderShowsTheUserAndTheNumberItemCopiesIt)
{
    // Review mode matters for the row used further down: in the short list row 1 is the number
    // item, in the full list it would be "我的收益".
    LQLeftSliderMainViewController &menu = openMenu(true);
    LQLeftFunctionTableHeaderView &header = *menu.headerView();
    // The clock stands still unless it is driven, so the condition itself moves it on by 10 ms at
    // each try.
    EXPECT_TRUE(lqtest::waitUntil([&] {
        advance(10);
        return header.nameView()->nameLabel()->text() == "小明";
    })) << "drawn once the level table answers, here with a failure";
    EXPECT_EQ(header.lqNumberLabel()->text(), "耀号: 10001");
    EXPECT_EQ(header.dimondBtn()->currentTitle(), "500");
    EXPECT_EQ(header.goldBtn()->currentTitle(), "2000");

    // Changes the shared model in place; the notification is what makes the header read it again.
    // The title is checked with no settle() between, so the header must update during the call.
    LQCacheDataShare::shareStore()->userDetailInfo()->diamond = "480";
    LQNotificationCenter::sendNotificationWithName("UserInfosUpdate");
    EXPECT_EQ(header.dimondBtn()->currentTitle(), "480");

    auto cell = menu.tableView()->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(cell);
    tapView(*cell);
    // Seven steps of 16, 112 ms in all, after which the dialog must still be up.
    settle(100);
    EXPECT_EQ(ui::Pasteboard::general().string(), "10001");
    ASSERT_TRUE(LQDialogView::shareDialog()->mDialogView());
    EXPECT_DOUBLE_EQ(
        LQMainViewControllerHelper::defaultHelper().leftSliderController()->visibleFraction(), 1.0)
        << "copying the number leaves the drawer open";
}

TEST_F(LQLeftSliderMenuTest, AWebItemOpensOnTheCurrentTabWithoutTheTabBarAndClosesTheDrawer)
{
    LQLeftSliderMainViewController &menu = openMenu(false);
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabZone);
    // Row 5, counted from zero, is "耀耀商城" in the full list that openMenu(false) gives.
    auto cell = menu.tableView()->cellForRowAtIndexPath({ 0, 5 });
    ASSERT_TRUE(cell);
    tapView(*cell);
    settle();
    auto *page = dynamic_cast<LQWebViewController *>(helper.navZone()->topViewController());
    ASSERT_TRUE(page);
    // Compares just the end of the address, so the test does not depend on which server base is
    // set.
    EXPECT_TRUE(page->webUrlString().endsWith("/share/store.html"))
        << page->webUrlString().toStdString();
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    // The other tab still holds its root page alone, so the push went to the current tab and
    // nowhere else.
    EXPECT_EQ(helper.navVevOzev()->viewControllers().size(), 1u);
    EXPECT_DOUBLE_EQ(helper.leftSliderController()->visibleFraction(), 0.0);
}
