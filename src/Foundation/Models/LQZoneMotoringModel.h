#pragma once

#include "LQBaseModel.h"

// One vehicle of the user's garage ("zone/vehicle.html"); status "1" marks
// the current one.
class LQZoneMotoringModel : public LQBaseModel
{
public:
    LQ_FIELDS(mid, mname, resource, price, currency, status, gettype)
};
