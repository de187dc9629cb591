#pragma once

#include "LQBaseModel.h"

// One anchor of a family, as the family list and the recommended anchor give it.
class LQFamilyAnchorModel : public LQBaseModel
{
public:
    LQ_FIELDS(boss, face, lev, level, live, nickname, uid, streamUrl)
};
