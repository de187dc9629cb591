#pragma once

#include "Guard.h"
#include "LQEmitterView.h"
#include "LQModelIndex.h"
#include "LQNotificationObserver.h"
#include "RunLoop.h"
#include "ScrollView.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace ui
{
class Button;
class ViewController;
} // namespace ui
class LQBaseModel;
class LQLiveChatInputHelper;
class LQLiveChatInputView;
class LQLiveChatTableView;
class LQBulletsView;
class LQLiveHeaderView;
class LQMotorsView;
class LQSocketMessageModel;
class LQVevOzevSlidableBroadcast;

// The transparent layer over the live video, two pages wide and resting on
// the second: the room header with its strip, the chat list, the tool bar,
// the hearts, the vehicle banner, the bullets band, the follow button and its
// one-time guide. A touch on it is a like (viewers only). It hears the room's
// frames between registerNotification and clearAllData; parts built elsewhere
// (gift displays, activity corner) are reached through Neighbours and skipped
// while unset.
class LQLiveFunctionView : public ui::ScrollView, private LQEmitterViewDelegate
{
public:
    static constexpr qreal kHeaderHeight = 115;
    static constexpr qreal kToolBarHeight = 50;
    static constexpr qreal kChatHeight = 165;
    static constexpr qreal kChatGap = 6;
    static constexpr qreal kChatWidthFraction = 0.85;
    static constexpr qreal kBulletsBandHeight = 220;
    static constexpr qreal kVehicleHeight = 100;
    static inline const QString kEmitterCellId = QStringLiteral("emitterReuseIdentifier");
    static constexpr qint64 kGuideDelayMs = 500;
    static constexpr qint64 kGuideHideMs = 28000;
    static constexpr qreal kCoinFlashStepSec = 1.0;
    static constexpr qreal kCoinRisePt = 20;
    static inline const QString kFocusGuideKey = QStringLiteral("IsShowLiveFocusGuide");
    static inline const QString kFollowTitle = QStringLiteral("关注");
    static inline const QString kForceStopTitle = QStringLiteral("强制下播");

    // What the overlay hands to the parts built beside it.
    struct Neighbours {
        // A received diamond gift (the frame's whole body), the user's own (gid, count).
        std::function<void(const QVariantMap &body)> showGift;
        std::function<void(const QString &gid, int count)> showOwnGift;
        // 10023's "act" while the activity corner shows a progress activity.
        std::function<void(const QVariantMap &act)> updateActivity;
        // Opens an activity's web page (code 1 with an address).
        std::function<void(const QString &url)> openActivity;
        // A site-wide gift about another room (the broadcast push's whole body).
        std::function<void(const QVariantMap &broadcast)> showGlobalGift;
        // The gift panel's combo send button is on screen (the chat then holds its reloads).
        std::function<bool()> isComboSendShowing;
        // A touch reached the overlay (the family list then slides out).
        std::function<void()> touched;
    };

    LQLiveFunctionView(const QRectF &frame, std::weak_ptr<ui::ViewController> controller);
    ~LQLiveFunctionView() override;

    void registerNotification();
    void updateFunctionView();
    void reloadChatInputView();
    void clearAllData();
    void addTipWithMessage(const QString &message, const QString &from);
    void shareWithType(int type);

    // The follow guide.
    void focusNoticeView();
    void hideNoticeView();
    void likeThisRoom();

    // The coin flash on the header for a gift worth giveprice.
    void showCoinGiftAnimationWithGiftModel(const LQBaseModel &gift);
    bool isBondsAddShow() const { return m_isBondsAddShow; }
    // The manager's force-stop control ("mgr/stop.html"); the service judges the right.
    void initManageBtn();
    void getOff();
    void onClickActivityBtn(int code, const QString &url);
    void hideBroadcastViewAndUserList(bool hide);
    // "BROADCASET_WHOLE_GIFT": shown unless it names no room or the room the user is in.
    void recieveGlobalGiftNotification(const QVariantMap &broadcast);

    // The catalogue by gid; read from the store again while it is empty.
    const LQModelDict &giftDict();

    std::function<void(const QString &uid)> nicknameClickHandler;
    Neighbours neighbours;

    LQLiveHeaderView &liveHeaderView() const { return *m_liveHeaderView; }
    LQLiveChatTableView &chatTableView() const { return *m_chatTableView; }
    LQLiveChatInputView &chatInputView() const { return *m_chatInputView; }
    LQLiveChatInputHelper &chatInputHelper() const { return *m_chatInputHelper; }
    LQEmitterView &emitter() const { return *m_emitter; }
    // The header's broadcast bar; none in review mode.
    LQVevOzevSlidableBroadcast *slideBroadcast() const { return m_slideBroadcast.get(); }
    ui::View &chatContainer() const { return *m_chatContainer; }
    LQBulletsView &bulletsView() const { return *m_bulletsView; }
    // The arrival on show, if any.
    LQMotorsView *motorsView() const { return m_motorsView.get(); }
    ui::View *noticeView() const { return m_noticeView.get(); }
    ui::Button *manageBtn() const { return m_manageBtn.get(); }
    QRectF bulletsRestFrame() const;
    QRectF vehicleFrame() const;

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    void setupEmitter();
    std::shared_ptr<LQEmitterViewCell> cellForEmitterView(LQEmitterView &emitter) override;
    void recieveBullet(const QVariant &object);
    void removeMotorsView();
    void setupToolBar();
    void setupChat();
    void setupHeader();
    void placeBroadcastBar();
    void keyboardWillShow(double height);
    void keyboardWillHide();
    void sendFollow(std::function<void()> followed);
    void receiveFrame(int cid, const std::shared_ptr<const LQSocketMessageModel> &frame);
    void recieveGiftNotification(const QVariantMap &body);
    void recieveLikeNotification(const QVariantMap &body);
    void recieveGiftChangeNotification(const QVariantMap &body);
    void recieveMotorsComeInNotification(const QVariantMap &body);
    void recieveMyGiftNotification(const QVariantMap &object);
    void launchHearts(int count);

    std::weak_ptr<ui::ViewController> m_controller;
    std::shared_ptr<LQEmitterView> m_emitter;
    std::shared_ptr<LQLiveChatInputView> m_chatInputView;
    std::shared_ptr<ui::View> m_chatContainer;
    std::shared_ptr<LQLiveChatTableView> m_chatTableView;
    std::shared_ptr<LQBulletsView> m_bulletsView;
    std::shared_ptr<LQMotorsView> m_motorsView;
    std::unique_ptr<LQLiveChatInputHelper> m_chatInputHelper;
    std::shared_ptr<LQLiveHeaderView> m_liveHeaderView;
    std::unique_ptr<LQVevOzevSlidableBroadcast> m_slideBroadcast;
    std::shared_ptr<ui::View> m_noticeView;
    std::shared_ptr<ui::Button> m_manageBtn;
    LQModelDict m_giftDict;
    bool m_isBondsAddShow = false;
    platform::TimerHandle m_guideDelay;
    platform::TimerHandle m_guideHide;
    platform::TimerHandle m_coinFlash;
    platform::Guard m_guard;
    LQNotificationObserver m_observer;
};
