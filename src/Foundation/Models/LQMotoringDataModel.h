#pragma once

#include "LQBaseModel.h"

// One vehicle of the catalogue.
class LQMotoringDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(approach, currency, charm, descript, effect, mid, limitprice, md5, name, price,
        resource, status, timelimit, mtype)
};
