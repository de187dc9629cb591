// The tour's official messages and recommended anchors: both official lists
// opened from their conversation rows, the card page from its row, then the
// grid page that push 5000 opens (the stand-in plays it), one anchor unmarked.
#include "CardStackView.h"
#include "LQCacheDataShare.h"
#include "LQHttpHelper.h"
#include "LQMainViewControllerHelper.h"
#include "LQOfficialViewController.h"
#include "LQRecommandController.h"
#include "LQRecommendedHosterView.h"
#include "LQServerUrls.h"
#include "LQTabBarViewController.h"
#include "LQTarvoViewController.h"
#include "LQTour.h"
#include "LQTourStandin.h"
#include "LQUserInfosModel.h"
#include "LQYaoXinTableView.h"
#include "LQYaoxinRecommendedViewController.h"
#include "NavigationController.h"
#include "TableView.h"
#include "Window.h"

namespace
{

constexpr int kListWaitMs = 15000;
// The seeded messages each page draws, each after its time row: six official
// ones (two more are of kinds the page does not draw) and eight notifications.
constexpr int kOfficialRows = 2 * 6;
constexpr int kNotificationRows = 2 * 8;

ui::NavigationController *officialNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navYaoXin().get();
}

// The conversation row of a fixed kind, tapped.
void tapConversationRow(ui::Window &window, const QString &typeId)
{
    auto *tab = dynamic_cast<LQTarvoViewController *>(
        LQMainViewControllerHelper::defaultHelper().yaoXinVC().get());
    LQYaoXinTableView *list = tab ? tab->yaoxinTableView() : nullptr;
    if (!list)
        return;
    list->closeSwipe(false);
    list->initData();
    list->layoutIfNeeded();
    for (int row = 0; row < list->dataArray().size(); ++row) {
        if (list->dataArray().at(row)->typeId != typeId)
            continue;
        const QRectF rect = list->rectForRowAtIndexPath({ 0, row });
        list->scrollRectToVisible(rect, false);
        list->layoutIfNeeded();
        window.tap(list->convertPointTo(rect.center(), &window));
        return;
    }
}

// The official list of a stream on top, filled and resting at its newest card.
bool officialListShown(unsigned msgType, int rows)
{
    auto *nav = officialNavigation();
    auto *screen
        = nav ? dynamic_cast<LQOfficialViewController *>(nav->topViewController()) : nullptr;
    if (!screen || screen->msgType() != msgType || screen->dataSource().size() < rows)
        return false;
    const ui::TableView &table = screen->tableView();
    const qreal bottom = std::max<qreal>(0, table.contentSize().height() - table.bounds().height());
    return std::abs(table.contentOffset().y() - bottom) < 0.5;
}

// The stand-in plays its seeded 5000 push to the signed-in user.
void playRecommendedHostsPush()
{
    tourStandinPost(QStringLiteral("hostspush.html"),
        { { "uid", LQCacheDataShare::shareStore()->userDetailInfo()->uid } }, nullptr,
        [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in played no push (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

} // namespace

std::vector<LQTour::Step> LQTour::officialSteps()
{
    auto openRow = [this](const QString &typeId) {
        if (auto *nav = officialNavigation())
            nav->popToRootViewController(false);
        tapConversationRow(window(), typeId);
    };
    return {
        { "official-messages", [openRow] { openRow(QStringLiteral("OfficialMessage")); },
            [] { return officialListShown(0, kOfficialRows); }, kListWaitMs },
        { "notifications", [openRow] { openRow(QStringLiteral("NotificationMessage")); },
            [] { return officialListShown(1, kNotificationRows); }, kListWaitMs },
        { "recommend-cards", [openRow] { openRow(QStringLiteral("RecommendAnchor")); },
            [this] {
                auto *page = dynamic_cast<LQRecommandController *>(topScreen());
                return page && page->container() && page->container()->topCard()
                    && page->backgroundIndex() == 0;
            },
            kListWaitMs },
        { "recommend-grid",
            [this] {
                if (auto *page = dynamic_cast<LQRecommandController *>(topScreen()))
                    page->popToBack();
                playRecommendedHostsPush();
            },
            [this] {
                auto *page = dynamic_cast<LQYaoxinRecommendedViewController *>(topScreen());
                LQRecommendedHosterView *grid = page ? page->recommendedView() : nullptr;
                if (!grid || grid->dataSource().size() < 2)
                    return false;
                // One anchor unmarked, as a tap does.
                if (grid->chosenUids().contains(grid->dataSource().at(1)->uid))
                    grid->selectItem(1);
                return !grid->chosenUids().contains(grid->dataSource().at(1)->uid);
            },
            kListWaitMs },
    };
}

void LQTour::closeOfficialPages()
{
    if (auto *page = dynamic_cast<LQYaoxinRecommendedViewController *>(topScreen()))
        page->onClickSkipBtn();
}
