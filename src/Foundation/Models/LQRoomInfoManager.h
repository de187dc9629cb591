#pragma once

#include "LQChatRoomInfoModel.h"
#include "LQUserInfosModel.h"

#include <QVariantMap>

#include <memory>

// The one room the client is in, and in which role: the current room's record
// (one record for the whole run, which screens keep a reference to) and the
// flags isLiving (inside a room whose live runs) and isPush (the broadcaster).
// Main thread only.
class LQRoomInfoManager
{
public:
    static LQRoomInfoManager *shareManager();
    // Tests: a fresh manager with a fresh record.
    static void resetShareManager();

    std::shared_ptr<LQChatRoomInfoModel> roomInfoModel() const { return m_roomInfoModel; }
    void setRoomInfoModel(std::shared_ptr<LQChatRoomInfoModel> model)
    {
        m_roomInfoModel = std::move(model);
    }
    bool isLiving() const { return m_isLiving; }
    void setIsLiving(bool living) { m_isLiving = living; }
    bool isPush() const { return m_isPush; }
    void setIsPush(bool push) { m_isPush = push; }

    // Names the room about to be entered. Another room than the current one
    // starts with nothing of the previous room: neither its anchor nor the
    // user's role, follow, gag, guardian and pause there.
    void setEnteringRoomId(const QString &roomId);
    // The user's own broadcast: the room is the user's, and until the enter
    // reply says more its anchor is the user's own record, never the anchor
    // of a room watched before.
    void enterOwnRoom(const LQUserInfosModel &me);
    // An enter reply (10000 or 8888) is applied when it names the current
    // room, or when it ends a live (-20036) and names no room. A reply of
    // another room never changes the record, its room id least of all.
    bool applyEnterReply(const QVariantMap &reply);
    // Whether a frame's extend1 names the current room.
    bool isCurrentRoom(qint64 extend1) const;
    // At sign-out: nothing of this user's room stays.
    void signOut();

private:
    std::shared_ptr<LQChatRoomInfoModel> m_roomInfoModel = std::make_shared<LQChatRoomInfoModel>();
    bool m_isLiving = false;
    bool m_isPush = false;
};
