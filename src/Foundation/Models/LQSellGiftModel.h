#pragma once

#include "LQBaseModel.h"

// One received gift that can be sold for orange diamonds.
class LQSellGiftModel : public LQBaseModel
{
public:
    LQ_FIELDS(gid, giftName, resource, total, diamond)
};
