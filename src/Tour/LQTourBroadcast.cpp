// The tour's broadcast: the requirements view, the start sheets, the code of
// conduct, a live broadcast and its end.
#include "Button.h"
#include "CaptureAuthorization.h"
#include "LQCacheDataShare.h"
#include "LQHttpHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomParts.h"
#include "LQLiveUserInfoView.h"
#include "LQPrivateLiveStartView.h"
#include "LQPushStreamView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQUserInfosModel.h"
#include "LQVideoAuthorizationView.h"
#include "LQVideoProtocolView.h"
#include "LQVideoStartView.h"
#include "NavigationController.h"
#include "StreamPublisher.h"
#include "Window.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cstdio>
#include <memory>

namespace
{

// Someone in the broadcaster's room other than the broadcaster, else the
// stand-in's second seeded user.
QString broadcastViewer()
{
    const QString me = LQCacheDataShare::shareStore()->userDetailInfo()->uid;
    for (const auto &user : LQRoomUsersManager::getOnlineUsersArray())
        if (user->uid != me)
            return user->uid;
    return QStringLiteral("10002");
}

constexpr int kBroadcastWaitMs = 15000;
constexpr qint64 kPublishWaitMs = 8000;
// Above the overlay's header: nothing but the camera menu's cover there.
constexpr qreal kBesideTheMenuY = 200;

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

bool broadcastScreenGone()
{
    const auto &live = LQLiveHelper::getInstance();
    return !live.isPlayVCPresented && live.navLive && !live.navLive->presentingViewController();
}

// Once the live screen has gone, starts again (once) what the next step shows.
std::function<bool()> afterClosing(std::function<void()> start, std::function<bool()> shown)
{
    return [start = std::move(start), shown = std::move(shown),
               started = std::make_shared<bool>(false)] {
        if (!*started) {
            if (!broadcastScreenGone())
                return false;
            *started = true;
            start();
        }
        return shown();
    };
}

} // namespace

void LQTour::roomPush(
    const QString &roomId, int cid, const QVariantMap &body, std::function<void()> then)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("standin/roompush.html")),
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
    // What "开播" in the rooms home asks for.
    const auto startLive = [] { LQRouter::startPushLive(); };
    const auto startSheet = [] {
        auto *prep = broadcastPreparation();
        return prep && prep->startView && prep->startView->superview();
    };
    const auto since = std::make_shared<qint64>(0);
    return {
        // "开播" without the camera: what is missing.
        { "broadcast-requirements",
            [startLive] {
                CaptureAuthorization::setStatus(
                    CaptureAuthorization::Device::Camera, CaptureAuthorization::Denied);
                startLive();
            },
            [] {
                auto *prep = broadcastPreparation();
                return prep && prep->authView && prep->authView->superview();
            } },
        { "start-sheet",
            [this] {
                CaptureAuthorization::reset();
                tapView(&broadcastPreparation()->authView->closeButton());
            },
            afterClosing(startLive, startSheet) },
        // Nothing in the client starts it; shown over the sheet for a look.
        { "code-of-conduct", [] { broadcastPreparation()->showCodeOfConduct(); },
            [] {
                auto *prep = broadcastPreparation();
                return prep && prep->protocolView && prep->protocolView->superview();
            } },
        { "private-start-sheet",
            [this] { tapView(&broadcastPreparation()->protocolView->closeButton()); },
            afterClosing(
                [] {
                    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
                    LQLiveHelper::startPrivateLiveWithFid(
                        QStringLiteral("10002"), user->nickname + QStringLiteral("的家族直播"));
                },
                [] {
                    auto *prep = broadcastPreparation();
                    return prep && prep->privateStartView && prep->privateStartView->superview();
                }) },
        // Started without a share: the room is created and the publisher connects.
        { "broadcast-live",
            [this] { tapView(&broadcastPreparation()->privateStartView->closeButton()); },
            afterClosing(startLive,
                [this, startSheet, since, tapped = std::make_shared<bool>(false)] {
                    if (!*tapped) {
                        // Touches wait for the screen to have come in.
                        if (!startSheet() || !LQRoomInfoManager::shareManager()->isLiving())
                            return false;
                        auto &sheet = *broadcastPreparation()->startView;
                        sheet.layoutIfNeeded(); // tapped before its first frame
                        if (sheet.selTag() != 0)
                            tapView(sheet.shareButton(sheet.selTag()));
                        tapView(&sheet.startButton());
                        *tapped = true;
                        *since = QDateTime::currentMSecsSinceEpoch();
                        return false;
                    }
                    auto *screen = broadcastScreen();
                    if (!screen->pushView || !screen->pushView->pushStreamModel
                        || (broadcastPreparation() && broadcastPreparation()->superview())
                        || screen->closeBtn->isHidden())
                        return false;
                    const auto *kit = screen->pushView->gpuStreamerKit.get();
                    return (kit && kit->state() == media::StreamPublisher::State::Connected)
                        || QDateTime::currentMSecsSinceEpoch() - *since > kPublishWaitMs;
                }),
            kBroadcastWaitMs },
        cameraMenuStep(),
        // The broadcaster opens a viewer's card (the role buttons of the anchor).
        { "user-card-broadcaster",
            [this] {
                // A touch beside the camera menu closes it.
                if (LQLiveFunctionView *overlay = tourRoomOverlay();
                    overlay && overlay->chatInputView().menuView())
                    window().tap(QPointF(window().width() / 2, kBesideTheMenuY));
                if (auto *parts = LQLiveHelper::getInstance().roomParts.get())
                    parts->showUserCard(broadcastViewer());
            },
            [] {
                const auto *card = broadcastUserCard();
                return card && card->y() == 0 && card->roomUserInfoModel()
                    && card->shownUid() == broadcastViewer();
            } },
        { "room-ended-broadcaster",
            [] {
                if (auto *card = broadcastUserCard())
                    card->dismissViewWithAnimated(false);
                roomPush(LQCacheDataShare::shareStore()->userDetailInfo()->uid, 11001,
                    { { "looknum", 36 } });
            },
            [] { return !LQRoomInfoManager::shareManager()->isLiving(); } },
    };
}
