#pragma once

#include "LQBaseModel.h"

// A user who entered a room; nothing creates it yet.
class SomeEnterRoomModel : public LQBaseModel
{
public:
    LQ_FIELDS(ID, uid, nickname, face, sex)
};
