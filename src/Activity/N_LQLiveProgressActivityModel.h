#pragma once

#include "LQBaseModel.h"

// A room's progress activity as the service sends it: points gathered (num)
// of the points needed (total); once full, complete is the red bag's id.
// exptime: seconds of the bag timer; processcode 1 or -1 shows the ring.
class N_LQLiveProgressActivityModel : public LQBaseModel
{
public:
    LQ_FIELDS(title, icon, num, total, complete, exptime, processcode)
};
