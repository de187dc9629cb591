#pragma once

#include "LQBaseModel.h"

// One hit of the conversation search: the newest matching message of a peer
// with the peer's stored profile.
class LQSearchSingleChatModel : public LQBaseModel
{
public:
    LQ_FIELDS(age, constellation, face, markname, nickname, sex, uid, content, isFriend, msgid)
};
