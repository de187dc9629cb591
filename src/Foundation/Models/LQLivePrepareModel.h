#pragma once

#include "LQBaseModel.h"

// A room id, a head image key and a stream address for preparing a live;
// nothing creates or reads it yet.
class LQLivePrepareModel : public LQBaseModel
{
public:
    LQ_FIELDS(roomId, face, streamUrl)
};
