/*
 * Shows an emotion message as a bare picture. Both setup methods let the base cell take the model
 * first, then lay out again because side and isBarChat decide the place, and then load the
 * picture. A one-to-one message carries its picture key itself, while a room line's id is first
 * looked up in the shared expression index.
 */
#include "LQChatEmotionCell.h"

#include "LQCacheDataShare.h"
#include "LQExpressionDataModel.h"
#include "LQImageViewWebImage.h"

namespace
{
constexpr qreal kSize = 50;
constexpr qreal kTop = 10;
constexpr qreal kEdge = 5;
} // namespace

LQChatEmotionCell::LQChatEmotionCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_emotion = std::make_shared<ui::ImageView>(QRectF(kEdge, kTop, kSize, kSize));
    m_emotion->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView().addSubview(m_emotion);
}

void LQChatEmotionCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    if (isBarChat) {
        m_emotion->setFrame(QRectF(kRoomBubbleOrigin, QSizeF(kSize, kSize)));
        return;
    }
    // Own messages sit at the right: a 320-point cell gives x = 320 - 50 - 5 = 265.
    const qreal x = side == 1 ? bounds().width() - kSize - kEdge : kEdge;
    m_emotion->setFrame(QRectF(x, kTop, kSize, kSize));
}

QString LQChatEmotionCell::pictureKeyForEmotionId(const QString &emojiId)
{
    const auto entry
        = LQCacheDataShare::shareStore()->expressionModelArrayIndex().find<LQExpressionDataModel>(
            emojiId);
    return entry ? entry->reskey : QString();
}

void LQChatEmotionCell::showPicture(const QString &key)
{
    LQImageViewWebImage::setWebImageWithSubURLString(*m_emotion, key, ui::Image(), 0);
}

void LQChatEmotionCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    // Read the key before the model is moved into the base call below; afterwards this pointer may
    // be empty.
    const QString key = model ? pictureKeyForEmotionId(model->emojiId) : QString();
    LQChatBaseCell::setupCellWithBarChatModel(std::move(model));
    layoutSubviews();
    showPicture(key);
}

void LQChatEmotionCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    layoutSubviews();
    showPicture(model ? model->objkey : QString());
}
