// The tour's mission hall: opened from the drawer's "我的任务", scrolled until
// the first header has gone, a task's prize claimed, the drawer showing the
// new balance, and back.
#include "LQTour.h"

#include "Button.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQGetCoinTableViewCell.h"
#include "LQLeftFunctionTableHeaderView.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQMissonViewController.h"
#include "LQTabBarViewController.h"
#include "NavigationController.h"
#include "TableView.h"

namespace
{

// The seeded user's claimable prize-road task: 每日签到, 8 coins.
const QString kTourPrizeTask = QStringLiteral("103");
// The seeded user's daily task not done yet: 在直播间送出礼物.
const QString kTourNotDoneTask = QStringLiteral("101");
// Vertical content offset that the missions-scrolled step gives the hall's table. That step passes
// on the table's inset and not on this number, so a new value must still make the hall change its
// inset.
constexpr qreal kTourScrollPastHeader = 70;

// Looks the hall up afresh on each call and hands out a borrowed pointer. It gives null when there
// is no current navigation controller or when another screen is on top, so callers test the result
// before using it.
LQMissonViewController *tourHall()
{
    ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    return nav ? dynamic_cast<LQMissonViewController *>(nav->topViewController()) : nullptr;
}

// Collects just the task cells that are on screen, skipping cells of other classes. The pointers
// are borrowed from the table, so use them at once and not across a scroll or reload.
std::vector<LQGetCoinTableViewCell *> tourHallRows(LQMissonViewController &hall)
{
    std::vector<LQGetCoinTableViewCell *> rows;
    for (const auto &cell : hall.tableView()->visibleCells()) {
        if (auto *row = dynamic_cast<LQGetCoinTableViewCell *>(cell.get()))
            rows.push_back(row);
    }
    return rows;
}

// Finds a task by its id among the visible rows. Null can therefore mean that the row is scrolled
// out of sight, not that the hall lacks the task.
LQGetCoinTableViewCell *tourHallRow(LQMissonViewController &hall, const QString &tid)
{
    for (LQGetCoinTableViewCell *row : tourHallRows(hall)) {
        if (row->taskModel() && row->taskModel()->tid == tid)
            return row;
    }
    return nullptr;
}

// Every shown daily icon has arrived (the empty placeholder is one pixel).
bool tourHallIconsShown(LQMissonViewController &hall)
{
    const auto rows = tourHallRows(hall);
    // all_of is true for an empty range, so without the empty test a hall with no rows yet would
    // count as ready. A hidden icon has nothing to wait for and passes.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](LQGetCoinTableViewCell *row) {
        return row->taskIcon()->isHidden() || row->taskIcon()->image().size().width() > 1;
    });
}

} // namespace

// The steps depend on their order: the first notes the gold, the claim is measured against it, and
// the last two start from the hall that the earlier ones left open.
std::vector<LQTour::Step> LQTour::missionSteps()
{
    // The lambdas run after this function has returned, so the balance lives in a shared heap
    // value: the first step writes it and the claim check reads it.
    auto goldBefore = std::make_shared<qint64>(0);
    return {
        { "missions",
            [goldBefore] {
                *goldBefore = LQCacheDataShare::shareStore()->userDetailInfo()->gold.toLongLong();
                openDrawerItem(QStringLiteral("我的任务"));
            },
            [this] {
                LQMissonViewController *hall = tourHall();
                // The section test comes before the icon test, so the step waits for the hall's
                // data and then for the pictures in its visible rows.
                return hall && drawerFraction(0) && screenShown(hall)
                    && hall->sections().numberOfSections() > 0 && tourHallIconsShown(*hall);
            } },
        // A daily task not done yet: its button greyed, claiming nothing.
        { "missions-not-done", {},
            [] {
                // This step has no action of its own. It checks the hall as the first step left
                // it, which works only while the row is visible without scrolling.
                LQMissonViewController *hall = tourHall();
                LQGetCoinTableViewCell *row = hall ? tourHallRow(*hall, kTourNotDoneTask) : nullptr;
                return row && row->getCoinBtn()->isSelected();
            } },
        { "missions-scrolled",
            [] {
                if (LQMissonViewController *hall = tourHall())
                    hall->tableView()->setContentOffset({ 0, kTourScrollPastHeader });
            },
            [] {
                LQMissonViewController *hall = tourHall();
                // The step itself sets only the offset, so the matching inset shows that the hall
                // has reacted to the scroll.
                return hall
                    && hall->tableView()->contentInset().top == -LQMissionSections::kHeaderHeight;
            } },
        { "missions-claimed",
            [this] {
                LQMissonViewController *hall = tourHall();
                if (!hall)
                    return;
                // The row lookup sees visible cells only. Going back to the top and laying out at
                // once brings the prize row's cell back before it is looked for; without that the
                // tap could be skipped.
                hall->tableView()->setContentOffset({ 0, 0 });
                hall->tableView()->layoutIfNeeded();
                if (LQGetCoinTableViewCell *row = tourHallRow(*hall, kTourPrizeTask))
                    tapView(row->getCoinBtn().get());
            },
            [goldBefore] {
                LQMissonViewController *hall = tourHall();
                LQGetCoinTableViewCell *row = hall ? tourHallRow(*hall, kTourPrizeTask) : nullptr;
                const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
                // Both signs of a claim are needed: the button selected and the stored gold
                // strictly higher. With 100 gold noted at the start, 100 still fails and 108
                // passes.
                return row && row->getCoinBtn()->isSelected()
                    && me->gold.toLongLong() > *goldBefore;
            } },
        // The drawer beside the hall (it moves the hall aside) shows the new balance.
        { "missions-balance",
            [] {
                if (const auto &drawer
                    = LQMainViewControllerHelper::defaultHelper().leftSliderController())
                    drawer->openDrawer(false);
            },
            [this] {
                const auto &menu = LQMainViewControllerHelper::defaultHelper().leftSliderVC();
                const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
                // This compares text, not numbers, so the drawer's button must show the stored
                // gold string character for character.
                return drawerFraction(1.0) && menu
                    && menu->headerView()->goldBtn()->currentTitle() == me->gold;
            } },
        // Back where the messages walk began, the rooms tab, which the rooms walk taps on.
        { "missions-back",
            [this] {
                auto &helper = LQMainViewControllerHelper::defaultHelper();
                if (const auto &drawer = helper.leftSliderController())
                    drawer->closeDrawer(false);
                // The hall is popped before the tab changes, because tourHall() searches whichever
                // navigation controller is current at the time of the call.
                if (LQMissonViewController *hall = tourHall())
                    hall->navigationController()->popViewController(false);
                tapTab(LQTabBarViewController::TabVevOzev);
            },
            [this] {
                return !tourHall() && drawerFraction(0)
                    && tabShown(LQTabBarViewController::TabVevOzev);
            } },
    };
}
