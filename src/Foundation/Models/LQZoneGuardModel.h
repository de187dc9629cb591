#pragma once

#include "LQBaseModel.h"

// One user whom a space's owner guards ("zone/showGuards.html").
class LQZoneGuardModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, nickname, face, level, num, flag)
};
