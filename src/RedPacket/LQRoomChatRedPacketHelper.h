#pragma once

#include "LQNotificationObserver.h"
#include "LQRoomChatRedPacketSource.h"

#include <memory>

namespace ui
{
class ViewController;
}
class LQRoomChatRedPacketHelper;

class LQRoomChatRedPacketHelperDelegate
{
public:
    virtual ~LQRoomChatRedPacketHelperDelegate() = default;
    virtual void redPacketHelperShouldShowPasswordTip(
        LQRoomChatRedPacketHelper &, const QString &password)
    {
    }
};

// The red-packet logic of a room text chat: the room socket's packet details
// (10015) land on their lines, grab replies (10010), other members' grabs
// (10011) and run-out notices (10035) join the list. Only frames that name
// the chat's current room count. A run-out packet opens its detail for a
// user who grabbed it, else the too-late dialog.
class LQRoomChatRedPacketHelper
{
public:
    LQRoomChatRedPacketHelper(std::weak_ptr<ui::ViewController> controller,
        std::shared_ptr<LQRoomChatRedPacketSource> dataSourceHelper);

    LQRoomChatRedPacketHelperDelegate *delegate = nullptr; // not owned
    // The bonus id whose detail is shown when it arrives (once).
    QString shouldShowID;
    const std::shared_ptr<LQRoomChatRedPacketSource> &dataSourceHelper() const
    {
        return m_dataSourceHelper;
    }

    void tryingToOpenPasswordRoomChatRedPacket(const RoomChatModelPtr &model);
    void showRedPacketIsOverWithRedPacket(const RoomChatModelPtr &model);
    // Whether the packet's grabbers ("guid", compared as decimal text) include uid.
    static bool isGrabber(const LQRedPacketDetailModel &detail, const QString &uid);

private:
    // The frame's line and body when it names the current room and its code
    // is 0 or 1; the line is null for code 0.
    bool accept(const LQNotification &notification, RoomChatModelPtr &line, QVariantMap &body);
    void recieveBonusInfo(const LQNotification &notification);
    void recieveGrabReply(const LQNotification &notification);
    void recieveSomeoneGrabbed(const LQNotification &notification);
    void recieveRunOut(const LQNotification &notification);
    void append(const RoomChatModelPtr &line);
    void presentDetail(const LQRedPacketDetailPtr &detail);
    static void presentDetail(
        const std::weak_ptr<ui::ViewController> &owner, const LQRedPacketDetailPtr &detail);

    std::weak_ptr<ui::ViewController> m_controller;
    std::shared_ptr<LQRoomChatRedPacketSource> m_dataSourceHelper;
    LQNotificationObserver m_observer;
};
