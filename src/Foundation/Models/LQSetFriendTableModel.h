#pragma once

#include "LQBaseModel.h"

// The group of one user: setId 1-4 a friend group, "999" removed or blocked.
class LQSetFriendTableModel : public LQBaseModel
{
public:
    LQ_FIELDS(setId, uid)
};
