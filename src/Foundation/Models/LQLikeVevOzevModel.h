#pragma once

#include "LQBaseModel.h"

// A followed room as "room/my.html" lists it; uid is the anchor's.
class LQLikeVevOzevModel : public LQBaseModel
{
public:
    LQ_FIELDS(city, cityCode, faceimg, hot, roomId, roomName, uid, haveMC, nickname, face, level,
        like, color, introduce, sex, age, visit, lastLiveTime, lev)
};
