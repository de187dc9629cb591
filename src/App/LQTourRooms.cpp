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

constexpr qint64 kBarShotMs = 2500;
constexpr qint64 kBannerShotMs = 3250;
constexpr int kSegmentAppendWaitMs = 2600;

LQVevOzevHomeViewController *roomsHome()
{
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
    auto listed = [](auto member) {
        return [member] {
            auto *home = roomsHome();
            return home && !(home->*member)().source().list().rooms().isEmpty();
        };
    };
    // The live room is not built yet: the tour records what the route was asked.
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
             if (!home || home->focuseTableView().source().list().liveCount() == 0)
                 return false;
             scrollToFirstRow(home->focuseTableView());
             return true;
         }},
        // The hand clock from here to the entered room: the strip and the banner at exact moments.
        {"rooms-bar-2.5s",
         [segment] {
             segment(LQVevOzevHomeViewController::Hot);
             auto &loop = platform::RunLoop::main();
             loop.useManualClock(platform::RunLoop::main().epochMs());
             if (auto *home = roomsHome()) {
                 home->hotTableView().setContentOffset({0, 0});
                 home->rebuildBanner();
                 LQNotificationCenter::sendNotificationWithName(
                     QStringLiteral("CYCLEBROADCAST"),
                     QVariantMap{{"broadcast",
                                  QVariantMap{{"content", QStringLiteral("恭喜小鹿的包房人气突破三千，快来围观一起嗨吧！")},
                                              {"priority", 0},
                                              {"tips", QVariantMap{{"mark", QVariantList{"2-3"}},
                                                                   {"color", QVariantList{"#f9c20a"}}}}}}});
             }
             loop.advance(kBarShotMs);
         },
         [] { return roomsHome() && roomsHome()->slideBroadcast().isScrolling(); }},
        {"rooms-banner-3.25s", [] { platform::RunLoop::main().advance(kBannerShotMs - kBarShotMs); },
         [] { return roomsHome() && roomsHome()->banner(); }},
        {"rooms-enter-live",
         [this, entered] {
             // The hand clock dropped the screen's timers; the fetch timer starts again here,
             // the refresh timer when the screen comes back into sight.
             platform::RunLoop::main().useSystemClock();
             if (auto *home = roomsHome())
                 home->cycleSchedule().start();
             auto previous = LQRouter::shared().liveRoom;
             LQRouter::shared().liveRoom = [entered, previous](const LQLiveRoomEntry &room) {
                 *entered = room.roomId + QLatin1Char(' ') + room.liveStreamUrl;
                 if (previous)
                     previous(room);
             };
             if (auto *home = roomsHome()) {
                 auto &table = home->hotTableView();
                 tapView(table.cellForRowAtIndexPath({0, 0}).get());
             }
         },
         [entered] { return !entered->isEmpty(); }},
        {"rooms-test-table",
         [] {
             if (auto *nav = roomsNavigation())
                 nav->pushViewController(std::make_shared<LQVevOzevTestTableViewController>(), false);
         },
         [this] {
             auto *screen = dynamic_cast<LQVevOzevTestTableViewController *>(topScreen());
             return screen && !screen->dataSource().isEmpty();
         }},
        {"rooms-test-segment",
         [] {
             if (auto *nav = roomsNavigation()) {
                 nav->popToRootViewController(false);
                 nav->pushViewController(std::make_shared<LQTestViewController>(), false);
             }
         },
         [this] {
             auto *screen = dynamic_cast<LQTestViewController *>(topScreen());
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
