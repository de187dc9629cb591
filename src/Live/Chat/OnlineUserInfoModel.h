#pragma once

#include "LQBaseModel.h"

// One user of the room's online list, as the room server sends it.
class OnlineUserInfoModel : public LQBaseModel
{
public:
    LQ_FIELDS(age, face, gagEndTime, level, nickname, sex, uid, xingzuo, guard, isnew)

    bool isNewUser() const { return lqTruthValue(isnew); }
};
