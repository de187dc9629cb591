// The tour's walk through the friends page: the header and two groups open,
// a friend's group chooser, the applications, and the blacklist reached
// through the router as the settings entry reaches it; then back to rooms.
#include "Button.h"
#include "LQBlackListViewController.h"
#include "LQFriendsApplyViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQRouter.h"
#include "LQTabBarViewController.h"
#include "LQTarvoViewController.h"
#include "LQTitleView.h"
#include "LQTour.h"
#include "LQYaoYouTableHeaderView.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "Window.h"
#include "YaoYouGroupTableView.h"
#include "YaoYouSetSectionHeaderView.h"
#include "YaoYouTableViewCell.h"

namespace
{

constexpr int kGroupsWaitMs = 15000;
constexpr int kFriendsPage = 1;
// Section numbers of the groups to open. Section 1 must be among them, because the chooser step
// works on its first row.
constexpr int kOpenGroups[] = { 0, 1 };

LQTarvoViewController *messagesTab()
{
    return dynamic_cast<LQTarvoViewController *>(
        LQMainViewControllerHelper::defaultHelper().yaoXinVC().get());
}

// Null while the messages tab or its friends page is missing, or is of another kind; callers test
// for it on each poll.
YaoYouGroupTableView *friendsPage()
{
    LQTarvoViewController *tab = messagesTab();
    return tab ? dynamic_cast<YaoYouGroupTableView *>(tab->friendsPage()) : nullptr;
}

ui::NavigationController *messagesNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navYaoXin().get();
}

// Looks at the messages tab's own navigation, whichever tab is selected, and gives null unless the
// top screen is of the kind asked for.
template <class Screen> Screen *friendsTop()
{
    ui::NavigationController *nav = messagesNavigation();
    return nav ? dynamic_cast<Screen *>(nav->topViewController()) : nullptr;
}

// The title switch's button, as a tap on it acts.
void showPage(int index)
{
    LQTarvoViewController *tab = messagesTab();
    LQTitleView *title = tab ? tab->titleView() : nullptr;
    // A missing tab or title, or an index past the last button, makes this do nothing; the step's
    // check then shows whether the page came up.
    if (title && index < qsizetype(title->buttons().size()))
        title->buttons()[size_t(index)]->sendActionsForControlEvents(ui::Control::TouchUpInside);
}

} // namespace

std::vector<LQTour::Step> LQTour::friendsSteps()
{
    return {
        { "friends-page",
            [this] {
                tapTab(LQTabBarViewController::TabYaoXin);
                showPage(kFriendsPage);
            },
            [] {
                YaoYouGroupTableView *page = friendsPage();
                if (!page || page->setArray().isEmpty())
                    return false;
                // The groups are opened from the check, as their headers can be asked for only
                // after the list has come in. Only a header that is still closed gets the tap, so
                // repeated polls don't tap an open group again.
                for (int section : kOpenGroups) {
                    if (!page->sectionHeader(section).isStrentch())
                        page->sectionHeader(section).coverButton()->sendActionsForControlEvents(
                            ui::Control::TouchUpInside);
                }
                // Waits for rows in section 1, since the next step takes the cell at section 1,
                // row 0.
                return !page->sectionList(1).isEmpty();
            },
            kGroupsWaitMs },
        { "friend-group-chooser",
            [] {
                YaoYouGroupTableView *page = friendsPage();
                if (!page)
                    return;
                // The group has only just opened, so the page is laid out before its first row is
                // asked for a cell.
                page->layoutIfNeeded();
                auto cell = std::dynamic_pointer_cast<YaoYouTableViewCell>(
                    page->cellForRowAtIndexPath({ 1, 0 }));
                // Calls the cell's own button handler instead of sending a touch. Without a cell
                // or a handler nothing happens, and the check goes on waiting for a selected row.
                if (cell && cell->buttonClickBlock)
                    cell->buttonClickBlock(*cell, 0);
            },
            [] {
                YaoYouGroupTableView *page = friendsPage();
                return page && page->selectIndexPath().has_value();
            } },
        { "friend-applications",
            [] {
                if (YaoYouGroupTableView *page = friendsPage()) {
                    // Drops the selection left by the chooser step before leaving the page. The
                    // strip's entry 2 is the one expected to bring up the applications.
                    page->removeSelectData();
                    page->headerStrip().entry(2)->sendActionsForControlEvents(
                        ui::Control::TouchUpInside);
                }
            },
            [] {
                auto *screen = friendsTop<LQFriendsApplyViewController>();
                return screen && screen->dataArray().size() >= 2;
            } },
        { "blacklist",
            [] {
                // Takes the applications screen off first, so the blacklist opens over the tab's
                // root.
                if (ui::NavigationController *nav = messagesNavigation())
                    nav->popToRootViewController(false);
                LQRouter::openBlacklist();
            },
            [] {
                auto *screen = friendsTop<LQBlackListViewController>();
                return screen && !screen->dataSourceArray().isEmpty();
            } },
        { "friends-back",
            [this] {
                if (ui::NavigationController *nav = messagesNavigation())
                    nav->popToRootViewController(false);
                // The title goes back to its first page before the tab changes, so the messages
                // tab isn't left on the friends page for later steps.
                showPage(0);
                tapTab(LQTabBarViewController::TabVevOzev);
            },
            [this] { return tabShown(LQTabBarViewController::TabVevOzev); } },
    };
}
