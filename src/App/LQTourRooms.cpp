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
        {"rooms-back",
         [] {
             if (auto *nav = roomsNavigation())
                 nav->popToRootViewController(false);
         },
         [this] { return tabShown(LQTabBarViewController::TabVevOzev) && roomsHome(); }},
    };
}
