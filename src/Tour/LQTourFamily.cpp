// The family board of the boards page (this week, last week, pulled), the
// family detail screen it opens (a family with members, a week without a
// board), and the family column of the tour's live room (a family room), from
// which the tour goes over to a live anchor of the family and back.
#include "Button.h"
#include "LQFamilyDetailHeaderView.h"
#include "LQFamilyDetailView.h"
#include "LQFamilyView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQMainViewControllerHelper.h"
#include "LQPlayStreamView.h"
#include "LQRoomInfoManager.h"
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
#include "Window.h"

#include <QDateTime>

#include <memory>

namespace
{

constexpr qreal kFamilyPullPt = 100;
// This week's rows: 502 (never a board) first, 503 (three trophies) second.
constexpr int kFamilyEmptyRow = 0;
constexpr int kFamilyMembersRow = 1;
constexpr int kRoomFamilyWaitMs = 15000;
// The family's live anchor the tour goes over to (data/rooms/live.json), and
// the head of the family, whose room the tour watches.
const char *const kFamilyAnchor = "10202";
const char *const kFamilyHead = "10201";
// A switched room's first picture, when the demo feeds its stream.
constexpr int kSwitchWaitMs = 15000;
constexpr qint64 kSwitchPictureWaitMs = 6000;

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

// The row of an anchor in the room's family list, while the list shows (-1: none).
int roomFamilyRow(const QString &uid)
{
    LQFamilyView *panel = roomFamily();
    if (!panel || !panel->isShowFamilyList())
        return -1;
    const auto &anchors = panel->familyArray();
    for (int row = 0; row < anchors.size(); ++row)
        if (anchors.at(row)->uid == uid)
            return row;
    return -1;
}

// A tap on that row where it lies now: the room's frames reload the list
// now and then, so the row is found, laid out and tapped at once.
void tapRoomFamilyRow(const QString &uid)
{
    const int row = roomFamilyRow(uid);
    LQFamilyView *panel = roomFamily();
    ui::Window *window = panel ? panel->window() : nullptr;
    if (row < 0 || !window)
        return;
    window->layoutIfNeeded();
    const ui::TableView &list = panel->familyListTableView();
    window->tap(list.convertPointTo(list.rectForRowAtIndexPath({ 0, row }).center(), window));
}

// The live screen shows the room of uid whole: entered, its header naming
// the room's anchor, the follow button as the room's follow says, and the
// stream's first picture (or a while without one).
std::function<bool()> showsRoomOf(const QString &uid, std::shared_ptr<qint64> since)
{
    return [uid, since] {
        const auto record = LQRoomInfoManager::shareManager()->roomInfoModel();
        const LQLiveFunctionView *overlay = tourRoomOverlay();
        if (!overlay || record->roomId != uid || record->code != QLatin1String("1")
            || record->nickName.isEmpty()
            || overlay->liveHeaderView().nicknameLabel().text() != record->nickName)
            return false;
        const bool followShown = overlay->liveHeaderView().likeBtnWidth() > 0;
        if (followShown == (record->liked == QLatin1String("1")))
            return false;
        const auto &screen = LQLiveHelper::getInstance().liveVC;
        const bool picture = screen->playView && screen->playView->player()
            && !screen->playView->player()->view()->image().isNull();
        if (*since == 0)
            *since = QDateTime::currentMSecsSinceEpoch();
        return picture || QDateTime::currentMSecsSinceEpoch() - *since > kSwitchPictureWaitMs;
    };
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
        // A live anchor of the family tapped in the list: that anchor's room,
        // its header naming the anchor.
        { .name = "family-anchor-room",
            .act = {},
            .done = showsRoomOf(QString::fromLatin1(kFamilyAnchor), std::make_shared<qint64>(0)),
            .timeoutMs = kSwitchWaitMs,
            .phases = { { "the anchor's row", {},
                            [] { return roomFamilyRow(QString::fromLatin1(kFamilyAnchor)) >= 0; } },
                { "the anchor's tap", [] { tapRoomFamilyRow(QString::fromLatin1(kFamilyAnchor)); },
                    {} } } },
        // Back to the family's head, the same way, for the room's next steps.
        { .name = "family-anchor-back",
            .act =
                [] {
                    if (LQFamilyView *panel = roomFamily())
                        tourTap(&panel->familyButton());
                },
            .done = showsRoomOf(QString::fromLatin1(kFamilyHead), std::make_shared<qint64>(0)),
            .timeoutMs = kSwitchWaitMs,
            .phases = { { "the family list", {},
                            [] { return roomFamilyRow(QString::fromLatin1(kFamilyHead)) >= 0; } },
                { "the head's row", [] { tapRoomFamilyRow(QString::fromLatin1(kFamilyHead)); },
                    {} } } },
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
