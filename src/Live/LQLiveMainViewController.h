#pragma once

#include "LQBaseViewController.h"
#include "LQNotificationObserver.h"
#include "LQStreamModel.h"
#include "RunLoop.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace ui
{
class Button;
class Control;
class View;
} // namespace ui
class LQGuardianListView;
class LQLiveLoadingView;
class LQLivePushPrepareView;
class LQPlayStreamView;
class LQPushStreamView;
class LQVideoOfficialEndView;

// The one live screen, for watching and broadcasting: the video (player or
// publisher), the room overlay's slot and the close button. It reaches the
// room socket and enters the room, follows the room's frames, and leaves or
// ends. Views that sit on it and are built beside it (the overlay with its
// users list, the end views) plug in through RoomParts; what is not plugged
// in is skipped. A broadcast starts with the preparation view over the
// publisher's preview.
class LQLiveMainViewController : public LQBaseViewController
{
public:
    static constexpr int kMaxEnterRetries = 5;
    static constexpr qint64 kActivityLoadDelayMs = 500;
    static const QString kEnterFailedToast; // "进入包房失败,请重试~"
    static const QString kConnectFailedToast; // "哎呀,连接出错啦~"
    static const QString kRoomFullToast; // "包房已满,请稍后尝试~"
    static const QString kKickedToast; // "已被踢出包房,30分钟内无法进入!"
    static const QString kEndBroadcastQuestion; // "确定要结束直播吗?"

    // The parts of the room built beside this screen.
    struct RoomParts {
        // The online list (the users manager): the answer to 10021, an
        // arrival, a departure, the total, a new guardian, and clearing.
        std::function<void(const QVariantList &users)> addOnlineUsers;
        std::function<void(const QVariantMap &user)> userEntered;
        std::function<void(const QVariantMap &user)> userQuit;
        std::function<void(int total)> updateTotal;
        std::function<void(const QString &guardUid)> setGuard;
        // The overlay: refreshed from the room record, a tip, cleared.
        std::function<void()> updateFunctionView;
        std::function<void(const QString &message, const QString &from)> addTip;
        std::function<void()> clearAllData;
        // The end views; official: the service ended the live (cause 1 or 2).
        std::function<void(bool isPush, const QVariantMap &info, bool liked)> showEndView;
        // A room is being entered (watched or broadcast): the overlay goes
        // over the video and hears the room again.
        std::function<void(ui::View &screenView)> enterRoom;
        // The room's activity corner asks for the room's activity.
        std::function<void()> loadActivityData;
        // 11005 of the current room: its recommended family anchor is live or not.
        std::function<void(bool live)> showRecommendAnchor;
        // A broadcast being prepared: the overlay of the room before stays out
        // of sight until the new room is entered.
        std::function<void()> hideOverlay;
        // The publisher once the broadcast publishes, none once it ends: the
        // overlay's camera menu works its torch and cameras meanwhile.
        std::function<void(const std::shared_ptr<LQPushStreamView> &publisher)> setPublisher;
    };

    LQLiveMainViewController();
    ~LQLiveMainViewController() override;

    void setRoomParts(RoomParts parts) { m_parts = std::move(parts); }
    RoomParts &roomParts() { return m_parts; }

    void playLiveWithRoomId(
        const QString &roomId, const QString &imageUrl, const QString &streamUrl);
    // "Entering" over the screen while the room's address is asked; a screen
    // that last broadcast has no loading view yet.
    void showLiveEntering();
    void pushLive();
    void startPrivateLiveWithFid(const QString &fid);
    // The broadcast preparation's answer: the room exists; connect and publish.
    void roomCreated(const std::shared_ptr<LQStreamModel> &stream);
    void switchFamilyRoomWithRoomId(const QString &roomId, const QString &imageUrl);
    // A new guardian popup of the uid over the screen (kept as guardianListView);
    // a tapped guardian's space is pushed on this screen's navigation.
    void showGuardianListViewWithUid(const QString &uid);
    void pushToZoneWithUid(const QString &uid);
    // The header's guardian button: off for 0.5 s, then the room's guardians.
    void guardianButtonTapped(ui::Control &button);
    static constexpr qint64 kGuardianButtonPauseMs = 500;

    void connectRoomSocket();
    void closeVC();
    void quitPlay();
    void quitPush();
    void initEndView();
    // The preparation gave up: close without a broadcast or an end view.
    void closeVCDirectlyAndCleanPrepareView();
    void initCloseBtn();
    // The broadcaster's end view is done: the screen goes, the balances refresh.
    void closeAfterBroadcastEnd();

    QString roomId;
    QString imageUrl;
    QString streamUrl;
    QString roomIpAddress;
    QString roomIpPort;
    int retryTime = 0;

    std::shared_ptr<LQLiveLoadingView> liveLoadingView;
    std::shared_ptr<LQPlayStreamView> playView;
    std::shared_ptr<LQPushStreamView> pushView;
    std::shared_ptr<ui::Button> closeBtn;
    std::shared_ptr<LQVideoOfficialEndView> officialEndView;
    std::shared_ptr<LQLivePushPrepareView> livePushPrepareView;
    std::shared_ptr<LQGuardianListView> guardianListView;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initLiveLoadingView();
    void initPlayView();
    void initPushView();
    void prepareBroadcast(bool isPrivate, const QString &fid);
    void registNotification();
    void receiveNotification(const QString &name, const QVariant &object);
    void applyEnterReply(const QVariantMap &body);
    // An enter reply of this room or of none refused with a code that has no
    // answer of its own (not full, kicked or ended). A service that no longer
    // knows the room (a restart) refuses the re-enter so: the room is entered
    // again as it was at first, and when that enter is refused too the person
    // is told why.
    bool refusedWithoutOwnAnswer(const QVariantMap &body) const;
    void liveEnded(const QVariantMap &body);
    void showEnd(const QVariantMap &info, bool liked);
    void showOfficialEnd(const QString &message);
    void connectTo(const QString &host, const QString &port);
    // The broadcast ends: the camera menu lets the publisher go, which stops.
    void stopPublishing();
    void afterConnect(bool connected);
    void dismissScreen(std::function<void()> after);
    // Not for a private family live.
    void loadActivityData();
    bool isPush() const;
    bool isOnScreen() const;

    RoomParts m_parts;
    LQNotificationObserver m_observer;
    platform::TimerHandle m_activityLoad;
    platform::TimerHandle m_guardianButtonPause;
    // Closes the guardian popup on show (its maker's, LQLiveRoomSlots).
    std::function<void()> m_dismissGuardians;
    // The room is being entered again after a refused re-enter.
    bool m_enteringAfterRefusal = false;
};
