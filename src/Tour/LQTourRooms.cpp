// The tour's walk through the rooms tab.
#include "Button.h"
#include "LQBannerView.h"
#include "LQCacheDataShare.h"
#include "LQLeftFunctionTableHeaderView.h"
#include "LQLeftSliderMainViewController.h"
#include "LQLiveHelper.h"
#include "LQLiveLoadingView.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQNotificationCenter.h"
#include "LQPlayStreamView.h"
#include "LQRoomInfoManager.h"
#include "LQRouter.h"
#include "LQSegmentControlView.h"
#include "LQTabBarViewController.h"
#include "LQTestViewController.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "LQVevOzevTestTableViewController.h"
#include "LQVideoEndedView.h"
#include "LQVideoOfficialEndView.h"
#include "Label.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "ScrollView.h"

#include <QDateTime>

#include <memory>

namespace
{

// Builds the tour's steps for the rooms tab, its developer screens and one live room from entry to
// leaving. A step pairs an action with a condition that is asked again until it holds, some with
// their own time limit. The lambdas run after the function that listed them has returned, so what
// an action and its condition share lives behind a shared pointer, and screens are looked up
// afresh when needed. Order matters: the live room's steps read its screen directly and rely on
// the entering steps having run first.
constexpr int kRoomPlayingWaitMs = 15000;
// The segment screen adds its fifth item after two seconds.
constexpr int kSegmentAppendWaitMs = LQTestViewController::kAppendMs + 2000;
// Kept shorter than kRoomPlayingWaitMs, so that a room without a picture passes at about 6 s, well
// before the step's own 15 s limit.
constexpr qint64 kPictureWaitMs = 6000;
// The end steps push their frames to this same id, so it must stay the room that
// enterLiveRoomSteps() opens.
const char *const kTourRoom = "10201";
const char *const kTourRoomImage = "room/40001.jpg";
// The tour user's diamonds before any gift (data/users.json).
const char *const kTourDiamondsAtStart = "500";

LQVevOzevHomeViewController *roomsHome()
{
    return tourRoomsHome();
}

ui::NavigationController *roomsNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navVevOzev().get();
}

// The screen on top of the rooms tab (the window's top is the drawer).
ui::ViewController *roomsTop()
{
    auto *nav = roomsNavigation();
    return nav ? nav->topViewController() : nullptr;
}

// Shows the seam between the followed list's last live card and its first row.
void scrollToFirstRow(LQVevOzevHomeTableView &table)
{
    // The live cards are the table's first rows, so their heights added up give the offset of the
    // first ordinary row.
    const int live = table.source().list().liveCount();
    qreal top = 0;
    for (int row = 0; row < live; ++row)
        top += table.heightOfRow(row);
    // Stops half a card short of the seam: two cards of 200 points give top 400 and offset 300, so
    // the lower half of the last card stays in view. With no live card the sum would be negative,
    // hence the floor at 0.
    table.setContentOffset({ 0, std::max<qreal>(0, top - table.heightOfRow(0) / 2) });
}

} // namespace

std::vector<LQTour::Step> LQTour::roomsSteps()
{
    // Copied into the steps that switch pages. Without a home screen it taps nothing, and the
    // step's condition then keeps answering false.
    auto segment = [this](int index) {
        if (auto *home = roomsHome())
            tapView(home->segView().itemBtns().at(size_t(index)).get());
    };
    // Takes a pointer to the home screen's accessor rather than the view itself, so one condition
    // serves both collections and the view is fetched anew at each call.
    auto listed = [](auto member) {
        return [member] {
            auto *home = roomsHome();
            return home && !(home->*member)().source().list().rooms().isEmpty();
        };
    };
    auto entered = std::make_shared<QString>();
    auto heldRoute = std::make_shared<std::function<void(const LQLiveRoomEntry &)>>();
    return {
        { "rooms-hot", [segment] { segment(LQVevOzevHomeViewController::Hot); },
            [] {
                auto *home = roomsHome();
                // Rooms alone are not enough here: the table's header must be in place too, or the
                // picture could be taken without it.
                return home && !home->hotTableView().source().list().rooms().isEmpty()
                    && home->hotTableView().tableHeaderView();
            } },
        { "rooms-latest", [segment] { segment(LQVevOzevHomeViewController::Latest); },
            listed(&LQVevOzevHomeViewController::lastedCollectionView) },
        { "rooms-nearby", [segment] { segment(LQVevOzevHomeViewController::Nearby); },
            listed(&LQVevOzevHomeViewController::nearbyCollectionView) },
        { "rooms-followed", [segment] { segment(LQVevOzevHomeViewController::Followed); },
            [] {
                auto *home = roomsHome();
                if (!home || home->focuseTableView().source().list().liveCount() == 0)
                    return false;
                // Scrolled from the condition and not from the action, because the row heights can
                // be summed only once the list has its live cards.
                scrollToFirstRow(home->focuseTableView());
                return true;
            } },
        // Once the hot list is in place its first card is tapped, and the step
        // waits until the route to the live room was asked for; the route is
        // held for the step, so that the live room's own steps open the same
        // seeded room every time.
        { "rooms-enter-live",
            [segment, entered, heldRoute] {
                *heldRoute = LQRouter::shared().liveRoom;
                // Swapped in before the hot page is even chosen, so the later tap cannot open a
                // room. The space joined between id and address keeps the record from being empty
                // even if both are, so isEmpty() tells exactly whether the route was called.
                LQRouter::shared().liveRoom = [entered](const LQLiveRoomEntry &room) {
                    *entered = room.roomId + QLatin1Char(' ') + room.liveStreamUrl;
                };
                segment(LQVevOzevHomeViewController::Hot);
            },
            [this, entered, heldRoute, tapped = std::make_shared<bool>(false)] {
                if (!entered->isEmpty()) {
                    // The real route goes back before the step reports success, so the steps after
                    // it find the router as it was.
                    LQRouter::shared().liveRoom = *heldRoute;
                    return true;
                }
                auto *home = roomsHome();
                // The hot page lies at x 0, so this waits until the pages have scrolled back from
                // the followed list. The tapped flag keeps repeated calls from tapping the card
                // again.
                if (*tapped || !home || home->homePageScrollView().contentOffset().x() != 0
                    || home->hotTableView().source().list().rooms().isEmpty())
                    return false;
                auto &table = home->hotTableView();
                // Back to the top and laid out at once, so that the first row has its cell before
                // the cell is asked for.
                table.setContentOffset({ 0, 0 });
                table.layoutIfNeeded();
                tapView(table.cellForRowAtIndexPath({ 0, 0 }).get());
                *tapped = true;
                // Success is left to a later call, which finds the room recorded by the route.
                return false;
            } },
        { "rooms-back",
            [] {
                if (auto *nav = roomsNavigation())
                    nav->popToRootViewController(false);
            },
            [this] { return tabShown(LQTabBarViewController::TabVevOzev) && roomsHome(); } },
    };
}

std::vector<LQTour::Step> LQTour::developerScreenSteps()
{
    // Takes a factory, so the screen is made when the step runs and not when the list is built.
    // Popping to the root first puts the new screen directly on it, whatever an earlier step left
    // there.
    auto push = [](auto make) {
        return [make] {
            if (auto *nav = roomsNavigation()) {
                nav->popToRootViewController(false);
                nav->pushViewController(make(), false);
            }
        };
    };
    return {
        { "rooms-test-table",
            push([] { return std::make_shared<LQVevOzevTestTableViewController>(); }),
            [] {
                // The cast gives null for another kind of screen, so this also checks that the
                // pushed one is on top.
                auto *screen = dynamic_cast<LQVevOzevTestTableViewController *>(roomsTop());
                return screen && !screen->dataSource().isEmpty();
            } },
        { "rooms-test-segment", push([] { return std::make_shared<LQTestViewController>(); }),
            [] {
                auto *screen = dynamic_cast<LQTestViewController *>(roomsTop());
                return screen && screen->segmentView().items().size() == 5;
            },
            kSegmentAppendWaitMs },
        { "rooms-test-back",
            [] {
                if (auto *nav = roomsNavigation())
                    nav->popToRootViewController(false);
            },
            [] {
                auto *nav = roomsNavigation();
                // One controller left means that only the root remains.
                return nav && nav->viewControllers().size() == 1;
            } },
    };
}

std::vector<LQTour::Step> LQTour::liveRoomSteps()
{
    // The room is entered first, since the lists that follow act on the open room, and its end
    // steps come just before it is closed.
    std::vector<Step> steps = enterLiveRoomSteps();
    for (Step &step : roomGuardianSteps())
        steps.push_back(std::move(step));
    for (Step &step : roomOverlaySteps())
        steps.push_back(std::move(step));
    for (Step &step : roomMomentSteps())
        steps.push_back(std::move(step));
    for (Step &step : giftShowSteps())
        steps.push_back(std::move(step));
    for (Step &step : roomEffectsSteps())
        steps.push_back(std::move(step));
    for (Step &step : activitySteps())
        steps.push_back(std::move(step));
    // The family's switches to another anchor's room and back come last of
    // what the room shows: the service's restart then enters the room again.
    for (Step &step : roomFamilySteps())
        steps.push_back(std::move(step));
    for (Step &step : serviceRestartRoomSteps())
        steps.push_back(std::move(step));
    for (Step &step : roomEndSteps())
        steps.push_back(std::move(step));
    steps.push_back({ "room-left", [] { LQLiveHelper::getInstance().liveVC->closeVC(); },
        [] {
            const auto &live = LQLiveHelper::getInstance();
            // Both must hold: the helper no longer counts the room as presented, and the live
            // navigation has been taken off the screen that presented it.
            return !live.isPlayVCPresented && !live.navLive->presentingViewController();
        } });
    // The gifts sent in the room show in the drawer's balances.
    steps.push_back({ "drawer-after-spend",
        [this] {
            if (const auto &rooms = LQMainViewControllerHelper::defaultHelper().vevOzevVC())
                tapView(rooms->headImageView());
        },
        [this] {
            const auto &menu = LQMainViewControllerHelper::defaultHelper().leftSliderVC();
            const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
            // The balance must first differ from its starting "500"; otherwise a drawer still
            // showing the old amount would match the model and pass. Gold is only compared with
            // the model.
            return drawerFraction(1.0) && menu && me->diamond != kTourDiamondsAtStart
                && menu->headerView()->dimondBtn()->currentTitle() == me->diamond
                && menu->headerView()->goldBtn()->currentTitle() == me->gold;
        } });
    return steps;
}

std::vector<LQTour::Step> LQTour::enterLiveRoomSteps()
{
    // Set by the action of "room-playing" and read by its condition, so the picture's wait counts
    // from that step and not from the building of the list.
    const auto started = std::make_shared<qint64>(0);
    return {
        // A seeded live room, opened the way a tap on it opens it.
        { "room-entering",
            [] { LQRouter::openLiveRoom({ .roomId = kTourRoom, .imageUrl = kTourRoomImage }); },
            [] {
                const auto &live = LQLiveHelper::getInstance();
                return live.liveVC && live.navLive->presentingViewController()
                    && live.liveVC->liveLoadingView && !live.liveVC->liveLoadingView->isHidden();
            } },
        // Entered; the first picture when the demo feeds the room's stream.
        { "room-playing", [started] { *started = QDateTime::currentMSecsSinceEpoch(); },
            [started] {
                const auto &screen = LQLiveHelper::getInstance().liveVC;
                // Until the room's reply carries code "1" the step holds, however long the
                // picture's wait has already run.
                if (LQRoomInfoManager::shareManager()->roomInfoModel()->code != QLatin1String("1"))
                    return false;
                const bool picture = screen->playView && screen->playView->player()
                    && !screen->playView->player()->view()->image().isNull();
                // Without a picture the step passes once more than 6000 ms have gone since it
                // began. A room entered only after 9 s therefore passes at once, picture or not.
                return picture || QDateTime::currentMSecsSinceEpoch() - *started > kPictureWaitMs;
            },
            kRoomPlayingWaitMs },
        // The demo's rooms play a landscape stream: it fills the portrait room
        // keeping its proportions, its sides cropped. A tour without the
        // demo's streams has no picture to show.
        { "room-landscape-stream", {},
            [] {
                const auto &screen = LQLiveHelper::getInstance().liveVC;
                // Entered (the step before waits for it) with no stream
                // address in either reply: no player is made.
                if (!screen->playView || !screen->playView->player())
                    return screen->streamUrl.isEmpty();
                // An empty size passes because the step before may have ended without a picture.
                // Otherwise the frame must be wider than high: 1280 by 720 passes, 720 by 1280
                // does not.
                const QSizeF frame = screen->playView->player()->view()->image().size();
                return frame.isEmpty() || frame.width() > frame.height();
            } },
    };
}

std::vector<LQTour::Step> LQTour::roomEndSteps()
{
    return {
        { "room-paused",
            [] {
                LQTour::roomPush(QString::fromLatin1(kTourRoom), 11004, { { "state", 1 } });
            },
            [] {
                const auto &loading = LQLiveHelper::getInstance().liveVC->liveLoadingView;
                // The loading view was also up while the room was being entered, so its text is
                // compared as well to tell the pause from that.
                return !loading->isHidden()
                    && loading->loadingLabel->text() == QStringLiteral("主播暂停,马上回来");
            } },
        // The anchor ends the live: the viewer's end view. The service counts
        // the onlookers as a JSON number.
        { "room-ended-viewer",
            [] {
                const QString room = QString::fromLatin1(kTourRoom);
                // The second frame is sent from the first one's callback, so the state change goes
                // out before the end. The room id is captured by value because the callback may
                // run after this action has returned.
                LQTour::roomPush(room, 11004, { { "state", 0 } }, [room] {
                    LQTour::roomPush(room, 11001, { { "looknum", 128 } });
                });
            },
            [] { return !LQRoomInfoManager::shareManager()->isLiving(); } },
        { "viewer-end-count", {},
            [] {
                const auto *parts = LQLiveHelper::getInstance().roomParts.get();
                const LQVideoEndedView *end = parts ? parts->playEndView() : nullptr;
                // Reads the label up to its first space as a number: a text starting "128 " gives
                // 128, while one with no leading number gives 0 and keeps the step waiting.
                return end && end->superview()
                    && end->onlookersLabel().text().section(QLatin1Char(' '), 0, 0).toInt() > 0;
            } },
        { "room-ended-official",
            [] {
                const QString room = QString::fromLatin1(kTourRoom);
                LQTour::roomPush(room, 11004, { { "state", 0 } }, [room] {
                    // The same pair of frames as for the viewer's end, but this one carries a
                    // cause and a message in place of the count, and the step waits for the
                    // screen's officialEndView instead of the room parts' playEndView().
                    LQTour::roomPush(room, 11001,
                        { { "cause", 2 },
                            { "msg", QStringLiteral("该直播间因违反社区规范已被关闭") } });
                });
            },
            [] {
                const auto &end = LQLiveHelper::getInstance().liveVC->officialEndView;
                return end && end->superview();
            } },
    };
}
