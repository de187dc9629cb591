#pragma once

#include "LQBaseModel.h"

// One grabber of an activity red bag: who, and how many diamonds (num).
class LQDetailModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, num, nickname, face, level)
};
