#pragma once

#include "LQBaseModel.h"

// One user as seen in one room: the user card's record.
class LQRoomUserInfoModel : public LQBaseModel
{
public:
    LQ_FIELDS(ilike, like, likeme, msg, rich, gag, age, bonds, charm, constellation, dimond, face,
        gold, isfriend, level, lev, nickname, onlineTime, roomId, setId, sex, showTime, uid,
        liveControl)
};
