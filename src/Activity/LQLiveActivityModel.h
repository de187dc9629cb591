#pragma once

#include "LQBaseModel.h"
#include "LQLiveActivityProgresModel.h"

#include <memory>

// The activity reply as the activity button reads it; progressModel is made
// from "act" when processcode is not 0.
class LQLiveActivityModel : public LQBaseModel
{
public:
    LQ_FIELDS(aid, code, countDown, enable, icon, msg, url, processcode)

    std::shared_ptr<LQLiveActivityProgresModel> progressModel;
};
