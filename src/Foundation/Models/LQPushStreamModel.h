#pragma once

#include "LQBaseModel.h"

// The broadcast subset of the stream settings; nothing creates or reads it yet.
class LQPushStreamModel : public LQBaseModel
{
public:
    LQ_FIELDS(fr, vbr, dynavbr, maxvbr, minvbr, abr, vdoid, url, ip, port)
};
