#pragma once

#include "LQBaseModel.h"

// The signed-in user's profile and balances, as the "user" object of replies.
class LQUserInfosModel : public LQBaseModel
{
public:
    LQ_FIELDS(activebonds, addr, age, birth, bonds, constellation, diamond, face, gold, isnew, lev,
        level, money, nickname, onlineTime, phone, roomId, sex, showTime, uid)
};
