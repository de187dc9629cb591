#pragma once

#include "LQBaseModel.h"

// A room's own record under "room" of "room/info.html"; nothing asks for it yet.
class LQRoomInfoModel : public LQBaseModel
{
public:
    LQ_FIELDS(roomId, uid, roomName, faceimg, cityCode, city, introduce)
};
