#include "LQChatEmotionCell.h"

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
    const qreal x = side == 1 ? bounds().width() - kSize - kEdge : kEdge;
    m_emotion->setFrame(QRectF(x, kTop, kSize, kSize));
}

void LQChatEmotionCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    LQChatBaseCell::setupCellWithBarChatModel(std::move(model));
    layoutSubviews();
}

void LQChatEmotionCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    layoutSubviews();
    // The default placeholder shows until the picture arrives, and stays on failure.
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_emotion, model ? model->objkey : QString(), ui::Image(), 0);
}
