#pragma once

#include "LQBaseModel.h"

// One one-to-one chat message, also the row of its peer's chat table.
// cid is the message kind (a message-socket command number or a local kind);
// time is milliseconds since 1970 as decimal text; isread "1" read.
class LQSingleChatMessageModel : public LQBaseModel
{
public:
    LQ_FIELDS(cid, time, isread, uid, nickname, markname, sex, level, content, isFriend, msgid,
        title, status, code, imagePath, objkey, md5, isFail, duration, bid, num, pwd, type, state,
        overtime, giftid, giftname, icon, roomId, roomName, faceimg, face, roomkey)
};
