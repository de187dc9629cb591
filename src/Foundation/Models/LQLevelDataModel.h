#pragma once

#include "LQBaseModel.h"

// One entry of the user-level table, looked up by level; color is "RRGGBB".
class LQLevelDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(color, icon, level, lid, power, score)
};
