// The tour's broadcast: the requirements view, the start sheets, the code of
// conduct, a live broadcast and its end.
#include "AlertView.h"
#include "Button.h"
#include "CaptureAuthorization.h"
#include "DrawerController.h"
#include "LQCacheDataShare.h"
#include "LQHttpHelper.h"
#include "LQHttpParamsModel.h"
#include "LQLiveChatInputMenuView.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomParts.h"
#include "LQLiveUserInfoView.h"
#include "LQMainViewControllerHelper.h"
#include "LQPrivateLiveStartView.h"
#include "LQProceedsViewController.h"
#include "LQPushStreamView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomListSource.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQRouter.h"
#include "LQSegmentControlView.h"
#include "LQServerUrls.h"
#include "LQTextField.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQTourStandin.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevHttpHelper.h"
#include "LQVideoAuthorizationView.h"
#include "LQVideoEndView.h"
#include "LQVideoProtocolView.h"
#include "LQVideoStartView.h"
#include "NavigationController.h"
#include "RealTime.h"
#include "RunLoop.h"
#include "ScrollView.h"
#include "StreamPublisher.h"
#include "Window.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

// Someone in the broadcaster's room other than the broadcaster, else the
// stand-in's second seeded user.
QString broadcastViewer()
{
    const QString viewer
        = tourFirstOtherOnline(LQCacheDataShare::shareStore()->userDetailInfo()->uid);
    return viewer.isEmpty() ? QStringLiteral("10002") : viewer;
}

// Someone besides the broadcaster has come into the room.
bool memberArrived()
{
    const QString me = LQCacheDataShare::shareStore()->userDetailInfo()->uid;
    const auto users = LQRoomUsersManager::getOnlineUsersArray();
    return std::any_of(
        users.begin(), users.end(), [&me](const auto &user) { return user->uid != me; });
}

// The room's creation and the live screen's coming in, each a request and a
// screen's transition.
constexpr int kRoomWaitMs = 10000;
constexpr int kLiveScreenWaitMs = 10000;
// The demo's audience comes in every few of its turns.
constexpr int kArrivalWaitMs = platform::realTimeLimitMs(30000);
// The card shows once the service has answered for the user: real time, which
// a slower build and a busy machine stretch.
constexpr int kCardAnswerWaitMs = platform::realTimeLimitMs(10000);
// The real publisher's connection: real time in a slower build too.
constexpr qint64 kPublishWaitMs = platform::realTimeLimitMs(8000);
// Above the overlay's header: nothing but the camera menu's cover there.
constexpr qreal kBesideTheMenuY = 200;
// How long the broadcast that is closed by hand runs before its summary.
constexpr qint64 kSummaryLiveMs = 3000;
const QString kIntroduction = QStringLiteral("今晚一起唱歌");
// The camera menu's taps on the held clock; its picture once it has popped (0.15 s).
constexpr int kCameraMenuWaitMs = 10000;
constexpr qint64 kMenuPopMs = 300;
// The latest list asks again this often until the broadcast is listed.
constexpr qint64 kListReloadMs = 1000;
constexpr int kListedWaitMs = platform::realTimeLimitMs(10000);

QString myUid()
{
    return LQCacheDataShare::shareStore()->userDetailInfo()->uid;
}

// The latest list's first page, asked with the client's own request, is
// headed by the own broadcast (the grid leaves one's own room out); until it
// is, the list is asked again now and then.
bool ownBroadcastHeadsLatest(qint64 &lastAskedMs, const std::shared_ptr<QString> &first)
{
    if (*first == myUid())
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastAskedMs >= kListReloadMs) {
        lastAskedMs = now;
        LQVevOzevHttpHelper::getAnchorInfosInArea(0, LQHttpParamsModel::Latest, 1,
            LQRoomListSource::kFirstPageSize, {},
            [first](const LQAnchorPage &page) {
                *first = page.rooms.isEmpty() ? QString() : page.rooms.front()->roomId;
            },
            {});
    }
    return false;
}

// The latest grid on show holds rooms, none of them one's own.
bool latestGridLeavesOwnOut()
{
    auto *home = tourRoomsHome();
    if (!home)
        return false;
    const LQVevOzevAnchorList &rooms = home->lastedCollectionView().source().list().rooms();
    return !rooms.isEmpty() && std::none_of(rooms.begin(), rooms.end(), [](const auto &room) {
        return room->roomId == myUid();
    });
}

// A viewer of the demo's audience gives the broadcaster gifts (the stand-in's demo hook).
void playViewersGift(const QString &roomId)
{
    tourStandinPost(
        QStringLiteral("roomgift.html"), { { "roomId", roomId }, { "gid", "105" }, { "num", 2 } },
        [](const QVariantMap &, int) {},
        [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in played no gift (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

// Where the app presents the live screen from.
ui::ViewController *liveScreenPresenter()
{
    return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
}

LQProceedsViewController *proceedsShown()
{
    ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    return nav && !nav->isTransitioning()
        ? dynamic_cast<LQProceedsViewController *>(nav->topViewController())
        : nullptr;
}

LQLiveMainViewController *broadcastScreen()
{
    return LQLiveHelper::getInstance().liveVC.get();
}

LQLivePushPrepareView *broadcastPreparation()
{
    auto *screen = broadcastScreen();
    return screen ? screen->livePushPrepareView.get() : nullptr;
}

LQLiveUserInfoView *broadcastUserCard()
{
    auto *screen = broadcastScreen();
    return screen ? tourShown<LQLiveUserInfoView>(*screen->view()) : nullptr;
}

// The broadcaster's summary over the room, once a live has ended.
LQVideoEndView *broadcastEndView()
{
    auto *parts = LQLiveHelper::getInstance().roomParts.get();
    return parts ? parts->pushEndView() : nullptr;
}

bool broadcastScreenGone()
{
    const auto &live = LQLiveHelper::getInstance();
    return !live.isPlayVCPresented && live.navLive && !live.navLive->presentingViewController();
}

// A close of the live screen has taken it away.
LQTour::Phase liveScreenClosed()
{
    return { "the live screen closed", {}, broadcastScreenGone, kLiveScreenWaitMs };
}

bool broadcastStartSheet()
{
    auto *prep = broadcastPreparation();
    return prep && prep->startView && prep->startView->superview();
}

// The start sheet over the live screen, with the room created for it.
LQTour::Phase startSheetWithItsRoom()
{
    return { "the start sheet and its room", [] { LQRouter::startPushLive(); },
        [] { return broadcastStartSheet() && LQRoomInfoManager::shareManager()->isLiving(); },
        kRoomWaitMs };
}

// The live on screen: its push view, the sheet gone, the close button shown.
bool broadcastOnScreen()
{
    auto *screen = broadcastScreen();
    return screen && screen->pushView && screen->pushView->pushStreamModel
        && !(broadcastPreparation() && broadcastPreparation()->superview())
        && !screen->closeBtn->isHidden();
}

// The camera menu while it is open (none while it closes).
LQLiveChatInputMenuView *openCameraMenu()
{
    LQLiveFunctionView *overlay = tourRoomOverlay();
    LQLiveChatInputMenuView *menu = overlay ? overlay->chatInputView().menuView() : nullptr;
    return menu && menu->bgView().alpha() > 0 ? menu : nullptr;
}

bool cameraMenuClosed()
{
    LQLiveFunctionView *overlay = tourRoomOverlay();
    return overlay && !overlay->chatInputView().menuView();
}

void tapCameraMenuItem(int type)
{
    if (LQLiveChatInputMenuView *menu = openCameraMenu())
        for (const auto &item : menu->btnArr())
            if (item->tag() == type)
                tourTap(item.get());
}

} // namespace

LQTour::Step LQTour::cameraTorchStep()
{
    const auto publisher = [] {
        auto *screen = broadcastScreen();
        return screen ? screen->pushView.get() : nullptr;
    };
    const auto onCamera = [publisher](media::VideoSource::Position position) {
        auto *view = publisher();
        return view && view->gpuStreamerKit && view->gpuStreamerKit->video().position() == position;
    };
    // A tap on an item lands once the menu has popped to its full size.
    const auto openedAt = std::make_shared<qint64>(0);
    const auto openMenu = [openedAt] {
        tourTap(tourRoomTool(LQLiveChatInputView::Camera));
        *openedAt = platform::RunLoop::main().nowMs();
    };
    const auto popped = [openedAt] {
        return openCameraMenu() && platform::RunLoop::main().nowMs() - *openedAt >= kMenuPopMs;
    };
    // The menu of the last step is open: the back camera first, then the torch.
    return { .name = "camera-menu-torch",
        .act = [] { tapCameraMenuItem(LQLiveChatInputMenuView::SwitchCamera); },
        .done =
            [] {
                const LQLiveChatInputMenuView *menu = openCameraMenu();
                return menu && menu->btnArr().front()->currentTitle() == QStringLiteral("关闭闪光灯");
            },
        .timeoutMs = kCameraMenuWaitMs,
        .handClockMs = kMenuPopMs,
        .phases = {
            { "the back camera", {},
                [onCamera] {
                    return cameraMenuClosed() && onCamera(media::VideoSource::Position::Back);
                } },
            { "the menu again", openMenu, popped },
            { "the torch on", [] { tapCameraMenuItem(LQLiveChatInputMenuView::FlashLight); },
                [publisher] {
                    return cameraMenuClosed() && publisher() && publisher()->isTorchOn;
                } },
            { "the menu with the torch on", openMenu, {} },
        } };
}

void LQTour::roomPush(
    const QString &roomId, int cid, const QVariantMap &body, std::function<void()> then)
{
    tourStandinPost(
        QStringLiteral("roompush.html"),
        { { "roomId", roomId }, { "cid", cid },
            { "body",
                QString::fromUtf8(
                    QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact)) } },
        [then = std::move(then)](const QVariantMap &, int) {
            if (then)
                then();
        },
        [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in played no room frame (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

std::vector<LQTour::Step> LQTour::broadcastSteps()
{
    using media::CaptureAuthorization;
    // The sheet's start, without a share: the live screen comes in.
    const Phase started { "the live on screen",
        [this] {
            auto &sheet = *broadcastPreparation()->startView;
            sheet.layoutIfNeeded(); // tapped before its first frame
            if (sheet.selTag() != 0)
                tapView(sheet.shareButton(sheet.selTag()));
            tapView(&sheet.startButton());
        },
        broadcastOnScreen, kLiveScreenWaitMs };
    // The coupons the broadcaster held before any gift of the run.
    const auto bondsBefore = std::make_shared<qint64>(0);
    const auto lastAskedMs = std::make_shared<qint64>(0);
    const auto since = std::make_shared<qint64>(0);
    const auto sinceNow = [since] { *since = QDateTime::currentMSecsSinceEpoch(); };
    const auto elapsed = [since] { return QDateTime::currentMSecsSinceEpoch() - *since; };
    // The audience comes and goes meanwhile: the card checked is the one tapped.
    const TourTappedCard viewerCard = tourTappedCard(
        broadcastViewer,
        [](const QString &uid) {
            if (auto *parts = LQLiveHelper::getInstance().roomParts.get())
                parts->showUserCard(uid);
        },
        [](const QString &uid) {
            const auto *card = broadcastUserCard();
            return card && card->y() == 0 && card->roomUserInfoModel() && card->shownUid() == uid;
        });
    return {
        // "开播" without the camera: what is missing.
        { "broadcast-requirements",
            [] {
                if (const auto &drawer
                    = LQMainViewControllerHelper::defaultHelper().leftSliderController())
                    drawer->closeDrawer(false);
                CaptureAuthorization::setStatus(
                    CaptureAuthorization::Device::Camera, CaptureAuthorization::Denied);
                LQRouter::startPushLive();
            },
            [] {
                auto *prep = broadcastPreparation();
                return prep && prep->authView && prep->authView->superview();
            } },
        { .name = "start-sheet",
            .act =
                [this] {
                    CaptureAuthorization::reset();
                    tapView(&broadcastPreparation()->authView->closeButton());
                },
            .done = broadcastStartSheet,
            .phases = { liveScreenClosed(),
                { "the start sheet", [] { LQRouter::startPushLive(); }, {} } } },
        // The sheet alone: nothing of the room watched before is drawn over it.
        { "broadcast-start-sheet-clear", {},
            [] { return broadcastStartSheet() && !tourRoomOverlay(); } },
        // An introduction typed into the sheet's field reads over the preview.
        { "broadcast-introduction-typed",
            [this] {
                LQTextField &field = broadcastPreparation()->startView->themeTextField();
                tapView(&field);
                field.becomeFirstResponder();
                field.insertText(kIntroduction);
            },
            [] {
                auto *prep = broadcastPreparation();
                return prep && prep->startView
                    && prep->startView->themeTextField().text() == kIntroduction
                    && prep->startView->themeTextField().isFirstResponder();
            } },
        // Nothing in the client starts it; shown over the sheet for a look.
        { "code-of-conduct", [] { broadcastPreparation()->showCodeOfConduct(); },
            [] {
                auto *prep = broadcastPreparation();
                return prep && prep->protocolView && prep->protocolView->superview();
            } },
        { .name = "private-start-sheet",
            .act = [this] { tapView(&broadcastPreparation()->protocolView->closeButton()); },
            .done =
                [] {
                    auto *prep = broadcastPreparation();
                    return prep && prep->privateStartView && prep->privateStartView->superview();
                },
            .phases = { liveScreenClosed(),
                { "the family live's sheet",
                    [] {
                        const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
                        LQLiveHelper::startPrivateLiveWithFid(
                            QStringLiteral("10002"), user->nickname + QStringLiteral("的家族直播"));
                    },
                    {} } } },
        // Started without a share: the room is created and the publisher connects.
        { .name = "broadcast-live",
            .act = [this] { tapView(&broadcastPreparation()->privateStartView->closeButton()); },
            // The publisher has connected, or said why it cannot (no RTMP server).
            .done =
                [elapsed] {
                    using State = media::StreamPublisher::State;
                    const auto *screen = broadcastScreen();
                    const auto *kit = screen && screen->pushView
                        ? screen->pushView->gpuStreamerKit.get()
                        : nullptr;
                    const State state = kit ? kit->state() : State::Idle;
                    return state == State::Connected || state == State::Error
                        || elapsed() > kPublishWaitMs;
                },
            .timeoutMs = int(kPublishWaitMs) + 2000,
            .phases = { liveScreenClosed(), startSheetWithItsRoom(),
                { started.name,
                    [act = started.act, sinceNow] {
                        act();
                        sinceNow();
                    },
                    started.done, started.timeoutMs } } },
        // One client plays both anchor and viewer: the live screen steps
        // aside for the rooms tab. The service lists the broadcast first in
        // its latest page; the grid on show, one's own, leaves it out.
        { .name = "latest-leaves-own-broadcast-out",
            .act =
                [bondsBefore] {
                    *bondsBefore
                        = LQCacheDataShare::shareStore()->userDetailInfo()->bonds.toLongLong();
                    const auto &live = LQLiveHelper::getInstance();
                    if (ui::ViewController *from
                        = live.navLive ? live.navLive->presentingViewController() : nullptr)
                        from->dismissViewController(false);
                },
            .done =
                [lastAskedMs, first = std::make_shared<QString>()] {
                    return ownBroadcastHeadsLatest(*lastAskedMs, first) && latestGridLeavesOwnOut();
                },
            .timeoutMs = kListedWaitMs,
            .phases = { { "the rooms tab's latest list",
                [this] {
                    if (auto *home = tourRoomsHome())
                        tapView(home->segView()
                                    .itemBtns()
                                    .at(size_t(LQVevOzevHomeViewController::Latest))
                                    .get());
                },
                [] {
                    auto *home = tourRoomsHome();
                    if (!home || !home->view()->window())
                        return false;
                    return home->homePageScrollView().contentOffset().x() > 0;
                } } } },
        // Back on the live screen, a viewer's gifts: the header shows one's own
        // name, head and the bonds they paid.
        { "broadcast-own-header",
            [] {
                if (ui::ViewController *from = liveScreenPresenter())
                    from->presentViewController(LQLiveHelper::getInstance().navLive, true);
                playViewersGift(myUid());
            },
            [bondsBefore] {
                auto *parts = LQLiveHelper::getInstance().roomParts.get();
                const auto &live = LQLiveHelper::getInstance();
                if (!parts || !broadcastOnScreen() || !live.navLive
                    || !live.navLive->presentingViewController())
                    return false;
                const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
                const LQLiveHeaderView &header = parts->functionView().liveHeaderView();
                return header.nicknameLabel().text() == me->nickname
                    && !header.headPicImageView().image().isNull()
                    && header.boundsCountLabel().text().toLongLong() > *bondsBefore;
            },
            kCardAnswerWaitMs },
        cameraMenuStep(),
        cameraTorchStep(),
        // The broadcaster opens a viewer's card (the role buttons of the anchor).
        { "user-card-broadcaster",
            [this, open = viewerCard.act] {
                // A touch beside the camera menu closes it.
                if (LQLiveFunctionView *overlay = tourRoomOverlay();
                    overlay && overlay->chatInputView().menuView())
                    window().tap(QPointF(window().width() / 2, kBesideTheMenuY));
                open();
            },
            viewerCard.done, kCardAnswerWaitMs },
        { "room-ended-broadcaster",
            [] {
                if (auto *card = broadcastUserCard())
                    card->dismissViewWithAnimated(false);
                roomPush(LQCacheDataShare::shareStore()->userDetailInfo()->uid, 11001,
                    { { "looknum", 36 } });
            },
            [] { return !LQRoomInfoManager::shareManager()->isLiving(); } },
        // Another short broadcast, ended by the broadcaster's own close: the
        // summary counts its time, onlookers, bonds and likes.
        { .name = "broadcast-ended-summary",
            .act =
                [] {
                    if (LQVideoEndView *end = broadcastEndView())
                        end->backButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
                },
            .done =
                [] {
                    const LQVideoEndView *end = broadcastEndView();
                    return end && end->superview()
                        && end->videoTimeLabel().text() != LQVideoEndView::durationText(0)
                        && end->onlookersLabel().text().toInt() > 0;
                },
            .phases = { liveScreenClosed(), startSheetWithItsRoom(), started,
                // The summary's time is the live's real time.
                { "a live of a few seconds", sinceNow,
                    [elapsed] { return elapsed() >= kSummaryLiveMs; }, kSummaryLiveMs * 2 },
                // The header shows a member of the audience come in, whom the
                // summary then counts among the onlookers.
                { "a member's arrival", {}, memberArrived, kArrivalWaitMs },
                { "the close's confirmation", [] { broadcastScreen()->closeVC(); },
                    [this] { return shownAlert() != nullptr; } },
                { "the summary", [this] { shownAlert()->dismissWithClickedButtonIndex(1); },
                    {} } } },
        // The gifts of the run paid the broadcaster: the proceeds count them.
        { .name = "proceeds-after-gifts",
            .act =
                [] {
                    if (LQVideoEndView *end = broadcastEndView())
                        end->backButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
                },
            .done =
                [bondsBefore] {
                    auto *proceeds = proceedsShown();
                    return proceeds && proceeds->bondsButton()->title().toLongLong() > *bondsBefore;
                },
            .timeoutMs = kCardAnswerWaitMs,
            .phases = { liveScreenClosed(),
                { "the proceeds", [] { openDrawerItem(QStringLiteral("我的收益")); },
                    [] { return proceedsShown() != nullptr; } } } },
    };
}
