#pragma once

#include "LQBaseModel.h"

// One row of the message centre's conversation list, unique by typeId:
// "singleChat"+uid, "vevozevChat"+roomId, "GiftAward", "FriendRequest",
// "OfficialMessage", "NotificationMessage" or "RecommendAnchor".
class LQYaoXinModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, nickname, markname, age, constellation, face, sex, pwd, level, lev, time, typeId,
        content, unread, isdelete, roomId, roomName, msg, hot, faceimg, type, haveMC)
};
