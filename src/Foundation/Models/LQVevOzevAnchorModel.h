#pragma once

#include "LQBaseModel.h"

// One anchor's room in the room lists; also the row of the four room tables.
class LQVevOzevAnchorModel : public LQBaseModel
{
public:
    LQ_FIELDS(roomId, uid, roomName, faceimg, cityCode, hot, haveMC, city, nickname, face, like,
        color, introduce, sex, age, visit, level, lastLiveTime, lev, streamUrl, distance, location)
};

using LQVevOzevAnchorList = QList<std::shared_ptr<LQVevOzevAnchorModel>>;
