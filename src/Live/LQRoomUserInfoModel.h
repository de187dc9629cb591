#pragma once

#include "LQBaseModel.h"

// One user as seen in one room ("room/user.html").
class LQRoomUserInfoModel : public LQBaseModel
{
public:
    LQ_FIELDS(ilike, like, likeme, msg, rich, gag, age, bonds, charm, constellation, dimond, face,
        gold, isfriend, level, lev, nickname, onlineTime, roomId, setId, sex, showTime, uid,
        liveControl)

    // The reply's "user", then its top level (which wins), then the uid asked for.
    static std::shared_ptr<LQRoomUserInfoModel> fromReply(
        const QVariantMap &reply, const QString &uid);
};
