/*
 * Runs one reusable screen for watching and for broadcasting, with the room manager's isPush()
 * telling the two apart. Watching starts in playLiveWithRoomId, which shows the loading view, gets
 * the chat socket connected and enters the room; broadcasting passes from the start sheet in
 * prepareBroadcast to roomCreated. Room frames then arrive as notifications in
 * receiveNotification, which passes them to the optional callbacks in m_parts. An empty roomId
 * means the room was left, and late lookup replies are checked against it. Once the helper's
 * isPlayVCPresented flag drops, notifications are ignored.
 */
#include "LQLiveMainViewController.h"

#include "Button.h"
#include "Image.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQHttpErrorMessage.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveHttpHelper.h"
#include "LQLiveLoadingView.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomSlots.h"
#include "LQLoginCacheOperate.h"
#include "LQPlayStreamView.h"
#include "LQPushStreamView.h"
#include "LQRoomInfoManager.h"
#include "LQRouter.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "LQVideoOfficialEndView.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TextInput.h"

#include <utility>

const QString LQLiveMainViewController::kEnterFailedToast = QStringLiteral("进入包房失败,请重试~");
const QString LQLiveMainViewController::kConnectFailedToast = QStringLiteral("哎呀,连接出错啦~");
const QString LQLiveMainViewController::kRoomFullToast = QStringLiteral("包房已满,请稍后尝试~");
const QString LQLiveMainViewController::kKickedToast
    = QStringLiteral("已被踢出包房,30分钟内无法进入!");
const QString LQLiveMainViewController::kEndBroadcastQuestion = QStringLiteral("确定要结束直播吗?");

namespace
{

// Results of entering a room. Refusals are negative, which refusedWithoutOwnAnswer relies on;
// ended, full and kicked have their own branch in applyEnterReply. The ended code also comes back
// as an error of the room address lookup.
constexpr int kEntered = 1;
constexpr int kLiveEnded = -20036;
constexpr int kRoomFull = -20019;
constexpr int kKicked = -20012;
constexpr int kGagControllerRefused = -20057;
constexpr qreal kCloseSide = LQLiveHeaderView::kCloseButtonSide;
constexpr qreal kCloseTop = 30;
constexpr qreal kLoadingWidth = 50;
constexpr qreal kLoadingHeight = 70;
const char *const kCloseImage = "Live_Close";

LQRoomInfoManager &liveRooms()
{
    return *LQRoomInfoManager::shareManager();
}

LQLiveHelper &entry()
{
    return LQLiveHelper::getInstance();
}

// A missing or non-numeric cause converts to 0, so such an end gets the ordinary end view.
bool isOfficialEnd(const QVariantMap &body)
{
    const int cause = body.value("cause").toInt();
    return cause == 1 || cause == 2;
}

// Compares as text because QVariant turns the number 1 into "1" and a boolean into "true", so one
// test covers numbers, booleans and strings. A missing value becomes empty text and counts as
// false.
bool isTrueFlag(const QVariant &value)
{
    const QString text = value.toString();
    return text == QLatin1String("1")
        || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

LQLiveMainViewController::LQLiveMainViewController()
{
    setNavigationBarHidden(true);
}

LQLiveMainViewController::~LQLiveMainViewController() = default;

// Sets up only the side that is active when the view loads. The screen is reused later for the
// other side, so the entry methods call the same init methods again, and each of those must bear
// repeated calls.
void LQLiveMainViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::black);
    registNotification();
    retryTime = 0;
    if (isPush()) {
        initPushView();
    } else {
        // The loading view goes in first because initPlayView places the player directly above it.
        initLiveLoadingView();
        initPlayView();
    }
    initCloseBtn();
}

void LQLiveMainViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    setNavigationBarHidden(true);
}

bool LQLiveMainViewController::isPush() const
{
    return liveRooms().isPush();
}

// Reads the helper's flag and not the view hierarchy. The flag has to be set before
// playLiveWithRoomId is called, or that call returns without doing anything.
bool LQLiveMainViewController::isOnScreen() const
{
    return entry().isPlayVCPresented;
}

void LQLiveMainViewController::initLiveLoadingView()
{
    const QRectF screen = ui::Screen::main().bounds();
    if (!liveLoadingView) {
        liveLoadingView
            = std::make_shared<LQLiveLoadingView>(QRectF(screen.width() / 2 - kLoadingWidth / 2,
                screen.height() * 0.382 - kLoadingHeight / 2, kLoadingWidth, kLoadingHeight));
        // The overlay covers the screen so its texts are seen; the picture
        // keeps the named place.
        liveLoadingView->setFrame(screen);
    }
    // Runs on each entry, also when the view is already attached: index 0 puts it back beneath the
    // player and the overlay.
    view()->insertSubview(liveLoadingView, 0);
}

void LQLiveMainViewController::showLiveEntering()
{
    initLiveLoadingView();
    liveLoadingView->showLiveEntering();
}

void LQLiveMainViewController::initPlayView()
{
    if (!playView)
        playView = std::make_shared<LQPlayStreamView>(ui::Screen::main().bounds());
    // A player that is already attached keeps its place, so repeated calls do not disturb the
    // stacking. Without an attached loading view it goes to the bottom, under the overlay and the
    // close button.
    if (!playView->superview()) {
        if (liveLoadingView && liveLoadingView->superview())
            view()->insertSubviewAbove(playView, liveLoadingView.get());
        else
            view()->insertSubview(playView, 0);
    }
}

void LQLiveMainViewController::initPushView()
{
    // quitPush and closeVCDirectlyAndCleanPrepareView reset the pointer, so the next broadcast
    // gets a new view with its preview enabled; otherwise the existing one stays in use.
    if (pushView)
        return;
    pushView = std::make_shared<LQPushStreamView>(ui::Screen::main().bounds());
    view()->insertSubview(pushView, 0);
    pushView->enablePreview();
}

// Called last on each entry: the room parts are handed the same parent view just before, and
// anything they add there would lie over the button. A second call therefore only unhides it and
// brings it forward.
void LQLiveMainViewController::initCloseBtn()
{
    if (closeBtn) {
        closeBtn->setHidden(false);
        view()->bringSubviewToFront(closeBtn.get());
        return;
    }
    const QRectF screen = ui::Screen::main().bounds();
    closeBtn = std::make_shared<ui::Button>(
        QRectF(screen.width() - kCloseSide, kCloseTop, kCloseSide, kCloseSide));
    closeBtn->setImage(ui::Image::named(QString::fromLatin1(kCloseImage)));
    closeBtn->imageView()->setContentMode(ui::ContentMode::Center);
    // The screen owns the button, so a strong pointer in its handler would form a cycle and keep
    // the screen alive.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    closeBtn->addTarget(ui::Control::TouchUpInside, [weak](ui::Control &) {
        if (const auto self = weak.lock())
            static_cast<LQLiveMainViewController &>(*self).closeVC();
    });
    view()->addSubview(closeBtn);
}

// Serves the first entry, the retry after a failed address lookup and the switch to another room,
// so each step must work on a screen that is already in use. An empty room or a screen not flagged
// as presented ends it at once.
void LQLiveMainViewController::playLiveWithRoomId(
    const QString &room, const QString &image, const QString &stream)
{
    if (room.isEmpty() || !isOnScreen())
        return;
    // The retry passes these very members as arguments, so assigning them leaves them unchanged.
    // Clearing roomId before room is last used would empty the argument as well.
    roomId = room;
    // A new entry starts without the mark of an earlier refusal, so its first 10000 reply is
    // handled normally.
    m_enteringAfterRefusal = false;
    imageUrl = image;
    streamUrl = stream;
    liveRooms().setEnteringRoomId(room);
    view(); // the views exist from here on
    initLiveLoadingView();
    initPlayView();
    liveLoadingView->showLiveEntering();
    connectRoomSocket();
    playView->setHidden(false);
    // The old room's contents are cleared before enterRoom below, which would otherwise start with
    // them still in place.
    if (m_parts.clearAllData)
        m_parts.clearAllData();
    // The previous stream stops even when no new address is known yet, so the old room does not
    // play on behind the new one.
    playView->stopPlay();
    if (!streamUrl.isEmpty())
        playView->playStreamWithUrl(streamUrl);
    if (m_parts.enterRoom)
        m_parts.enterRoom(*view());
    initCloseBtn();
    // The corner asks once the room has had a moment to start.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The delay can outlast the visit, so both the screen and its flag are checked again when it
    // fires.
    m_activityLoad = platform::RunLoop::main().after(kActivityLoadDelayMs, [weak] {
        const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
        if (self && self->isOnScreen())
            self->loadActivityData();
    });
}

void LQLiveMainViewController::loadActivityData()
{
    // Private family lives (type 1) go without the activity corner.
    if (entry().type != 1 && m_parts.loadActivityData)
        m_parts.loadActivityData();
}

// Takes the shortest way in. An open socket only needs the enter message; a host and port from an
// earlier lookup are connected directly; otherwise the address is requested, stored and then
// connected. Retries from afterConnect come back through here and thus reuse the stored address.
void LQLiveMainViewController::connectRoomSocket()
{
    const auto stream = entry().streamModel;
    if (LQSocketBarCenter::isConnected()) {
        LQSocketBarHelper::socketEnterChatBarWithRoomId(roomId, stream->roomKey, int(entry().type));
        return;
    }
    if (!roomIpAddress.isEmpty() && !roomIpPort.isEmpty()) {
        connectTo(roomIpAddress, roomIpPort);
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The viewer may leave or change rooms before the reply comes. Both handlers compare the room
    // asked about with the current one and drop the reply on a mismatch; after quitPlay the
    // current one is empty and cannot match.
    const QString asked = roomId;
    LQLiveHttpHelper::getRoomServerScoketWithRoomId(
        roomId, {}, int(entry().type),
        [weak, asked](const std::shared_ptr<LQStreamModel> &reply) {
            const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
            if (!self || self->roomId != asked)
                return;
            entry().streamModel = reply;
            self->roomIpAddress = reply->ip;
            self->roomIpPort = reply->port;
            self->connectTo(reply->ip, reply->port);
            // Failed lookups are not charged to the connection attempts that follow, which count
            // with the same field in afterConnect.
            self->retryTime = 0;
            // Entered without a stream address: the reply brings it.
            if (self->streamUrl.isEmpty() && !reply->url.isEmpty()) {
                self->streamUrl = reply->url;
                self->playView->playStreamWithUrl(reply->url);
            }
        },
        [weak, asked](const QString &, int code, const QVariantMap &reply) {
            const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
            if (!self || self->roomId != asked)
                return;
            // An ended live is a final answer and not a failure to retry: the summary is shown and
            // the screen stays open.
            if (code == kLiveEnded) {
                self->retryTime = 0;
                self->liveLoadingView->hideLoadingView();
                self->initEndView();
                self->showEnd(reply, isTrueFlag(reply.value("liked")));
                return;
            }
            // Counts lookups that failed in a row. With a limit of 3, failures at counts 0, 1 and
            // 2 enter again and the fourth gives up. This works because playLiveWithRoomId does
            // not touch the count.
            if (self->retryTime <= kMaxEnterRetries - 1) {
                ++self->retryTime;
                self->playLiveWithRoomId(self->roomId, self->imageUrl, self->streamUrl);
                return;
            }
            self->retryTime = 0;
            LQDialogView::showDialog(kEnterFailedToast);
            self->closeVC();
        });
}

void LQLiveMainViewController::connectTo(const QString &host, const QString &port)
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSocketBarCenter::socketConnectWithHost(host, port.toInt(), [weak](bool connected) {
        if (const auto self = weak.lock())
            static_cast<LQLiveMainViewController &>(*self).afterConnect(connected);
    });
}

// Success sends the enter message; failure tries again up to the limit, then shows the toast and
// leaves. The count returns to 0 after a success and after giving up, so the next room has its
// full number of attempts.
void LQLiveMainViewController::afterConnect(bool connected)
{
    if (connected) {
        LQSocketBarHelper::socketEnterChatBarWithRoomId(
            roomId, entry().streamModel->vdoid, int(entry().type));
        retryTime = 0;
        return;
    }
    if (roomId.isEmpty())
        return; // left meanwhile
    if (retryTime < kMaxEnterRetries) {
        ++retryTime;
        connectRoomSocket();
        return;
    }
    LQDialogView::showDialog(kEnterFailedToast);
    closeVC();
    retryTime = 0;
}

void LQLiveMainViewController::pushLive()
{
    prepareBroadcast(false, {});
}

void LQLiveMainViewController::startPrivateLiveWithFid(const QString &fid)
{
    prepareBroadcast(true, fid);
}

// Turns the reused screen into a start sheet over the camera preview. No room is connected here:
// that waits until the sheet reports a created room to roomCreated.
void LQLiveMainViewController::prepareBroadcast(bool isPrivate, const QString &fid)
{
    view();
    if (playView)
        playView->setHidden(true);
    // The earlier sheet gets its destory call, but the object is kept and added again below.
    if (livePushPrepareView)
        livePushPrepareView->destory();
    // The last room's summary and lines stay behind with it, not over the new start sheet.
    if (m_parts.clearAllData)
        m_parts.clearAllData();
    if (m_parts.hideOverlay)
        m_parts.hideOverlay();
    initPushView();
    if (liveLoadingView)
        liveLoadingView->hideLoadingView();
    // The sheets have their own close; the screen's shows once the room exists.
    if (closeBtn)
        closeBtn->setHidden(true);
    if (!livePushPrepareView)
        livePushPrepareView = std::make_shared<LQLivePushPrepareView>(ui::Screen::main().bounds());
    view()->addSubview(livePushPrepareView);
    const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
    // A broadcaster's room has their own user id as its id, so roomId is known before the room is
    // created.
    roomId = details->uid;
    imageUrl = details->face;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const std::function<void(std::shared_ptr<LQStreamModel>)> created
        = [weak](std::shared_ptr<LQStreamModel> stream) {
              if (const auto self = weak.lock())
                  static_cast<LQLiveMainViewController &>(*self).roomCreated(stream);
          };
    livePushPrepareView->fid = fid;
    // Both callbacks are written each time because the sheet is reused: the one for the other kind
    // of live must not survive from an earlier start. They are set before the permission check, so
    // they are in place whatever it leads to.
    livePushPrepareView->createRoomSuccessed = isPrivate ? nullptr : created;
    livePushPrepareView->createPrivateLiveRoomSuccessed = isPrivate ? created : nullptr;
    livePushPrepareView->permissionCheckWithIsPrivateLive(isPrivate);
}

// Leaves from the start sheet without the closing question, an end summary or a message to the
// room. The sheet and the preview are taken down only after the dismissal, so they remain visible
// while the screen animates out.
void LQLiveMainViewController::closeVCDirectlyAndCleanPrepareView()
{
    ui::TextInput::endEditing(*view(), true);
    roomId.clear();
    imageUrl.clear();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dismissScreen([weak] {
        // These shared flags are reset before the weak pointer is tested, so they drop even if the
        // screen is already gone.
        entry().isPlayVCPresented = false;
        liveRooms().setIsLiving(false);
        const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
        if (!self)
            return;
        if (self->livePushPrepareView) {
            self->livePushPrepareView->destory();
            // With the pointer empty, prepareBroadcast builds a new sheet next time.
            self->livePushPrepareView.reset();
        }
        if (self->pushView) {
            self->pushView->destory();
            self->pushView->removeFromSuperview();
            self->pushView.reset();
        }
        if (self->m_parts.clearAllData)
            self->m_parts.clearAllData();
    });
}

// Connects the chat socket first and starts pushing only once that succeeded. Unlike the viewer's
// path, a failed connection is not retried: a toast is shown and closeVC takes over.
void LQLiveMainViewController::roomCreated(const std::shared_ptr<LQStreamModel> &stream)
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSocketBarCenter::socketConnectWithHost(
        stream->ip, stream->port.toInt(), [weak, stream](bool connected) {
            const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
            if (!self)
                return;
            if (!connected) {
                LQDialogView::showDialog(kConnectFailedToast);
                self->closeVC();
                return;
            }
            self->loadActivityData();
            if (!self->pushView)
                self->initPushView();
            // The living type and the stream model are handed over before startPush, which needs
            // to know where it sends.
            self->pushView->setLivingType(int(entry().type));
            self->pushView->setPushStreamModel(stream);
            self->pushView->startPush();
            if (self->m_parts.setPublisher)
                self->m_parts.setPublisher(self->pushView);
            // Stored in the helper because leaving the room later reads its vdoid from there.
            entry().streamModel = stream;
            LQSocketBarHelper::socketEnterChatBarWithRoomId(
                self->roomId, stream->vdoid, int(entry().type));
            if (self->m_parts.enterRoom)
                self->m_parts.enterRoom(*self->view());
            // Shows the close button again, which prepareBroadcast had hidden.
            self->initCloseBtn();
        });
}

void LQLiveMainViewController::switchFamilyRoomWithRoomId(const QString &room, const QString &image)
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Read before the request, because the reply handler replaces the helper's stream model with
    // that of the next room.
    const QString leaving = entry().streamModel->vdoid;
    LQLiveHttpHelper::getRoomServerScoketWithRoomId(
        room, {}, int(entry().type),
        [weak, room, image, leaving](const std::shared_ptr<LQStreamModel> &stream) {
            const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
            if (!self)
                return;
            // Leave only once the next room is sure, so a failed switch
            // keeps the viewer in the room they are in.
            LQSocketBarHelper::socketExitChatRoomWithroomKey(leaving, int(entry().type));
            entry().streamModel = stream;
            // The old room is left by now but the socket is not closed here, so while it is open
            // connectRoomSocket only has to send the next enter message.
            self->playLiveWithRoomId(room, image, stream->url);
        },
        [](const QString &msg, int, const QVariantMap &) { LQDialogView::showDialog(msg); });
}

void LQLiveMainViewController::registNotification()
{
    // Drops earlier registrations, so a second call does not deliver each notification twice.
    m_observer.removeAll();
    for (const char *name : { "10000", "8888", "10021", "10024", "10001", "11001", "10023", "11004",
             "NetworkingStatuChanged", "SwitchLive", "10041", "10043", "10016", "11005" }) {
        const QString n = QString::fromLatin1(name);
        m_observer.observe(
            n, [this, n](const LQNotification &note) { receiveNotification(n, note.object); });
    }
    // Signed in elsewhere: the message socket's word, never a room's.
    m_observer.observe(QStringLiteral("1001"),
        LQSocketMessageCenter::pushesOnly(
            [this](const LQNotification &note) { receiveNotification(note.name, note.object); }));
}

// The order of the checks matters. Enter replies, the sign-in elsewhere, SwitchLive and network
// changes are handled before the test for the current room; the frames after it must name that
// room to have an effect.
void LQLiveMainViewController::receiveNotification(const QString &name, const QVariant &object)
{
    // The screen lives for the whole run: it acts only while it is shown.
    if (!isOnScreen())
        return;
    // Names such as "SwitchLive" convert to 0, which matches none of the numbers below, so they
    // are compared as text.
    const int cid = name.toInt();
    const auto frame = object.value<LQSocketMessagePtr>();
    // Without a frame the body is empty, and lookups in it give empty text or 0.
    const QVariantMap body = frame ? frame->getJsonDict() : QVariantMap();
    // A refusal without an answer of its own is not shown at first: the enter message is sent
    // again and the retry is marked. If a 10000 reply then brings code -5, its message is shown;
    // if it brings 1, it goes on to applyEnterReply as a normal entry.
    if (cid == 8888 && refusedWithoutOwnAnswer(body)) {
        m_enteringAfterRefusal = true;
        LQSocketBarHelper::socketEnterChatBarWithRoomId(
            roomId, entry().streamModel->vdoid, int(entry().type));
        return;
    }
    // The exchange clears the mark with whichever 10000 reply comes first, so a later refusal is
    // not taken for the answer to this retry.
    if (cid == 10000 && std::exchange(m_enteringAfterRefusal, false)
        && refusedWithoutOwnAnswer(body)) {
        LQDialogView::showDialog(LQHttpErrorMessage::getErrorMessageWithDict(body));
        return;
    }
    if (cid == 10000 || cid == 8888) {
        applyEnterReply(body);
        return;
    }
    if (cid == 1001) {
        // Both sides are ended without asking which is active: quitPlay dismisses the screen and
        // quitPush releases the camera view.
        quitPlay();
        quitPush();
        return;
    }
    if (name == QLatin1String("SwitchLive")) {
        // The guardian list belongs to the room being shown, so it closes even when no switch
        // follows. The switch itself needs a different, non-empty room and is ignored during a
        // broadcast.
        if (m_dismissGuardians)
            m_dismissGuardians();
        const QVariantMap room = object.toMap();
        const QString next = room.value("roomId").toString();
        if (!room.isEmpty() && !next.isEmpty() && next != roomId && !isPush())
            switchFamilyRoomWithRoomId(next, room.value("face").toString());
        return;
    }
    if (name == QLatin1String("NetworkingStatuChanged")) {
        const int status = object.toInt();
        // Status 1 is mobile data, as the tips below say. Both 1 and 2 restart the stream on the
        // changed connection; other values leave it alone.
        if (status != 1 && status != 2)
            return;
        if (isPush() && pushView) {
            if (status == 1 && m_parts.addTip)
                m_parts.addTip(
                    QStringLiteral("您当前正在3G/4G网络下直播"), QStringLiteral("温馨提醒"));
            pushView->restartPush();
        } else if (!isPush() && playView) {
            if (status == 1 && m_parts.addTip)
                m_parts.addTip(
                    QStringLiteral("您当前正在使用3G/4G网络"), QStringLiteral("主播温馨提醒"));
            playView->reloadPlayer();
        }
        return;
    }
    // Every room frame from here on, the role frames included, must name this room.
    if (!frame || !liveRooms().isCurrentRoom(frame->extend1))
        return;
    const auto record = liveRooms().roomInfoModel();
    switch (cid) {
    case 10021:
        if (m_parts.addOnlineUsers)
            m_parts.addOnlineUsers(body.value("users").toList());
        break;
    case 10024:
        if (m_parts.userEntered)
            m_parts.userEntered(body.value("user").toMap());
        if (m_parts.updateTotal)
            m_parts.updateTotal(body.value("num").toInt());
        break;
    case 10001:
        if (m_parts.userQuit)
            m_parts.userQuit(body);
        if (m_parts.updateTotal)
            m_parts.updateTotal(body.value("num").toInt());
        break;
    case 11001:
        // Under the start sheets no live of this screen runs yet: an end now
        // is the last live's, come late (the room tells the anchor who left
        // it), and its summary would cover the new sheet.
        if (livePushPrepareView && livePushPrepareView->superview())
            break;
        liveEnded(body);
        break;
    case 10023: {
        // Room chat lines come as 10023 too; only a frame about the bonds
        // or the guardian may change them.
        if (!body.contains("bonds") && !body.contains("guard"))
            break;
        const QString guard = body.value("guard").toString();
        record->bonds = body.value("bonds").toString();
        if (guard != record->guard) {
            record->guard = guard;
            if (m_parts.setGuard)
                m_parts.setGuard(guard);
            if (m_parts.addOnlineUsers)
                m_parts.addOnlineUsers({});
        }
        if (m_parts.updateFunctionView)
            m_parts.updateFunctionView();
        break;
    }
    case 11004: {
        if (isPush() || !playView || !playView->player())
            break;
        // State 1 hides the player's picture to uncover the pause view beneath it, and 0 reverses
        // this and reloads the stream. A missing state also reads as 0 and counts as a resume.
        const int state = body.value("state").toInt();
        if (state == 1) {
            playView->player()->view()->setHidden(true);
            liveLoadingView->showLivePause();
        } else if (state == 0) {
            playView->player()->view()->setHidden(false);
            liveLoadingView->hideLoadingView();
            playView->reloadPlayer();
        }
        break;
    }
    case 10041:
        record->liveControl = QStringLiteral("1");
        if (m_parts.addTip)
            m_parts.addTip(QStringLiteral("你已成为主播的场控"), {});
        break;
    case 10043:
        record->liveControl = QStringLiteral("0");
        break;
    case 11005:
        if (m_parts.showRecommendAnchor)
            m_parts.showRecommendAnchor(isTrueFlag(body.value("live")));
        break;
    case 10016:
        // Only this one refusal is reported; other results of a gag request pass without a message
        // here.
        if (body.value("code").toInt() == kGagControllerRefused)
            LQAlertView::showAlertWithTitle(
                {}, QStringLiteral("不能对其他场控禁言"), QStringLiteral("确定"), {}, {});
        break;
    default:
        break;
    }
}

// Tells whether a reply is a refusal that deserves the second try. A missing code reads as 0 and
// is no refusal; -20019 gives false because a full room has its own toast, while -5 gives true. A
// reply that names no room is taken as meant for this one, and one naming another room is not.
bool LQLiveMainViewController::refusedWithoutOwnAnswer(const QVariantMap &body) const
{
    const int code = body.value("code").toString().toInt();
    if (code >= 0 || code == kLiveEnded || code == kRoomFull || code == kKicked || roomId.isEmpty())
        return false;
    const QString named = body.value("roomId").toString();
    return named.isEmpty() || named == roomId;
}

void LQLiveMainViewController::applyEnterReply(const QVariantMap &body)
{
    // The room manager takes in the reply first and can turn it down; the rest works from its
    // record.
    if (!liveRooms().applyEnterReply(body))
        return;
    const auto record = liveRooms().roomInfoModel();
    if (m_parts.setGuard)
        m_parts.setGuard(record->guard);
    // Handled apart from the result code, because a room can be entered while its anchor is
    // paused.
    if (record->isPaused() && playView && liveLoadingView) {
        if (playView->player())
            playView->player()->view()->setHidden(true);
        liveLoadingView->showLivePause();
    }
    switch (record->code.toInt()) {
    case kEntered:
        LQSocketBarHelper::socketGetOnlineuser(0);
        if (m_parts.updateTotal)
            m_parts.updateTotal(record->num.toInt());
        if (m_parts.updateFunctionView)
            m_parts.updateFunctionView();
        break;
    case kLiveEnded:
        // initEndView removes an earlier official notice before showEnd decides which end view
        // this reply needs.
        initEndView();
        showEnd(body, isTrueFlag(body.value("liked")));
        if (liveLoadingView)
            liveLoadingView->hideLoadingView();
        liveRooms().setIsLiving(false);
        if (playView)
            playView->stopPlay();
        stopPublishing();
        break;
    // Full and kicked show only a toast; the screen is not closed from here.
    case kRoomFull:
        LQDialogView::showDialog(kRoomFullToast);
        break;
    case kKicked:
        LQDialogView::showDialog(kKickedToast);
        break;
    default:
        break;
    }
}

// Handles an end announced by the room. It stops the stream and puts up the summary but does not
// dismiss the screen or clear roomId; that is left to the close that follows.
void LQLiveMainViewController::liveEnded(const QVariantMap &body)
{
    liveRooms().setIsLiving(false);
    ui::TextInput::endEditing(*view(), true);
    // Works on a copy, so the face and nickname known from entering can replace those in the
    // frame. An empty one in the record leaves the frame's value in place.
    QVariantMap info = body;
    const auto record = liveRooms().roomInfoModel();
    if (!record->face.isEmpty())
        info.insert("face", record->face);
    if (!record->nickName.isEmpty())
        info.insert("nickname", record->nickName);
    if (isPush()) {
        // The room ended the broadcast before its broadcaster did (the camera
        // still runs): the stop starts now, not at a close that never came.
        if (pushView)
            LQDataStatisticsManager::stopPushLive();
        LQDataStatisticsManager::stopPushLiveWithSuccess();
    }
    initEndView();
    showEnd(info, isTrueFlag(record->liked));
    stopPublishing();
    if (playView)
        playView->stopPlay();
}

void LQLiveMainViewController::showEnd(const QVariantMap &info, bool liked)
{
    if (isOfficialEnd(info)) {
        showOfficialEnd(info.value("msg").toString());
        return;
    }
    if (m_parts.showEndView)
        m_parts.showEndView(isPush(), info, liked);
}

void LQLiveMainViewController::showOfficialEnd(const QString &message)
{
    // The tap handler is added only when the view is made; adding it on each showing would run
    // closeVC several times for one tap.
    if (!officialEndView) {
        officialEndView = std::make_shared<LQVideoOfficialEndView>(ui::Screen::main().bounds());
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        officialEndView->closeBtn->addTarget(ui::Control::TouchUpInside, [weak](ui::Control &) {
            if (const auto self = weak.lock())
                static_cast<LQLiveMainViewController &>(*self).closeVC();
        });
    }
    officialEndView->setMessage(message);
    officialEndView->setHidden(false);
    // Attached again each time because initEndView and quitPlay take the view off the screen.
    view()->addSubview(officialEndView);
}

// Clears the official notice and, for a viewer whose room picture is known, opens the end view
// with just that picture. showEnd follows with the actual data, so this must run before it.
void LQLiveMainViewController::initEndView()
{
    if (officialEndView)
        officialEndView->removeFromSuperview();
    if (m_parts.showEndView && !imageUrl.isEmpty() && !isPush())
        m_parts.showEndView(false, { { "face", imageUrl } }, false);
}

void LQLiveMainViewController::closeAfterBroadcastEnd()
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dismissScreen([weak] {
        const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
        // A push view still exists here when the room ended the broadcast, as liveEnded only stops
        // it. After the broadcaster's own close, quitPush has already run and is skipped.
        if (self && self->pushView)
            self->quitPush();
        entry().isPlayVCPresented = false;
        liveRooms().setIsLiving(false);
        // The balances changed during the live; other screens show the new ones.
        LQLoginCacheOperate::refreshUserInfos();
    });
}

// A viewer leaves at once, while a broadcaster is asked first. After a confirmed end the screen
// stays up with the summary, and closeAfterBroadcastEnd is what dismisses it.
void LQLiveMainViewController::closeVC()
{
    if (!isPush()) {
        quitPlay();
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQAlertView::showAlertWithTitle({}, kEndBroadcastQuestion, QStringLiteral("取消"),
        QVariantList { QStringLiteral("确定") }, [weak](int index) {
            LQDataStatisticsManager::stopPushLive();
            const auto self = weak.lock();
            if (!self || index != 1)
                return;
            auto &screen = static_cast<LQLiveMainViewController &>(*self);
            // quitPush comes first because it clears the room parts; run after showEnd, it would
            // clear them with the summary already up.
            screen.quitPush();
            screen.initEndView();
            screen.showEnd({}, false);
        });
}

void LQLiveMainViewController::showGuardianListViewWithUid(const QString &uid)
{
    // Held weakly because the screen keeps the popup in guardianListView, and a strong pointer in
    // the tap handler could keep both alive.
    const std::weak_ptr<ui::ViewController> self = shared_from_this();
    auto shown = LQLiveRoomSlots::showGuardianList(*view(), uid, [self](const QString &tapped) {
        auto screen = self.lock();
        if (screen && !tapped.isEmpty())
            static_cast<LQLiveMainViewController &>(*screen).pushToZoneWithUid(tapped);
    });
    guardianListView = std::move(shown.popup);
    // Kept so that a SwitchLive notification can close the list from outside.
    m_dismissGuardians = std::move(shown.dismiss);
}

void LQLiveMainViewController::pushToZoneWithUid(const QString &uid)
{
    if (ui::NavigationController *nav = navigationController())
        LQRouter::openZoneOn(*nav, uid);
}

void LQLiveMainViewController::guardianButtonTapped(ui::Control &button)
{
    // Disabled for a short pause so that quick repeated taps do not open several lists. The timer
    // holds the button weakly, as it may be gone by then.
    button.setEnabled(false);
    const std::weak_ptr<ui::View> pressed = button.shared_from_this();
    m_guardianButtonPause = platform::RunLoop::main().after(kGuardianButtonPauseMs, [pressed] {
        if (const auto shown = pressed.lock())
            static_cast<ui::Control &>(*shown).setEnabled(true);
    });
    // The room id doubles as the anchor's user id here.
    showGuardianListViewWithUid(roomId);
}

// Dismisses the navigation controller when there is one, since that is what was presented and not
// this screen. With nothing presented, after runs immediately, before this call returns, so
// callers can rely on it for resetting the shared flags but must not expect it to come later.
void LQLiveMainViewController::dismissScreen(std::function<void()> after)
{
    ui::ViewController *presented = this;
    if (ui::NavigationController *nav = navigationController())
        presented = nav;
    if (presented->presentingViewController())
        presented->dismissViewController(true, std::move(after));
    else if (after)
        after();
}

void LQLiveMainViewController::quitPlay()
{
    // Cleared first, so lookup replies and failed connections that arrive during the dismissal no
    // longer match a room.
    roomId.clear();
    imageUrl.clear();
    streamUrl.clear();
    // Paused now and stopped only in the completion below, which leaves the player in place while
    // the screen animates out.
    if (playView && playView->player())
        playView->player()->pause();
    if (liveLoadingView)
        liveLoadingView->hideLoadingView();
    LQSocketBarHelper::socketExitChatRoomWithroomKey(entry().streamModel->vdoid, int(entry().type));
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dismissScreen([weak] {
        entry().isPlayVCPresented = false;
        liveRooms().setIsLiving(false);
        const auto self = std::static_pointer_cast<LQLiveMainViewController>(weak.lock());
        if (!self)
            return;
        if (self->playView)
            self->playView->stopPlay();
        if (self->m_parts.clearAllData)
            self->m_parts.clearAllData();
        if (self->officialEndView)
            self->officialEndView->removeFromSuperview();
    });
}

// Takes the push view back from the room parts before stopping it, so they do not go on
// controlling a stopped stream. The view itself is kept; only quitPush and
// closeVCDirectlyAndCleanPrepareView discard it.
void LQLiveMainViewController::stopPublishing()
{
    if (m_parts.setPublisher)
        m_parts.setPublisher(nullptr);
    if (pushView)
        pushView->stopPush();
}

// Ends the broadcast and frees its view but leaves the dismissal to the caller, which may still
// want to show a summary. On a second call the push view is already null and its teardown is
// skipped.
void LQLiveMainViewController::quitPush()
{
    roomId.clear();
    imageUrl.clear();
    streamUrl.clear();
    LQSocketBarHelper::socketExitChatRoomWithroomKey(entry().streamModel->vdoid, int(entry().type));
    stopPublishing();
    if (pushView) {
        pushView->destory();
        pushView->removeFromSuperview();
        pushView.reset();
    }
    if (m_parts.clearAllData)
        m_parts.clearAllData();
}
