// The messages tab's root: the pager, its appearance cycle and the drop menu.
#include "LQTarvoViewController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "ImageView.h"
#include "LQGiftViewController.h"
#include "LQOfficialViewController.h"
#include "LQRouter.h"
#include "LQTitleView.h"
#include "LQYaoGroupTableView.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "SearchBar.h"
#include "Settings.h"
#include "TextField.h"
#include "ViewController.h"
#include "Window.h"
#include "YaoXinTestSupport.h"

namespace
{

// Hosts the messages tab in a navigation controller inside a window and works it by title taps,
// touches, pushes and pops. Rows are made with helpers from the base fixture, and the tests then
// compare the pager's offset, the list's data and the top controller. Screens reached through
// LQRouter are replaced by handlers that record the call; the router is shared, so the tests that
// set handlers reset it at their end.
class LQTarvoViewControllerTest : public YaoXinRowsTest
{
protected:
    void SetUp() override
    {
        YaoXinRowsTest::SetUp();
        // The window is made key before the tab exists, because the drop menu is later expected on
        // the key window and is compared with this one.
        window->makeKeyAndVisible();
        tab = std::make_shared<LQTarvoViewController>();
        nav = std::make_shared<ui::NavigationController>(tab);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(0);
    }
    void swipeLeft()
    {
        // The finger goes from x 330 to 30 in ten moves of 30. That is 300 of a 375-wide page, far
        // enough to show in the offset if the pager followed drags.
        window->touchDown(1, { 330, 300 });
        for (int x = 300; x >= 30; x -= 30) {
            advance(16);
            window->touchMove(1, { qreal(x), 300 });
        }
        window->touchUp(1, { 30, 300 });
        advance(600);
    }
    void tapTitle(int index)
    {
        tab->titleView()->buttons().at(index)->sendActionsForControlEvents(
            ui::Control::TouchUpInside);
        // The wait is derived from the tab's own scroll time, with 100 ms on top, so the offset is
        // read after the page has come to rest.
        advance(LQTarvoViewController::kPageScrollSec * 1000 + 100);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQTarvoViewController> tab;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(LQTarvoViewControllerTest, OnlyTheTitleSwitchChangesThePage)
{
    ASSERT_TRUE(tab->scrView());
    // The height comes to 554, what is left of 667 after taking off 49 and 64.
    EXPECT_EQ(tab->scrView()->frame(), QRectF(0, 0, 375, 667 - 49 - 64));
    ASSERT_TRUE(tab->yaoGroupTableView());
    EXPECT_EQ(tab->yaoGroupTableView()->frame().x(), 2 * 375)
        << "the group list sits past the two pages";
    EXPECT_EQ(tab->yaoGroupTableView()->numberOfRowsInSection(0), LQYaoGroupTableView::kRowCount);
    swipeLeft();
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(0, 0));
    tapTitle(1);
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(375, 0));
    tapTitle(0);
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(0, 0));
}

TEST_F(LQTarvoViewControllerTest, ThePageSurvivesLeavingAndTheListReloadsOnReturn)
{
    EXPECT_FALSE(tab->isPushedToOtherVC());
    tapTitle(1);
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    advance(600);
    EXPECT_TRUE(tab->isPushedToOtherVC());
    chat("20070", 2);
    // Taken after the chat is added and before the pop, so the last check counts only what the
    // return itself posts.
    const int posted = int(totals.size());
    nav->popViewController(false);
    advance(600);
    EXPECT_FALSE(tab->isPushedToOtherVC());
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(tab->yaoxinTableView()->dataArray().size(), 1) << "reloaded while it came back";
    EXPECT_GT(totals.size(), posted);
}

TEST_F(LQTarvoViewControllerTest, RowsOpenTheirScreens)
{
    // Nothing answers on this loopback address: the gift screen's request fails there.
    platform::Settings::shared().set("api-base", "http://127.0.0.1:9/");
    QStringList chats;
    LQRouter::shared().chat
        = [&chats](const QString &uid, const QString &name) { chats << uid + ":" + name; };
    chat("20080", 0, { { "nickname", "阿猫" } });
    row("GiftAward");
    row("OfficialMessage");
    // The rows were added after the tab had been laid out. The list is told to refresh and is then
    // laid out, so the row rectangles used by the taps are current.
    LQNotificationCenter::sendNotificationWithName("YaoXinRefresh");
    LQYaoXinTableView &list = *tab->yaoxinTableView();
    list.layoutIfNeeded();
    auto tapRow = [&](int row) {
        const QRectF rect = list.rectForRowAtIndexPath({ 0, row });
        // The row's rectangle is in the list's coordinates, while a tap is given in the window's.
        window->tap(list.convertPointTo(rect.center(), window.get()));
        advance(600);
    };
    ASSERT_EQ(list.dataArray().size(), 3);
    // The order shown is not the order of adding: the official row comes first, the gift row
    // second and the chat, added first, last.
    tapRow(0);
    auto *official = dynamic_cast<LQOfficialViewController *>(nav->topViewController());
    ASSERT_NE(official, nullptr);
    EXPECT_EQ(official->msgType(), 0u);
    nav->popViewController(false);
    advance(600);
    // The chat goes to the router's handler and pushes nothing here, so no pop is needed before
    // the next tap.
    tapRow(2);
    EXPECT_EQ(chats, QStringList { "20080:阿猫" });
    tapRow(1);
    EXPECT_NE(dynamic_cast<LQGiftViewController *>(nav->topViewController()), nullptr);
    EXPECT_FALSE(list.indexPathForSelectedRow()) << "a tap leaves no row selected";
    // The chat handler refers to the local list of chats, so it has to be removed before that list
    // goes out of scope.
    LQRouter::reset();
}

TEST_F(LQTarvoViewControllerTest, TheDropMenuIsBuiltOnTheKeyWindowWhenAskedFor)
{
    EXPECT_EQ(tab->bgView(), nullptr) << "nothing builds it on its own";
    // This getter builds on first use: the menu, the black view and both buttons come from this
    // one call, and a later call returns the same menu.
    ui::ImageView &menu = tab->downMenuImageview();
    EXPECT_EQ(menu.superview(), window.get());
    ASSERT_TRUE(tab->bgView());
    EXPECT_EQ(tab->bgView()->superview(), window.get());
    EXPECT_TRUE(tab->bgView()->isHidden());
    // The menu starts with its full width and no height; hiding it brings the height back to 0.
    EXPECT_EQ(menu.frame().size(), QSizeF(94.95, 0));
    ASSERT_TRUE(tab->buildGroupBtn() && tab->addFriendBtn());
    EXPECT_EQ(tab->buildGroupBtn()->title(), "新建群");
    EXPECT_EQ(tab->addFriendBtn()->title(), "添加好友");
    EXPECT_EQ(tab->addFriendBtn()->frame().y(), tab->buildGroupBtn()->frame().bottom());
    EXPECT_EQ(&tab->downMenuImageview(), &menu) << "made once";

    // Shown by hand, then hidden as a tap on the black view does.
    tab->bgView()->setHidden(false);
    tab->bgView()->setAlpha(0.3);
    menu.setFrame({ 200, 64, 94.95, 94 });
    // The point is outside the menu, which covers x 200 to 294.95 and y 64 to 158, so the view hit
    // there must be the black one.
    ASSERT_EQ(window->hitTest({ 20, 500 }, nullptr), tab->bgView());
    EXPECT_EQ(tab->bgView()->gestureRecognizers().size(), 1u);
    // Called directly instead of through a tap; the recognizer count above only shows that the
    // black view has one attached. The wait then outlasts the hiding animation by 500 ms.
    tab->hideMenu();
    advance(LQTarvoViewController::kMenuHideSec * 1000 + 500);
    EXPECT_TRUE(tab->bgView()->isHidden());
    EXPECT_EQ(menu.frame().height(), 0);
}

} // namespace

namespace
{

TEST_F(LQTarvoViewControllerTest, TheRightButtonAndTheMenuItemOpenTheOnlineSearch)
{
    int searches = 0;
    LQRouter::shared().onlineSearch = [&searches](std::function<void()> hot) {
        EXPECT_FALSE(hot) << "only the rooms home asks for the hot list";
        ++searches;
    };
    const auto items = tab->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    auto *button = dynamic_cast<ui::Button *>(items.at(0)->customView());
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // Called for its effect: the menu has to be built before addFriendBtn can be used.
    tab->downMenuImageview();
    tab->addFriendBtn()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // One search comes from the bar button and one from the menu item, and each passes an empty
    // callback.
    EXPECT_EQ(searches, 2);
    LQRouter::reset();
}

// What a tap reaches at a point of the window.
bool reaches(ui::Window &window, const QPointF &point, const ui::View &target)
{
    // A hit test returns the innermost view, such as a field inside the search bar, so the walk
    // goes up through the parents until it meets the target. If nothing is hit, the loop doesn't
    // run and the answer is false.
    for (const ui::View *v = window.hitTest(point, nullptr); v; v = v->superview())
        if (v == &target)
            return true;
    return false;
}

TEST_F(LQTarvoViewControllerTest, TheSearchBarOpensTheLocalSearchAndTheThirdTitleTheGroups)
{
    int searches = 0;
    LQRouter::shared().localSearch = [this, &searches](ui::NavigationController &to) {
        // Compares addresses: the handler must be given the very controller that holds the tab.
        EXPECT_EQ(&to, nav.get());
        ++searches;
    };
    advance(600); // the tab's first layout has settled
    LQYaoXinTableView &list = *tab->yaoxinTableView();
    const ui::SearchBar &bar = list.searchBar();
    const QPointF barCentre = bar.convertPointTo(bar.bounds().center(), window.get());
    // Confirms the point first, so a missing search can't be put down to a tap that landed
    // elsewhere.
    ASSERT_TRUE(reaches(*window, barCentre, bar)) << "the bar sits on the tab's first page";
    window->tap(barCentre);
    advance(600);
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(bar.searchField().isFirstResponder()) << "the search screen takes the typing";

    const ui::View &groups = *tab->yaoGroupTableView();
    // Worked out once, before the pages move. The same window point is off the group list at
    // offset 0 and on it at offset 750.
    const QPointF pageCentre
        = tab->scrView()->convertPointTo(tab->scrView()->bounds().center(), window.get());
    EXPECT_FALSE(reaches(*window, pageCentre, groups));
    tapTitle(2);
    EXPECT_EQ(tab->scrView()->contentOffset(), QPointF(2 * 375, 0));
    EXPECT_TRUE(reaches(*window, pageCentre, groups)) << "the group list in view";
    LQRouter::reset();
}

} // namespace
