#pragma once

#include "LQBaseModel.h"

// One person of a family's detail, its head or a member, carrying the
// family-wide fields of the reply (winnum, logo, fname) where the person's
// own record lacks them.
class LQFamilyModel : public LQBaseModel
{
public:
    LQ_FIELDS(winnum, logo, fname, face, nickname, uid, level, lev, charm)
};
