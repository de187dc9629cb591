#pragma once

#include "LQBaseModel.h"

// One banner of the rooms home; opentype "1" room, "2" personal space, "3" web page.
class LQBannerDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(bid, imgurl, url, opentype, os, stime, etime, sort)
};
