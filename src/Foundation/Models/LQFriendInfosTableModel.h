#pragma once

#include "LQBaseModel.h"

// One user's details: a friend, or a chat partner recorded from a message.
// markname is the signed-in user's own remark for that user.
class LQFriendInfosTableModel : public LQBaseModel
{
public:
    LQ_FIELDS(age, constellation, face, level, lev, markname, nickname, sex, uid)
};
