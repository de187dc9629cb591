// The tour's walk through the rooms tab.
#include "Button.h"
#include "LQBannerView.h"
#include "LQMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQSegmentControlView.h"
#include "LQTabBarViewController.h"
#include "LQTestViewController.h"
#include "LQTour.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "LQVevOzevTestTableViewController.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "ScrollView.h"

#include <memory>

namespace {

// 600 ms more than the 2000 ms after which the test screen adds its fifth item. The step that uses
// it adds another 2000, so it may take 4600 ms in all.
constexpr int kSegmentAppendWaitMs = 2600;

LQVevOzevHomeViewController *roomsHome()
{
    // The rooms home is a child of the tab's root controller, so it is searched for by type. Null
    // until both exist, and the checks below treat that as not ready.
    const auto &root = LQMainViewControllerHelper::defaultHelper().vevOzevVC();
    if (!root)
        return nullptr;
    for (const auto &child : root->childViewControllers()) {
        if (auto *home = dynamic_cast<LQVevOzevHomeViewController *>(child.get()))
            return home;
    }
    return nullptr;
}

ui::NavigationController *roomsNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navVevOzev().get();
}

// Shows the seam between the followed list's last live card and its first row.
void scrollToFirstRow(LQVevOzevHomeTableView &table)
{
    // Adds up the heights of the live cards to find where the first plain row starts, then stops
    // half a card earlier. With two live cards of 300 the seam is at 600 and the offset 450, so it
    // lies 150 below the table's top edge. The offset is kept from going below 0.
    const int live = table.source().list().liveCount();
    qreal top = 0;
    for (int row = 0; row < live; ++row)
        top += table.heightOfRow(row);
    table.setContentOffset({0, std::max<qreal>(0, top - table.heightOfRow(0) / 2)});
}

} // namespace

std::vector<LQTour::Step> LQTour::roomsSteps()
{
    auto segment = [this](int index) {
        if (auto *home = roomsHome())
            tapView(home->segView().itemBtns().at(size_t(index)).get());
    };
    // Builds a check from a pointer to one of the home's accessors, so the latest and nearby lists
    // share the same test: the home exists and its list has rooms.
    auto listed = [](auto member) {
        return [member] {
            auto *home = roomsHome();
            return home && !(home->*member)().source().list().rooms().isEmpty();
        };
    };
    // Shared by the action and the check of the enter-live step. Both run after this function has
    // returned, so they hold it through a shared pointer and not by reference.
    auto entered = std::make_shared<QString>();
    return {
        {"rooms-hot", [segment] { segment(LQVevOzevHomeViewController::Hot); },
         [] {
             auto *home = roomsHome();
             return home && !home->hotTableView().source().list().rooms().isEmpty()
                    && home->hotTableView().tableHeaderView();
         }},
        {"rooms-latest", [segment] { segment(LQVevOzevHomeViewController::Latest); },
         listed(&LQVevOzevHomeViewController::lastedCollectionView)},
        {"rooms-nearby", [segment] { segment(LQVevOzevHomeViewController::Nearby); },
         listed(&LQVevOzevHomeViewController::nearbyCollectionView)},
        {"rooms-followed",
         [segment] {
             segment(LQVevOzevHomeViewController::Followed);
         },
         [] {
             auto *home = roomsHome();
             // Without a live card there is no seam to show, so the step keeps waiting. The scroll
             // is done inside the check because it needs the loaded list.
             if (!home || home->focuseTableView().source().list().liveCount() == 0)
                 return false;
             scrollToFirstRow(home->focuseTableView());
             return true;
         }},
        // The live room opens through the router; once the hot list is in place
        // its first card is tapped, and the step waits until the route was asked.
        {"rooms-enter-live",
         [segment, entered] {
             // The handler already set is kept and called from the new one, so the room still
             // opens while its id and stream address are noted. This comes before the segment tap,
             // so it is in place when the card is tapped.
             auto previous = LQRouter::shared().liveRoom;
             // The space between the two parts means the string is not empty once the route was
             // asked, even if both parts are.
             LQRouter::shared().liveRoom = [entered, previous](const LQLiveRoomEntry &room) {
                 *entered = room.roomId + QLatin1Char(' ') + room.liveStreamUrl;
                 if (previous)
                     previous(room);
             };
             segment(LQVevOzevHomeViewController::Hot);
         },
         [this, entered, tapped = std::make_shared<bool>(false)] {
             auto *home = roomsHome();
             // The tap waits until the pages rest at x 0, where the hot list is, and the list has
             // rooms. After the one tap, later checks only look at whether the route was asked.
             if (*tapped || !home || home->homePageScrollView().contentOffset().x() != 0
                 || home->hotTableView().source().list().rooms().isEmpty())
                 return !entered->isEmpty();
             auto &table = home->hotTableView();
             // The table is scrolled to the top and laid out at once, so that the cell for the
             // first card exists and is in place when it is fetched for the tap.
             table.setContentOffset({0, 0});
             table.layoutIfNeeded();
             tapView(table.cellForRowAtIndexPath({0, 0}).get());
             *tapped = true;
             return !entered->isEmpty();
         }},
        {"rooms-test-table",
         [] {
             if (auto *nav = roomsNavigation()) {
                 // A screen presented over the stack, as a live room may be, is dismissed before
                 // the stack under it is changed.
                 if (nav->presentedViewController())
                     nav->dismissViewController(false);
                 nav->popToRootViewController(false);
                 nav->pushViewController(std::make_shared<LQVevOzevTestTableViewController>(), false);
             }
         },
         [this] {
             auto *screen = dynamic_cast<LQVevOzevTestTableViewController *>(topScreen());
             return screen && !screen->dataSource().isEmpty();
         }},
        {"rooms-test-segment",
         [] {
             if (auto *nav = roomsNavigation()) {
                 // Popping first takes the test table off, so the segment screen is pushed
                 // straight onto the root.
                 nav->popToRootViewController(false);
                 nav->pushViewController(std::make_shared<LQTestViewController>(), false);
             }
         },
         [this] {
             auto *screen = dynamic_cast<LQTestViewController *>(topScreen());
             // Four items are there from the start, so five proves that the timer has fired.
             return screen && screen->segmentView().items().size() == 5;
         },
         kSegmentAppendWaitMs + 2000},
        {"rooms-back",
         [] {
             if (auto *nav = roomsNavigation())
                 nav->popToRootViewController(false);
         },
         [this] { return tabShown(LQTabBarViewController::TabVevOzev) && roomsHome(); }},
    };
}
