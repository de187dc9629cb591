#pragma once

#include "LQBaseModel.h"

// The personal-space record of one user, also the row of "ZoneInfosTable"
// (the five containers are stored as JSON text there).
class LQZoneInfosModel : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, addr), (QString, age), (QString, black), (QString, bonds),
        (QString, charm), (QString, constellation), (QString, diamond), (QString, face),
        (QString, follow), (QString, friends), (QVariantList, gifts), (QString, gold),
        (QVariantMap, guard), (QVariantList, imgs), (QString, isLike), (QString, isLive),
        (QString, isfriend), (QString, lev), (QString, level), (QString, like), (QString, markName),
        (QString, nickname), (QString, onlineTime), (QString, rich), (QVariantMap, richGuard),
        (QString, roomId), (QString, roomName), (QString, sex), (QString, showTime), (QString, uid),
        (QString, streamUrl), (QVariantMap, vehicle))
};
