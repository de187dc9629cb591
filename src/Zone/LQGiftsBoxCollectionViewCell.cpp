/*
 * Fills a grid cell with a gift's picture, an optional small picture in the top right corner and a
 * count strip along the bottom. The constructor builds the views once, setData replaces their
 * content on each reuse, and layoutSubviews fits them to the cell.
 */
#include "LQGiftsBoxCollectionViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQModelField.h"
#include "Label.h"

namespace
{
constexpr qreal kBoxLabelHeight = 18;
constexpr qreal kBoxSubSide = 18;
} // namespace

LQGiftsBoxCollectionViewCell::LQGiftsBoxCollectionViewCell()
{
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    m_giftImageView = std::make_shared<ui::ImageView>();
    m_giftImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_subImageView = std::make_shared<ui::ImageView>();
    m_subImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_numLabel = std::make_shared<ui::Label>();
    m_numLabel->setFont(ui::Font::system(13));
    m_numLabel->setTextColor(Qt::white);
    m_numLabel->setTextAlignment(Qt::AlignCenter);
    contentView().addSubview(m_giftImageView);
    contentView().addSubview(m_subImageView);
    contentView().addSubview(m_numLabel);
}

QString LQGiftsBoxCollectionViewCell::countText(const QString &num)
{
    return QStringLiteral("x%1").arg(lqLeadingInteger(num));
}

void LQGiftsBoxCollectionViewCell::setData(const std::shared_ptr<LQZoneGiftModel> &model)
{
    // Null leaves the cell showing whatever it held before.
    if (!model)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_giftImageView, model->resource, ui::Image::named(QStringLiteral("icon_gift_placehold")));
    // Cleared first, because a reused cell would otherwise keep the former gift's small picture
    // when the new gift has none.
    m_subImageView->setImage({});
    if (!model->subimg.isEmpty())
        LQImageViewWebImage::setWebImageWithSubURLString(*m_subImageView, model->subimg,
            ui::Image(QImage(1, 1, QImage::Format_ARGB32_Premultiplied)));
    m_numLabel->setText(countText(model->num));
}

void LQGiftsBoxCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal side = box.width();
    // The picture gets all the height above the 18 point strip: a cell of 80 by 100 gives it 80 by
    // 82 and starts the count at y = 82.
    m_giftImageView->setFrame(QRectF(0, 0, side, box.height() - kBoxLabelHeight));
    // This overlaps the gift picture and shows on top because it was added after it.
    m_subImageView->setFrame(QRectF(side - kBoxSubSide, 0, kBoxSubSide, kBoxSubSide));
    m_numLabel->setFrame(QRectF(0, box.height() - kBoxLabelHeight, side, kBoxLabelHeight));
}
