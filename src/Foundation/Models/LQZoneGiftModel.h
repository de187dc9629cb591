#pragma once

#include "LQBaseModel.h"

// One received gift of a space's gift box ("zone/showGifts.html").
class LQZoneGiftModel : public LQBaseModel
{
public:
    LQ_FIELDS(gid, num, resource, subimg)
};
