#pragma once

#include "LQBaseModel.h"

// The values of an activity reply that the static activity reads: code 1
// shows the picture (icon) that opens url, -2 clears it; countDown seconds
// until the activity is asked for again, -1 stops a running count-down.
class N_LQLiveStaticActivityModel : public LQBaseModel
{
public:
    LQ_FIELDS(aid, code, msg, icon, url, enable, countDown, processcode)
};
