#pragma once

#include "LQRedPacketDetailModel.h"
#include "LQSocketMessageModel.h"
#include "RoomChatModel.h"

#include <QString>

// What the room red-packet logic needs of a room text chat's lines; the
// room chat's data source (src/Live/Chat) implements it.
class LQRoomChatRedPacketSource
{
public:
    virtual ~LQRoomChatRedPacketSource() = default;
    // The room whose frames count; empty: none.
    virtual const QString &roomId() const = 0;
    // The frame's line; none for a failure code.
    virtual RoomChatModelPtr roomChatModelFromSocketModel(const LQSocketMessageModel &frame) = 0;
    virtual int addDataModel(const RoomChatModelPtr &model) = 0;
    virtual void insertRoomChatModel(const RoomChatModelPtr &model, int animation) = 0;
    virtual RoomChatModelPtr modelForBonusId(const QString &bonusId) const = 0;
    virtual void setupRedPacketDetail(const LQRedPacketDetailPtr &detail) = 0;
};
