#pragma once

#include "LQBaseModel.h"

// The activity button's progress: points gathered (num) of the points needed
// (total); once full, complete is the bag's id and title its name; exptime
// the seconds of the bag timer. Built from the reply's "act" alone.
class LQLiveActivityProgresModel : public LQBaseModel
{
public:
    LQ_FIELDS(complete, icon, num, total, title, exptime)
};
