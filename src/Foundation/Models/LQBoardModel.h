#pragma once

#include "LQBaseModel.h"

// One row of any ranking.
class LQBoardModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, age, constellation, face, nickname, rankId, sex, score, times, level, lev,
        comrank, fname, rank, logo, fid, mname)
};
