#pragma once

#include "LQBaseModel.h"

// One row of the experience board ("rank/expnear.html").
class LQZoneRankModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, nickname, face, sex, age, constellation, level, lev, rankId, score)
};
