/*
 * Draws one photo of a grid with a round mark in its top right corner. The owner sets the asset
 * URL first and hands over the thumbnail later, and the URL decides whether that picture still
 * belongs here. Taps on the mark go to the handler, which changes the selection and then calls
 * setImageSelected.
 */
#include "LQSelectImageCollectionViewCell.h"

#include "LQButton.h"

namespace
{
constexpr qreal kMarkSide = 24;
constexpr qreal kSelectMarkInset = 4;
const QColor kMarkBorder(230, 230, 230, 230); // white level 0.9 at 0.9 opacity
const QColor kMarkBackground(0, 0, 0, 60);
const QString kSelectedImage = QStringLiteral("icon_send_target_select");
} // namespace

LQSelectImageCollectionViewCell::LQSelectImageCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    m_imageBtn = std::make_shared<ui::Button>();
    m_imageBtn->setClipsToBounds(true);
    m_imageBtn->setBackgroundColor(QColor(0xE6, 0xE6, 0xE6));
    // A tap on the photo goes on to the grid, which opens the preview.
    m_imageBtn->setUserInteractionEnabled(false);
    contentView().addSubview(m_imageBtn);

    m_selectBtn = std::make_shared<LQButton>(QRectF(0, 0, kMarkSide, kMarkSide));
    // A radius of half the side, 12 of 24, makes the square button a circle.
    m_selectBtn->setCornerRadius(kMarkSide / 2);
    m_selectBtn->setClipsToBounds(true);
    m_selectBtn->setBorderWidth(1);
    m_selectBtn->setBorderColor(kMarkBorder);
    m_selectBtn->setBackgroundColor(kMarkBackground);
    m_selectBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickSelectBtn(); });
    contentView().addSubview(m_selectBtn);
}

void LQSelectImageCollectionViewCell::setImageSelected(bool selected)
{
    m_imageSelected = selected;
    m_selectBtn->setImage(selected ? ui::Image::named(kSelectedImage) : ui::Image());
}

void LQSelectImageCollectionViewCell::setAssetURL(const QString &assetURL)
{
    // Setting the same URL again keeps the picture, so a reload does not blank a cell that already
    // shows it.
    if (assetURL == m_assetURL)
        return;
    m_assetURL = assetURL;
    m_imageBtn->setBackgroundImage(ui::Image());
}

void LQSelectImageCollectionViewCell::setThumbnail(const QString &assetURL, const QImage &image)
{
    if (assetURL != m_assetURL || image.isNull())
        return;
    m_imageBtn->setBackgroundImage(ui::Image(image));
}

void LQSelectImageCollectionViewCell::onClickSelectBtn()
{
    if (m_didSelectCellHandler)
        m_didSelectCellHandler(*this);
}

void LQSelectImageCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // The handler is left in place on reuse; the picker installs it when a cell has none.
    setAssetURL(QString());
    setImageSelected(false);
}

void LQSelectImageCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    m_imageBtn->setFrame(contentView().bounds());
    // With a cell 100 wide the mark starts at 100 - 24 - 4 = 72, leaving 4 free at the right and
    // at the top.
    m_selectBtn->setFrame(QRectF(contentView().bounds().width() - kMarkSide - kSelectMarkInset,
        kSelectMarkInset, kMarkSide, kMarkSide));
}
