#pragma once

#include "LQBaseModel.h"

// One friend group as the server lists it.
class LQSetInfoTableModel : public LQBaseModel
{
public:
    LQ_FIELDS(setId, setName)
};
