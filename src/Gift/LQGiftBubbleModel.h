#pragma once

#include "LQBaseModel.h"

#include <QVariantMap>

#include <memory>

// The gift event an older gift bubble shows: sender, receiver, the gift from
// the catalogue, the count as text and the message id that makes it unique.
class LQGiftBubbleModel : public LQBaseModel
{
public:
    LQ_FIELDS(fromUID, fromNickname, fromFace, fromLevel, toUID, toNickname, toFace, toLevel, msgId,
        gid, level, num, giftName, giftResource)

    using Ptr = std::shared_ptr<LQGiftBubbleModel>;

    // From a room gift frame, read as the display centre's events are.
    static Ptr initWithDataDict(const QVariantMap &dict);
    // The signed-in user's own gift: count "1" and a fresh message id.
    static Ptr initWithtoUID(
        const QString &toUID, const QString &toNickname, const QString &toFace, const QString &gid);

    qint64 numValue() const;
};
