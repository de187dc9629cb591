#pragma once

#include "LQBaseModel.h"

// One group chat message; emotions stand in content as "[epname]".
class LQGroupChatModel : public LQBaseModel
{
public:
    LQ_FIELDS(textIsFail, textfromUID, nickname, level, content)
};
