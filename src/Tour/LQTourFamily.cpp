// The family board of the boards page (this week, last week, pulled), the
// family detail screen it opens (a family with members, a week without a
// board), and the family column of the tour's live room (a family room).
#include "Button.h"
#include "LQFamilyDetailHeaderView.h"
#include "LQFamilyDetailView.h"
#include "LQFamilyView.h"
#include "LQLiveHelper.h"
#include "LQLiveRoomParts.h"
#include "LQMainViewControllerHelper.h"
#include "LQTitleView.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevFamilyBoardView.h"
#include "LQVevOzevFamilyDetailViewController.h"
#include "LQVevOzevFamilyHeadView.h"
#include "LQVevOzevHomeViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"

namespace
{

constexpr qreal kFamilyPullPt = 100;
// This week's rows: 502 (never a board) first, 503 (three trophies) second.
constexpr int kFamilyEmptyRow = 0;
constexpr int kFamilyMembersRow = 1;
constexpr int kRoomFamilyWaitMs = 15000;

LQVevOzevHomeViewController *familyHome()
{
    return LQMainViewControllerHelper::defaultHelper().vevOzevHome();
}

LQVevOzevBoardView *familyPage()
{
    auto *home = familyHome();
    return home ? dynamic_cast<LQVevOzevBoardView *>(home->boardsPage()) : nullptr;
}

LQVevOzevFamilyBoardView *familyBoard()
{
    auto *page = familyPage();
    return page ? &page->familyBoardView() : nullptr;
}

bool weekShown(int type, const QString &topFid)
{
    auto *board = familyBoard();
    return board && board->headView().currentType() == type && board->headView().fid() == topFid
        && !board->dataSource().isEmpty();
}

LQVevOzevFamilyDetailViewController *shownDetail()
{
    auto *home = familyHome();
    auto *nav = home ? home->navigationController() : nullptr;
    return nav ? dynamic_cast<LQVevOzevFamilyDetailViewController *>(nav->topViewController())
               : nullptr;
}

ui::View *familyRow(int row)
{
    auto *board = familyBoard();
    return board ? board->tableView().cellForRowAtIndexPath({ 1, row }).get() : nullptr;
}

LQFamilyView *roomFamily()
{
    const auto &parts = LQLiveHelper::getInstance().roomParts;
    return parts ? &parts->familyView() : nullptr;
}

void popDetail()
{
    if (auto *detail = shownDetail())
        detail->navigationController()->popViewController(false);
}

} // namespace

std::vector<LQTour::Step> LQTour::familySteps()
{
    return {
        { "family-board",
            [this] {
                if (auto *home = familyHome())
                    tapView(home->titleView().buttons().at(1).get());
            },
            [tapped = std::make_shared<bool>(false)] {
                auto *page = familyPage();
                if (!page || !familyHome()->isBoardPage())
                    return false;
                // The title's tap reloads the boards page onto its charm tab first.
                if (!*tapped
                    && (page->type() != LQVevOzevBoardView::Charm
                        || page->scrollView().contentOffset().x() != 0))
                    return false;
                if (!*tapped) {
                    page->onClickTypeBtn(page->tabButton(LQVevOzevBoardView::Family));
                    *tapped = true;
                }
                return page->scrollView().contentOffset().x()
                    == 2 * page->scrollView().bounds().width()
                    && weekShown(LQVevOzevFamilyHeadView::ThisWeek, QStringLiteral("501"));
            } },
        { "family-board-last-week",
            [this] {
                if (auto *board = familyBoard())
                    tapView(&board->headView().lastWeekBtn());
            },
            [] { return weekShown(LQVevOzevFamilyHeadView::LastWeek, QStringLiteral("503")); } },
        { "family-board-pulled",
            [this] {
                if (auto *board = familyBoard())
                    tapView(&board->headView().thisWeekBtn());
            },
            [] {
                if (!weekShown(LQVevOzevFamilyHeadView::ThisWeek, QStringLiteral("501")))
                    return false;
                familyBoard()->tableView().setContentOffset({ 0, -kFamilyPullPt });
                return true;
            } },
        { "family-detail",
            [this] {
                if (auto *board = familyBoard())
                    board->tableView().setContentOffset({ 0, 0 });
                tapView(familyRow(kFamilyMembersRow));
            },
            [] {
                auto *detail = shownDetail();
                return detail && detail->fid() == QLatin1String("503")
                    && !detail->detailView()->dataSource().isEmpty();
            } },
        // No board this week: the empty text under the family's host.
        { "family-detail-no-board",
            [this] {
                popDetail();
                tapView(familyRow(kFamilyEmptyRow));
            },
            [] {
                auto *detail = shownDetail();
                return detail && detail->fid() == QLatin1String("502")
                    && detail->detailView()->emptyView()
                    && !detail->detailView()->headerView().hostNameLabel().text().isEmpty();
            } },
        { "family-back",
            [this] {
                popDetail();
                if (auto *home = familyHome())
                    tapView(home->titleView().buttons().at(0).get());
            },
            [] {
                auto *home = familyHome();
                return home && !shownDetail() && !home->isBoardPage()
                    && home->scrView().contentOffset().x() == 0;
            } },
    };
}

std::vector<LQTour::Step> LQTour::roomFamilySteps()
{
    return {
        // The family button over the recommended anchor, who is live (the
        // demo's stand-in takes the anchor off for ten seconds a minute).
        { "room-family-column", [] {},
            [] {
                LQFamilyView *panel = roomFamily();
                return panel && !panel->isHidden() && panel->familyArray().size() > 0
                    && panel->recommendTableView().numberOfRowsInSection(0) == 1;
            },
            kRoomFamilyWaitMs },
        { "room-family-list",
            [] {
                if (LQFamilyView *panel = roomFamily())
                    tourTap(&panel->familyButton());
            },
            [] {
                LQFamilyView *panel = roomFamily();
                return panel && panel->isShowFamilyList();
            } },
        { "room-family-back",
            [] {
                if (LQFamilyView *panel = roomFamily())
                    panel->dismissFamilyList();
            },
            [] {
                LQFamilyView *panel = roomFamily();
                return panel && !panel->isShowFamilyList();
            } },
    };
}
