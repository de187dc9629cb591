// The rooms home's boards page: the charm and rich boards, a further page of
// the total rich board, the pulled podium, an empty board, the family tab and
// the drawer opened over the boards.
#include "Button.h"
#include "DrawerController.h"
#include "LQMainViewControllerHelper.h"
#include "LQRefreshAutoFooter.h"
#include "LQTitleView.h"
#include "LQTour.h"
#include "LQVevOzevBoardHeaderView.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevRichBoardView.h"
#include "Label.h"
#include "ScrollView.h"
#include "TableView.h"

namespace
{

constexpr qint64 kTabBounceShownMs = 250;
constexpr qreal kPodiumPullPt = 50;
// The first page of the total rich board holds places 4 to 20 below the podium.
constexpr int kRichFirstPageRows = 17;
// The tour user's row on today's charm board: place 7, below the podium's three.
constexpr int kOwnCharmRow = 3;

LQVevOzevHomeViewController *boardsHome()
{
    return LQMainViewControllerHelper::defaultHelper().vevOzevHome();
}

LQVevOzevBoardView *boardsPage()
{
    auto *home = boardsHome();
    return home ? dynamic_cast<LQVevOzevBoardView *>(home->boardsPage()) : nullptr;
}

bool boardLoaded(const LQVevOzevRichBoardView &board, int type)
{
    return board.type() == type && board.headerView().top1Model() && !board.dataSource()->isEmpty();
}

bool pageOnShow(const LQVevOzevBoardView &page, int index)
{
    return page.scrollView().contentOffset().x() == index * page.scrollView().bounds().width();
}

} // namespace

std::vector<LQTour::Step> LQTour::boardsSteps()
{
    auto tapTab = [this](LQVevOzevBoardView::Kind kind) {
        return [this, kind] {
            if (auto *page = boardsPage())
                tapView(&page->tabButton(kind));
        };
    };
    return {
        { "boards-charm",
            [this] {
                if (auto *home = boardsHome())
                    tapView(home->titleView().buttons().at(1).get());
            },
            [] {
                auto *page = boardsPage();
                if (!page || !boardsHome()->isBoardPage() || !pageOnShow(*page, 0)
                    || !boardLoaded(page->popularityBoardView(), 14)
                    || page->myRank() != QLatin1String("7"))
                    return false;
                // The own row (place 7) in sight, the podium drifting above it.
                page->popularityBoardView().tableView().scrollToRowAtIndexPath(
                    { 0, kOwnCharmRow }, ui::TableView::ScrollPosition::Bottom, false);
                return true;
            } },
        { .name = "boards-tab-bounce-0.25s",
            .act = tapTab(LQVevOzevBoardView::Rich),
            .done = [] { return true; },
            .handClockMs = kTabBounceShownMs },
        { "boards-rich", {},
            [] {
                auto *page = boardsPage();
                return page && pageOnShow(*page, 1) && boardLoaded(page->richBoardView(), 4)
                    && page->myRank() == QLatin1String("25");
            } },
        { "boards-rich-total-more",
            [this] {
                if (auto *page = boardsPage())
                    tapView(&page->richBoardView().headerView().periodButton(
                        LQVevOzevBoardHeaderView::Total));
            },
            [pulled = std::make_shared<bool>(false)] {
                auto *page = boardsPage();
                if (!page)
                    return false;
                LQVevOzevRichBoardView &rich = page->richBoardView();
                const int rows = int(rich.dataSource()->size());
                if (!*pulled && rich.type() == 1 && rich.page() == 2
                    && rows == kRichFirstPageRows) {
                    ui::ScrollView &table = rich.tableView();
                    table.setContentOffset(table.bottomContentOffset(false));
                    rich.footer().beginRefreshing();
                    *pulled = true;
                }
                return *pulled && rich.page() == 3 && rows > kRichFirstPageRows;
            } },
        { "boards-podium-pulled", tapTab(LQVevOzevBoardView::Charm),
            [] {
                auto *page = boardsPage();
                if (!page || !pageOnShow(*page, 0) || !boardLoaded(page->popularityBoardView(), 14))
                    return false;
                page->popularityBoardView().tableView().setContentOffset({ 0, -kPodiumPullPt });
                return true;
            } },
        // Once the rich page is on show, its yesterday button: that board is empty.
        { "boards-empty",
            [this] {
                auto *page = boardsPage();
                if (!page)
                    return;
                page->popularityBoardView().tableView().setContentOffset({ 0, 0 });
                tapView(&page->tabButton(LQVevOzevBoardView::Rich));
            },
            [tapped = std::make_shared<bool>(false)] {
                auto *page = boardsPage();
                if (!page || !pageOnShow(*page, 1))
                    return false;
                LQVevOzevRichBoardView &rich = page->richBoardView();
                if (!*tapped) {
                    // The button's own action: the pager may still be sliding under a tap.
                    rich.headerView().onClickPeriod(LQVevOzevBoardHeaderView::Yesterday);
                    *tapped = true;
                }
                return rich.type() == 3 && rich.emptyView();
            } },
        { "boards-family", tapTab(LQVevOzevBoardView::Family),
            [] {
                auto *page = boardsPage();
                return page && pageOnShow(*page, 2) && page->myRankLabel().isHidden();
            } },
        // The drawer opened over the boards: nothing of the lists page beside
        // them (its segment bar) shows on the drawer.
        { "drawer-over-boards",
            [this] {
                if (const auto &rooms = LQMainViewControllerHelper::defaultHelper().vevOzevVC())
                    tapView(rooms->headImageView());
            },
            [this] {
                auto *home = boardsHome();
                return home && home->isBoardPage() && drawerFraction(1.0);
            } },
        { "boards-back",
            [this] {
                if (const auto &drawer
                    = LQMainViewControllerHelper::defaultHelper().leftSliderController())
                    drawer->closeDrawer(false);
                if (auto *home = boardsHome())
                    tapView(home->titleView().buttons().at(0).get());
            },
            [] {
                auto *home = boardsHome();
                return home && !home->isBoardPage() && home->scrView().contentOffset().x() == 0;
            } },
    };
}
