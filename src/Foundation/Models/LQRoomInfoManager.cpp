/*
 * Keeps the current room's record and decides what may change it. Entering a room sets the id, and
 * later replies and frames are matched against that id. The record is emptied in place, so a
 * screen that holds it sees the new room's values.
 */
#include "LQRoomInfoManager.h"

namespace
{

constexpr int kLiveEnded = -20036;

std::unique_ptr<LQRoomInfoManager> &roomInfoManagerInstance()
{
    static std::unique_ptr<LQRoomInfoManager> manager;
    return manager;
}

} // namespace

LQRoomInfoManager *LQRoomInfoManager::shareManager()
{
    if (!roomInfoManagerInstance())
        roomInfoManagerInstance() = std::make_unique<LQRoomInfoManager>();
    return roomInfoManagerInstance().get();
}

void LQRoomInfoManager::resetShareManager()
{
    roomInfoManagerInstance().reset();
}

void LQRoomInfoManager::setEnteringRoomId(const QString &roomId)
{
    // Entering the same room again keeps its fields; only a different id empties them.
    if (m_roomInfoModel->roomId != roomId)
        m_roomInfoModel->resetPerRoomFields();
    m_roomInfoModel->roomId = roomId;
}

void LQRoomInfoManager::enterOwnRoom(const LQUserInfosModel &me)
{
    // Must come first, because a change of room would wipe the fields set below.
    setEnteringRoomId(me.uid);
    LQChatRoomInfoModel &room = *m_roomInfoModel;
    room.owner = me.uid;
    room.nickName = me.nickname;
    room.face = me.face;
    room.level = me.level;
    room.sex = me.sex;
    room.bonds = me.bonds;
}

bool LQRoomInfoManager::applyEnterReply(const QVariantMap &reply)
{
    const QVariant replyRoom = reply.value(QStringLiteral("roomId"));
    const QString roomId = replyRoom.isNull() ? QString() : replyRoom.toString();
    const bool ended = reply.value(QStringLiteral("code")).toInt() == kLiveEnded;
    const bool current = !roomId.isEmpty() && roomId == m_roomInfoModel->roomId;
    // A reply with code -20036 and no room id passes; with that code and another room's id it is
    // refused.
    if (!current && !(ended && roomId.isEmpty()))
        return false;
    QVariantMap fields = reply;
    // Dropped so that an empty or null id in the reply cannot replace the stored one.
    fields.remove(QStringLiteral("roomId"));
    m_roomInfoModel->setValueWithDict(fields);
    return true;
}

bool LQRoomInfoManager::isCurrentRoom(qint64 extend1) const
{
    return !m_roomInfoModel->roomId.isEmpty()
        && QString::number(extend1) == m_roomInfoModel->roomId;
}

void LQRoomInfoManager::signOut()
{
    m_roomInfoModel->clear();
    m_isLiving = false;
    m_isPush = false;
}
