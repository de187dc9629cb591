#pragma once

#include "LQBaseModel.h"

// The checksums of the configuration lists, as the server sent them.
class LQHotDataMD5Model : public LQBaseModel
{
public:
    LQ_FIELDS(expressionMd5, giftMd5, motringMd5, rechargeMd5, levelMd5, bannerMd5, splashMd5)
};
