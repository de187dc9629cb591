#pragma once

#include "LQBaseModel.h"

#include <QVariantMap>

#include <memory>

// One gift to display in the live room: who sent which gift to whom, the
// sender's running combo count ("num", from "1") and the message id that
// makes it unique. Built from a room gift frame or for the user's own gift.
class LQGiftAnimationModel : public LQBaseModel
{
public:
    LQ_FIELDS(fromUID, fromNickname, fromFace, fromLevel, fromIsNew, toUID, toNickname, toFace,
        toLevel, toIsNew, msgId, gid, level, num, giftName, giftResource)

    using Ptr = std::shared_ptr<LQGiftAnimationModel>;

    // From the body of a room gift frame: "num", "gid", "msgId" and the
    // "fromuser" / "touser" objects; name, picture and level from the catalogue.
    static Ptr initWithDataDict(const QVariantMap &dict);
    // The signed-in user's own gift to a receiver: count "1" and a fresh
    // message id, so it never collides with a room frame.
    static Ptr initWithtoUID(
        const QString &toUID, const QString &toNickname, const QString &toFace, const QString &gid);

    qint64 numValue() const;
    // Same sender and gift (a banner combo); an absent event or key never
    // matches, so events without a sender are each a combo of their own.
    static bool isSameCombo(const Ptr &a, const Ptr &b);
    // Equal keys, an absent one equal to nothing.
    static bool sameKey(const QString &a, const QString &b);

private:
    void fillFromCatalogue();
};
