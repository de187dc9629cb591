#pragma once

#include "LQBaseModel.h"

// One blocked user of the blacklist.
class LQBlackListModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, nickname, face, sex, age, constellation, level, lev, time)
};
