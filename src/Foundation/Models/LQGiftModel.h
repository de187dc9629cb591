#pragma once

#include "LQBaseModel.h"

// One gift the signed-in user received, as the gift record pages list it.
// gid is the key into the gift catalogue, level into the level table, lev the
// number on the sender's level badge.
class LQGiftModel : public LQBaseModel
{
public:
    LQ_FIELDS(gid, giftName, num, sendType, sendTime, uid, nickname, age, face, sex, constellation,
        roomName, level, lev)
};
