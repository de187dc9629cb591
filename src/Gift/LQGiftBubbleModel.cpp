/*
 * Builds the older bubble's model by creating a display event first and copying the shared fields,
 * so both kinds read a frame by the same rules.
 */
#include "LQGiftBubbleModel.h"

#include "LQGiftAnimationModel.h"
#include "LQGiftDataModel.h"

namespace
{

// The bubble keeps the fields it shares with the display centre's event.
LQGiftBubbleModel::Ptr bubbleOfEvent(const LQGiftAnimationModel &event)
{
    auto model = std::make_shared<LQGiftBubbleModel>();
    model->setValueWithModel(event);
    return model;
}

} // namespace

LQGiftBubbleModel::Ptr LQGiftBubbleModel::initWithDataDict(const QVariantMap &dict)
{
    // Dereferenced without a test because the event factory returns an object even for an empty
    // map.
    return bubbleOfEvent(*LQGiftAnimationModel::initWithDataDict(dict));
}

LQGiftBubbleModel::Ptr LQGiftBubbleModel::initWithtoUID(
    const QString &toUID, const QString &toNickname, const QString &toFace, const QString &gid)
{
    return bubbleOfEvent(*LQGiftAnimationModel::initWithtoUID(toUID, toNickname, toFace, gid));
}

qint64 LQGiftBubbleModel::numValue() const
{
    return LQGiftDataModel::integerValue(num);
}
