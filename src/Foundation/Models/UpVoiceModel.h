#pragma once

#include "LQBaseModel.h"

// A user on a voice seat with the voice server's address; nothing creates it yet.
class UpVoiceModel : public LQBaseModel
{
public:
    LQ_FIELDS(code, uid, face, sex, nickname, idx, gift, time, ip, port, tcpPort)
};
