#pragma once

#include "LQBaseModel.h"

// One emotion; epname goes into chat text as "[epname]".
class LQExpressionDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(epid, epname, md5, reskey)
};
