/*
 * Starts watching or broadcasting a live room on one shared screen. The public entry points go
 * through beginWatch or beginBroadcast, which build the screen if needed and set the shared state:
 * the push flag, the live type and isPlayVCPresented. The screen is then presented from whatever
 * controller the presenter callback returns. Where a viewer's stream address is not known yet,
 * LQLiveHttpHelper is asked for it, and the reply fills streamModel and the screen before playing
 * starts.
 */
#include "LQLiveHelper.h"

#include "Application.h"
#include "LQCacheDataShare.h"
#include "LQDataStatisticsManager.h"
#include "LQLiveHttpHelper.h"
#include "LQLiveLoadingView.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQRoomInfoManager.h"
#include "Log.h"
#include "NavigationController.h"

namespace
{

// Holds a pointer, not the helper itself, so that resetInstance can destroy it and getInstance can
// build a new one.
std::unique_ptr<LQLiveHelper> &instance()
{
    static std::unique_ptr<LQLiveHelper> helper;
    return helper;
}

LQRoomInfoManager &helperRooms()
{
    return *LQRoomInfoManager::shareManager();
}

} // namespace

LQLiveHelper &LQLiveHelper::getInstance()
{
    if (!instance())
        instance() = std::make_unique<LQLiveHelper>();
    return *instance();
}

// The presenter goes with the helper, so setPresenter must be called again before anything can be
// shown.
void LQLiveHelper::resetInstance()
{
    instance().reset();
}

void LQLiveHelper::setPresenter(Presenter presenter)
{
    getInstance().m_presenter = std::move(presenter);
}

// Repeated calls keep the existing objects. The screen comes first, because the room parts are
// installed on it and the navigation controller is built around it.
void LQLiveHelper::initHelper()
{
    auto &helper = getInstance();
    if (!helper.liveVC) {
        helper.liveVC = std::make_shared<LQLiveMainViewController>();
        helper.roomParts = LQLiveRoomParts::install(helper.liveVC);
    }
    if (!helper.navLive)
        helper.navLive = std::make_shared<ui::NavigationController>(helper.liveVC);
}

ui::ViewController *LQLiveHelper::presenter() const
{
    return m_presenter ? m_presenter() : nullptr;
}

// Returns false, without running completion, when there is no presenter, no navigation controller,
// or the presenter already shows something.
bool LQLiveHelper::present(std::function<void()> completion)
{
    ui::ViewController *from = presenter();
    if (!from || !navLive || from->presentedViewController())
        return false;
    from->presentViewController(navLive, true, std::move(completion));
    return true;
}

void LQLiveHelper::beginWatch(qint64 liveType)
{
    initHelper();
    isPlayVCPresented = true;
    ui::Application::shared().setIdleTimerDisabled(true);
    helperRooms().setIsPush(false);
    type = liveType;
}

void LQLiveHelper::beginBroadcast(qint64 liveType)
{
    initHelper();
    ui::Application::shared().setIdleTimerDisabled(true);
    helperRooms().setIsPush(true);
    isPlayVCPresented = true;
    // Needs a signed-in user, whose record is dereferenced here.
    helperRooms().enterOwnRoom(*LQCacheDataShare::shareStore()->userDetailInfo());
    type = liveType;
    // A new broadcast never carries an earlier room's key.
    streamModel = std::make_shared<LQStreamModel>();
}

// With a stream address the room starts at once; without one the screen goes up in its entering
// state while the server is asked. An empty id, or a call while isPlayVCPresented is set, is
// ignored.
void LQLiveHelper::startPlayLiveWithRoomId(
    const QString &roomId, const QString &imageUrl, const QString &liveStreamUrl)
{
    auto &helper = getInstance();
    if (roomId.isEmpty() || helper.isPlayVCPresented)
        return;
    helper.beginWatch(LQLiveHttpHelper::PublicLive);
    // This room's commands carry this room's keys or none, never an earlier room's.
    helper.streamModel = std::make_shared<LQStreamModel>();
    const auto live = helper.liveVC;
    if (!liveStreamUrl.isEmpty()) {
        live->playLiveWithRoomId(roomId, imageUrl, liveStreamUrl);
        if (!helper.present([] { helperRooms().setIsLiving(true); })) {
            // Nothing shows the screen, so nothing will ever close it.
            LQLog(QStringLiteral("直播页面未能弹出"));
            helper.isPlayVCPresented = false;
        }
        return;
    }
    const std::weak_ptr<LQLiveMainViewController> weak = live;
    helper.present([weak] {
        helperRooms().setIsLiving(true);
        if (const auto screen = weak.lock())
            screen->showLiveEntering();
    });
    LQLiveHttpHelper::getRoomServerScoketWithRoomId(
        roomId, {}, int(helper.type),
        [weak, roomId, imageUrl](const std::shared_ptr<LQStreamModel> &stream) {
            // Tested before getInstance() is called, which would build a new helper if the old one
            // had been reset while the request ran.
            const auto screen = weak.lock();
            if (!screen)
                return;
            getInstance().streamModel = stream;
            helperRooms().setEnteringRoomId(roomId);
            screen->roomIpAddress = stream->ip;
            screen->roomIpPort = stream->port;
            screen->playLiveWithRoomId(roomId, imageUrl, stream->url);
        },
        [weak, roomId, imageUrl](const QString &, int, const QVariantMap &) {
            // A failed lookup still starts the room, with an empty stream address.
            if (const auto screen = weak.lock())
                screen->playLiveWithRoomId(roomId, imageUrl, {});
        });
}

void LQLiveHelper::startPlayPrivateLiveWithRoomId(
    const QString &roomId, const QString &imageUrl, const QString &roomKey)
{
    auto &helper = getInstance();
    if (roomId.isEmpty() || helper.isPlayVCPresented)
        return;
    helper.beginWatch(LQLiveHttpHelper::PrivateFamilyLive);
    const auto live = helper.liveVC;
    const std::weak_ptr<LQLiveMainViewController> weak = live;
    // Makes present()'s presenter test beforehand, so that the living flag and the room id are set
    // before the transition starts, not in its completion as for a public room.
    if (ui::ViewController *from = helper.presenter(); from && !from->presentedViewController()) {
        helperRooms().setIsLiving(true);
        helperRooms().setEnteringRoomId(roomId);
        helper.present([weak] {
            if (const auto screen = weak.lock())
                screen->showLiveEntering();
        });
    }
    LQLiveHttpHelper::getRoomServerScoketWithRoomId(
        roomId, roomKey, int(helper.type),
        [weak, roomId, imageUrl, roomKey](const std::shared_ptr<LQStreamModel> &stream) {
            const auto screen = weak.lock();
            if (!screen)
                return;
            auto &h = getInstance();
            // The helper and this reply now share one object, so the keys written through stream
            // below are the helper's too, and are in place before playing starts.
            h.streamModel = stream;
            screen->roomIpAddress = stream->ip;
            screen->roomIpPort = stream->port;
            // The caller's key wins over the reply's.
            stream->vdoid = roomKey;
            stream->roomKey = roomKey;
            screen->playLiveWithRoomId(roomId, imageUrl, stream->url);
        },
        [weak, roomId, imageUrl, roomKey](const QString &, int, const QVariantMap &) {
            const auto screen = weak.lock();
            if (!screen)
                return;
            auto &h = getInstance();
            h.streamModel->vdoid = roomKey;
            h.streamModel->roomKey = roomKey;
            screen->playLiveWithRoomId(roomId, imageUrl, {});
        });
}

// The push starts before the screen is shown; if it cannot be shown, notPresented closes it again.
void LQLiveHelper::startPushLive()
{
    auto &helper = getInstance();
    helper.beginBroadcast(LQLiveHttpHelper::PublicLive);
    LQDataStatisticsManager::startPushLive();
    helper.liveVC->pushLive();
    if (!helper.present([] { helperRooms().setIsLiving(true); }))
        helper.notPresented();
}

void LQLiveHelper::startPrivateLiveWithFid(const QString &fid, const QString &title)
{
    auto &helper = getInstance();
    helper.beginBroadcast(LQLiveHttpHelper::PrivateFamilyLive);
    // Set before the screen starts the broadcast, so the title is already in place by then.
    helper.title = title;
    helper.liveVC->startPrivateLiveWithFid(fid);
    if (ui::ViewController *from = helper.presenter(); from && !from->presentedViewController()) {
        helperRooms().setIsLiving(true);
        // Needs no completion, since the living flag is already set.
        helper.present({});
    } else {
        helper.notPresented();
    }
}

void LQLiveHelper::notPresented()
{
    // Nothing shows the screen, so nothing would ever close it or the
    // preparation running on it.
    LQLog(QStringLiteral("直播页面未能弹出"));
    liveVC->closeVCDirectlyAndCleanPrepareView();
}
