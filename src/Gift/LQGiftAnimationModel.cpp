/*
 * Builds the event for one displayed gift, from a room frame or from the signed-in user's data,
 * and decides which events belong together. Both factories set gid before the catalogue step,
 * which looks the gift up by it. The comparisons rely on absent ids having stayed null since
 * parsing.
 */
#include "LQGiftAnimationModel.h"

#include "Conversions.h"
#include "LQCacheDataShare.h"
#include "LQGiftDataModel.h"
#include "LQSocketMessageHelper.h"

namespace
{

// A frame's value as text; absent and JSON null both stay absent, so a null
// id never becomes a shared "<null>" key.
QString frameText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return Conversions::stringWithObject(value);
}

} // namespace

LQGiftAnimationModel::Ptr LQGiftAnimationModel::initWithDataDict(const QVariantMap &dict)
{
    auto model = std::make_shared<LQGiftAnimationModel>();
    model->num = frameText(dict.value("num"));
    model->gid = frameText(dict.value("gid"));
    model->msgId = frameText(dict.value("msgId"));
    // A missing or non-object value converts to an empty map, so the receiver's fields stay null
    // instead of failing.
    const QVariantMap to = dict.value("touser").toMap();
    model->toUID = frameText(to.value("uid"));
    model->toFace = frameText(to.value("face"));
    model->toNickname = frameText(to.value("nickname"));
    model->toLevel = frameText(to.value("level"));
    model->toIsNew = frameText(to.value("isnew"));
    const QVariantMap from = dict.value("fromuser").toMap();
    model->fromUID = frameText(from.value("uid"));
    model->fromFace = frameText(from.value("face"));
    model->fromNickname = frameText(from.value("nickname"));
    model->fromLevel = frameText(from.value("level"));
    model->fromIsNew = frameText(from.value("isnew"));
    model->fillFromCatalogue();
    return model;
}

LQGiftAnimationModel::Ptr LQGiftAnimationModel::initWithtoUID(
    const QString &toUID, const QString &toNickname, const QString &toFace, const QString &gid)
{
    auto model = std::make_shared<LQGiftAnimationModel>();
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    model->fromUID = user->uid;
    model->fromNickname = user->nickname;
    model->fromFace = user->face;
    model->fromLevel = user->level;
    model->fromIsNew = user->isnew;
    // Only these three receiver fields are known here; toLevel and toIsNew stay null.
    model->toUID = toUID;
    model->toNickname = toNickname;
    model->toFace = toFace;
    model->gid = gid;
    model->num = QStringLiteral("1");
    model->msgId = LQSocketMessageHelper::getMessageId();
    model->fillFromCatalogue();
    return model;
}

// Needs gid set first. A gid the catalogue lacks leaves all three fields null; level is the
// gift's, separate from fromLevel and toLevel.
void LQGiftAnimationModel::fillFromCatalogue()
{
    const auto gift
        = LQCacheDataShare::shareStore()->giftModelArrayIndex().find<LQGiftDataModel>(gid);
    giftName = gift ? gift->name : QString();
    giftResource = gift ? gift->resource : QString();
    level = gift ? gift->level : QString();
}

qint64 LQGiftAnimationModel::numValue() const
{
    return LQGiftDataModel::integerValue(num);
}

// Null differs from empty here: two empty, non-null strings match, two null ones do not.
bool LQGiftAnimationModel::sameKey(const QString &a, const QString &b)
{
    return !a.isNull() && !b.isNull() && a == b;
}

// The receiver is not compared, so one sender's same gift to two receivers counts as one combo,
// unlike in LQGiftAnimationQueue::isModel.
bool LQGiftAnimationModel::isSameCombo(const Ptr &a, const Ptr &b)
{
    return a && b && sameKey(a->fromUID, b->fromUID) && sameKey(a->gid, b->gid);
}
