#pragma once

#include "LQBaseModel.h"

// Another user's friend information as "sync/userinfo.html" gives it.
class LQFriendInfosModel : public LQBaseModel
{
public:
    LQ_FIELDS(age, constellation, diamond, face, gold, isfriend, nickname, onlineTime, roomId,
        setid, sex, showTime, uid)
};
