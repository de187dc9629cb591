#pragma once

#include "LQBaseModel.h"

// The details of one room red packet as the service reports them: the
// sender, the message and kind, the shares and how many are grabbed, how long
// the grabbing took and one entry per grabber ("guid", "face", "nickname",
// "grabtime", "num", kept as they came).
class LQRedPacketDetailModel : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, face), (QString, nickname), (QString, uid), (QString, msg),
        (QString, type), (QString, num), (QString, useTime), (QString, grabnum), (QString, ID),
        (QVariantList, grabedList))

    LQRedPacketDetailModel() = default;
    // The reply's "info": fields by name without regard to case, the
    // grabbers from "list" and the bonus id from "id".
    static std::shared_ptr<LQRedPacketDetailModel> initWithInfoDict(const QVariantMap &info);
};

using LQRedPacketDetailPtr = std::shared_ptr<LQRedPacketDetailModel>;
