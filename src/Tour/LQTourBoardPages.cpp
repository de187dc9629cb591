// The tour's board pages from the own personal space: the onlooker board and
// the user's neighbourhood, the online board, the rich page and its article,
// the charm pages, a user's followed rooms and guard boards, the guardians.
#include "LQBoardEmptyView.h"
#include "LQBoardRichMenController.h"
#include "LQCharmViewController.h"
#include "LQCharmYesterdayViewController.h"
#include "LQGuardianListView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQMainViewControllerHelper.h"
#include "LQMyRangeButton.h"
#include "LQOnlookerBoardViewController.h"
#include "LQProfileController.h"
#include "LQRouter.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevRichBoardView.h"
#include "LQZoneDetailView.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TableView.h"
#include "WebView.h"

namespace
{

// The limit for each board page's wait, which covers the page's coming in and its data.
constexpr int kBoardPagesWaitMs = 15000;
// How long the neighbourhood page must have met its other conditions before it counts as still.
constexpr qint64 kBoardPagesBarShownMs = 400;
// The own space's charm and rich piece (its tags).
constexpr int kBoardPagesCharmTag = 1;
constexpr int kBoardPagesRichTag = 2;

ui::NavigationController *boardPagesNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navZone().get();
}

LQZoneViewController *boardPagesZone()
{
    // Null when there is no zone page or it is of another class.
    return dynamic_cast<LQZoneViewController *>(
        LQMainViewControllerHelper::defaultHelper().zoneVC().get());
}

template <class Screen> Screen *boardPagesTop()
{
    ui::NavigationController *nav = boardPagesNavigation();
    // Null during a transition as well as for another kind of page, so a check built on this
    // passes only once the page has come to rest on top.
    return nav && !nav->isTransitioning() ? dynamic_cast<Screen *>(nav->topViewController())
                                          : nullptr;
}

// The own space again, at rest, without its popups.
void boardPagesAtRoot()
{
    if (ui::NavigationController *nav = boardPagesNavigation())
        nav->popToRootViewController(false);
    if (LQZoneViewController *zone = boardPagesZone()) {
        // A copy of the list, since removing a child changes the view's own list during the loop.
        const auto children = zone->view()->subviews();
        for (const auto &child : children) {
            // The guardians popup is a child of the zone's view and not a page, so popping to the
            // root leaves it there. An old one would also be found by guardiansOnZone before a new
            // one.
            if (dynamic_cast<LQGuardianListView *>(child.get()))
                child->removeFromSuperview();
        }
    }
}

void boardPagesPush(const std::shared_ptr<ui::ViewController> &page)
{
    // Going back to the root first keeps the stack at one page above the own space, whatever the
    // step before left open.
    boardPagesAtRoot();
    if (ui::NavigationController *nav = boardPagesNavigation())
        nav->pushViewController(page, false);
}

bool barInPlace(const LQMyRangeButton *bar)
{
    // The top edge of the bar at rest: on a screen 667 points high it is 667 - 40 - 64 = 563.
    const qreal rest = ui::Screen::main().bounds().height() - 40 - 64;
    if (!bar)
        return false;
    // The presentation layer holds what is drawn at this moment, while the bar's own frame would
    // already give the end of a running slide. A bar 40 high centred at 583 has its top at 563 and
    // is in place; anywhere on the way the comparison fails.
    const ui::LayerState &shown = bar->presentationLayer();
    return shown.center.y() - shown.bounds.height() / 2 == rest;
}

bool richBoardShown(LQVevOzevRichBoardView *board)
{
    // A board not built yet counts as not shown, so callers can pass the page's pointer unchecked.
    return board && !board->dataSource()->isEmpty();
}

LQGuardianListView *guardiansOnZone()
{
    LQZoneViewController *zone = boardPagesZone();
    if (!zone)
        return nullptr;
    for (const auto &child : zone->view()->subviews()) {
        // Only the first popup found is judged, and it counts as absent until its transform is
        // back to identity, that is, until its showing animation has ended.
        if (auto *popup = dynamic_cast<LQGuardianListView *>(child.get()))
            return popup->presentationLayer().transform.isIdentity() ? popup : nullptr;
    }
    return nullptr;
}

} // namespace

// Most steps start again from the own space's root and can stand alone. The neighbourhood and the
// explanation instead act on the page the step just before them left on top, so they must keep
// their places.
std::vector<LQTour::Step> LQTour::boardPageSteps()
{
    return {
        { "board-onlooker",
            [] {
                boardPagesAtRoot();
                boardPagesZone()->onDetailViewButtonAction(LQZoneDetailView::LiveTime);
            },
            [] {
                auto *page = boardPagesTop<LQOnlookerBoardViewController>();
                // The whole board must be on show, not the neighbourhood, with its rows loaded;
                // the next step's click then switches the range.
                return page && !page->isMyRange() && !page->dataSource().isEmpty()
                    && barInPlace(page->myRangeBtn());
            },
            kBoardPagesWaitMs },
        { "board-onlooker-near",
            [] { boardPagesTop<LQOnlookerBoardViewController>()->onClickMyRangeBtn(); },
            [since = std::make_shared<qint64>(0)] {
                // The start time is held through a shared pointer because the check is called
                // again and again and must remember it between calls, also if the step is copied.
                auto *near = boardPagesTop<LQOnlookerBoardViewController>();
                // A negative row means the user's own row is not in the list yet, so there is
                // nothing to scroll to.
                if (!near || !near->isMyRange() || near->myRow() < 0
                    || !barInPlace(near->myRangeBtn()))
                    return false;
                // The row's scroll to the middle has run its course.
                const qint64 now = platform::RunLoop::main().epochMs();
                // Zero marks a wait not yet begun. If the conditions are first met at 5000, a poll
                // at 5200 still fails and one at 5400 passes.
                if (*since == 0)
                    *since = now;
                return now - *since >= kBoardPagesBarShownMs;
            },
            kBoardPagesWaitMs },
        { "board-online",
            [] {
                // Built and pushed directly, without a button of the own space.
                boardPagesPush(std::make_shared<LQOnlookerBoardViewController>(
                    LQOnlookerBoardViewController::Online, false));
            },
            [] {
                auto *page = boardPagesTop<LQOnlookerBoardViewController>();
                // The type is compared because the onlooker board is a page of the same class.
                return page && page->type() == LQOnlookerBoardViewController::Online
                    && !page->dataSource().isEmpty() && barInPlace(page->myRangeBtn());
            },
            kBoardPagesWaitMs },
        { "board-rich",
            [] {
                boardPagesAtRoot();
                // The tag alone chooses the page: 2 opens the rich board here, 1 the charm board
                // further down.
                boardPagesZone()->onCharmRichAction(kBoardPagesRichTag);
            },
            [] {
                auto *page = boardPagesTop<LQBoardRichMenController>();
                return page && richBoardShown(page->richBoardView())
                    && barInPlace(page->rankButton());
            },
            kBoardPagesWaitMs },
        { "board-explanation",
            [] {
                // Needs the rich page still on top from the step before. The first right bar item
                // whose custom view is a control gets its action sent; items without one are
                // passed over.
                auto *page = boardPagesTop<LQBoardRichMenController>();
                for (const auto &item : page->navigationItem().rightBarButtonItems()) {
                    if (auto *button = dynamic_cast<ui::Control *>(item->customView()))
                        return button->sendActionsForControlEvents(ui::Control::TouchUpInside);
                }
            },
            [] {
                auto *page = boardPagesTop<LQProfileController>();
                // The web view must exist and have finished loading, so the article and not a
                // blank page is seen.
                return page && page->webView() && !page->webView()->isLoading();
            },
            kBoardPagesWaitMs },
        { "board-charm",
            [] {
                boardPagesAtRoot();
                boardPagesZone()->onCharmRichAction(kBoardPagesCharmTag);
            },
            [] {
                auto *page = boardPagesTop<LQCharmViewController>();
                return page && richBoardShown(page->popularityView())
                    && barInPlace(page->rankButton());
            },
            kBoardPagesWaitMs },
        { "board-charm-yesterday",
            [] {
                boardPagesAtRoot();
                LQRouter::openCharmYesterdayBoard();
            },
            [] {
                auto *page = boardPagesTop<LQCharmYesterdayViewController>();
                // Here it is enough that the own rank button exists; its place is not compared as
                // on the other boards.
                return page && richBoardShown(page->boardView()) && page->myRankBtn();
            },
            kBoardPagesWaitMs },
        { "board-followed-rooms",
            [] {
                // The followed rooms and the guard boards are the same class as the rich page,
                // told apart by the type given here; the text is the id of the user they are
                // opened for.
                boardPagesPush(std::make_shared<LQBoardRichMenController>(
                    LQBoardRichMenController::FollowedRooms, QStringLiteral("10002")));
            },
            [] {
                auto *page = boardPagesTop<LQBoardRichMenController>();
                // The table may stand before its rows do, so at least one row is waited for.
                return page && page->hotTableView()
                    && page->hotTableView()->numberOfRowsInSection(0) > 0;
            },
            kBoardPagesWaitMs },
        { "board-guard",
            [] {
                boardPagesPush(std::make_shared<LQBoardRichMenController>(
                    LQBoardRichMenController::GuardBoard, QStringLiteral("10201")));
            },
            [] {
                auto *page = boardPagesTop<LQBoardRichMenController>();
                // More than one entry is asked for, so a board with a single one does not pass.
                return page && page->guardTableView() && page->dataModels().size() > 1;
            },
            kBoardPagesWaitMs },
        { "board-guard-empty",
            [] {
                boardPagesPush(std::make_shared<LQBoardRichMenController>(
                    LQBoardRichMenController::GuardBoard, QStringLiteral("10005")));
            },
            [] {
                auto *page = boardPagesTop<LQBoardRichMenController>();
                // The empty view's presence is the sign that the answer came and held nobody; an
                // empty list alone would also be true before the answer.
                return page && page->emptyView();
            },
            kBoardPagesWaitMs },
        { "guardian-popup",
            [] {
                boardPagesAtRoot();
                // The popup opens over the own space itself, so it is looked for among the zone's
                // children and not on top of the navigation.
                boardPagesZone()->onDetailViewButtonAction(LQZoneDetailView::Guardians);
            },
            [] {
                auto *popup = guardiansOnZone();
                // At least four guardians must be listed.
                return popup && popup->dataModelArray().size() > 3;
            },
            kBoardPagesWaitMs },
        { "guardian-popup-empty",
            [] {
                boardPagesAtRoot();
                // Made by hand so that it can be given another user's id, which is set before the
                // popup is shown. Afterwards the check finds it again among the zone's children.
                auto popup = std::make_shared<LQGuardianListView>(ui::Screen::main().bounds());
                popup->setUid(QStringLiteral("10005"));
                popup->showViewWithSuperView(*boardPagesZone()->view());
            },
            [] {
                auto *popup = guardiansOnZone();
                // The label's text is compared as well as its being visible, so only the wording
                // for an empty list passes.
                return popup && !popup->promptLabel().isHidden()
                    && popup->promptLabel().text() == LQGuardianListView::kEmptyText;
            },
            kBoardPagesWaitMs },
    };
}

std::vector<LQTour::Step> LQTour::roomGuardianSteps()
{
    // Asks the live screen for its popup on every call instead of keeping a pointer, since the
    // popup may be made or released between polls. Null when either is missing.
    const auto popup = [] {
        const auto &screen = LQLiveHelper::getInstance().liveVC;
        return screen ? screen->guardianListView.get() : nullptr;
    };
    return {
        // The header's guardian button shows the room's guardians over the live screen.
        { "guardian-popup-room",
            [] {
                // Without the room's parts nothing is tapped, and the step's check is left to run
                // out.
                if (const auto &parts = LQLiveHelper::getInstance().roomParts)
                    tourTap(&parts->functionView().liveHeaderView().bondsImageView());
            },
            [popup] {
                LQGuardianListView *shown = popup();
                // The screen can hold a popup that is not on view, so it must have a superview as
                // well as rows.
                return shown && shown->superview() && !shown->dataModelArray().isEmpty();
            },
            kBoardPagesWaitMs },
        { "guardian-popup-room-back",
            [popup] {
                if (LQGuardianListView *shown = popup())
                    shown->dismissView();
            },
            [popup] {
                LQGuardianListView *shown = popup();
                // Either outcome of the dismissal counts as closed: the screen no longer holds the
                // popup, or still holds it but it is off the view.
                return !shown || !shown->superview();
            } },
    };
}
