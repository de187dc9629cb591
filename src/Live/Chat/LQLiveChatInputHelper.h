#pragma once

#include "LQLiveChatInputView.h"
#include "LQNotificationObserver.h"
#include "RunLoop.h"

#include <memory>

class LQLiveChatTableView;
namespace ui
{
class ViewController;
}

// The publisher's torch and cameras as the chat reaches them; the live room
// hands one over while the user broadcasts.
class LQLiveChatCamera
{
public:
    virtual ~LQLiveChatCamera() = default;
    virtual void flashOnOff() = 0;
    virtual void rotateCamera() = 0;
    virtual bool isTorchOn() const = 0;
};

// The room as the chat's tools see it; filled by the live room.
struct LQLiveChatRoomInfo {
    QString roomId;
    QString name;
    QString face;
    bool isPush = false; // the user broadcasts this room
    bool isLiving = false; // the user is in a live room
    int liveType = 0; // 0 public, 1 family
};

// What one share sends, platform by platform.
struct LQLiveChatShare {
    int platform = -1; // 4 QQ, 3 WeChat, 2 Weibo, 0 QQ Zone, 1 Moments
    QString title;
    QString content;
    QString imageKey; // the disk-cache key of the picture shared
    QString link; // empty for QQ Zone
    int from = 4; // 2 in a live room
    QString roomId;
};

// Turns the tool bar's actions into sends over the room socket (a bullet
// costs a diamond, taken off at once and put right by the server's answer),
// gift-panel openings, shares and camera actions.
class LQLiveChatInputHelper : public LQLiveChatInputViewDelegate
{
public:
    static inline const QString kNetworkError = QStringLiteral("网络错误, 请检查App联网权限!");

    LQLiveChatInputHelper(
        LQLiveChatInputView &chatInputView, std::weak_ptr<ui::ViewController> controller);
    ~LQLiveChatInputHelper() override;

    std::weak_ptr<LQLiveChatTableView> tableView;
    LQLiveChatCamera *camera = nullptr; // set while the user broadcasts, not owned
    std::function<LQLiveChatRoomInfo()> roomInfo;
    // Opens the gift panel for the room's anchor (the gift panel's issue).
    std::function<void(const LQLiveChatRoomInfo &room)> openGiftPanel;
    // Sends a share to a platform (the live room installs it). The default
    // link is on the web pages server ("web-base") unless webBase names another.
    std::function<void(const LQLiveChatShare &share)> share;
    QString webBase;
    bool isBeautyFace() const { return m_isBeautyFace; }

    void shareWithType(int type);
    // What shareWithType sends; none for a type outside 1 to 5.
    std::optional<LQLiveChatShare> shareContentWithType(int type) const;
    // The social platform of a share sheet's type (1 to 5); -1 for another.
    static int platformForShareType(int type);
    void recieveReceiptNotification(const LQNotification &notification);

    void chatInputView(LQLiveChatInputView &, const QString &message, bool isBullets) override;
    void chatInputView(LQLiveChatInputView &, int shareType) override { shareWithType(shareType); }
    void chatInputViewDidClickGift(LQLiveChatInputView &) override;
    bool chatInputViewDidClickFlashLight(LQLiveChatInputView &) override;
    bool chatInputViewDidClickChangeCameraSide(LQLiveChatInputView &) override;
    bool chatInputViewDidClickBeauty(LQLiveChatInputView &) override;
    bool chatInputView(LQLiveChatInputView &, const QString &) override { return false; }
    bool chatInputViewIsSwitchOnForType(LQLiveChatInputView &, int type) override;

private:
    LQLiveChatRoomInfo room() const { return roomInfo ? roomInfo() : LQLiveChatRoomInfo {}; }
    static void reloadBalance();

    LQLiveChatInputView &m_chatInputView;
    std::weak_ptr<ui::ViewController>
        m_controller; // held, never owned: the screen owns the overlay that owns this
    bool m_isBeautyFace = true;
    platform::TimerHandle m_alertTimer;
    LQNotificationObserver m_observer;
};
