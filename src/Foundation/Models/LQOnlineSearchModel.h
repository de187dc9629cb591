#pragma once

#include "LQBaseModel.h"

// One user found by the online user search.
class LQOnlineSearchModel : public LQBaseModel
{
public:
    LQ_FIELDS(faceimg, level, lev, nickname, uid)
};
