#pragma once

#include "LQBaseModel.h"

// One recharge product; rtype 0 is an App Store product, anything else is
// paid through Alipay or WeChat Pay.
class LQRechargeDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(addnum, amount, appleid, diamond, freenum, isdouble, reid, rtype, sale, shadowCid)
};
