/*
 * Shows one album photo with a round select mark in its top right corner. A single tap recogniser
 * on the photo serves both: the tap's position decides whether the mark's or the photo's callback
 * runs. The cell doesn't change its own mark on a tap; that is left to setIsImageSelected.
 * Thumbnails are delivered from outside with their asset URL, which must match the one the cell
 * shows now.
 */
#include "LQPhotoCollectionViewCell.h"

#include "LQButton.h"
#include "LQChatStyle.h"
#include "TapGestureRecognizer.h"

namespace
{
constexpr qreal kPhotoMarkSide = 24;
constexpr qreal kMarkInset = 5;
constexpr qreal kPhotoMarkBorder = 1;
const QColor kUnselectedMark(77, 77, 77, 128); // white level 0.3 at half opacity
const QString kPhotoSelectedImage = QStringLiteral("icon_send_target_select");

// Open intervals on both axes: a point on the frame's edge is outside.
bool strictlyInside(const QRectF &frame, const QPointF &point)
{
    return point.x() > frame.left() && point.x() < frame.right() && point.y() > frame.top()
        && point.y() < frame.bottom();
}
} // namespace

LQPhotoCollectionViewCell::LQPhotoCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    m_photoImageView = std::make_shared<ui::ImageView>();
    // Filling scales the photo until it covers the cell, so its longer side overhangs and has to
    // be clipped.
    m_photoImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_photoImageView->setClipsToBounds(true);
    m_photoImageView->setBackgroundColor(QColor(0xE6, 0xE6, 0xE6));
    m_photoImageView->setUserInteractionEnabled(true);
    m_photoImageView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &tap) {
            // The mark is a subview of the photo view, so a location in that view can be compared
            // directly with the mark's frame.
            onClickImage(tap.locationInView(m_photoImageView.get()));
        }));
    contentView().addSubview(m_photoImageView);

    m_selectBtn = std::make_shared<LQButton>(QRectF(0, 0, kPhotoMarkSide, kPhotoMarkSide));
    m_selectBtn->setCornerRadius(kPhotoMarkSide / 2);
    m_selectBtn->setClipsToBounds(true);
    m_selectBtn->setBorderWidth(kPhotoMarkBorder);
    m_selectBtn->setImage(ui::Image::named(kPhotoSelectedImage), ui::Control::Selected);
    // The photo's tap decides between mark and photo by the mark's exact
    // frame; the button's larger touch area would take taps beside it.
    m_selectBtn->setUserInteractionEnabled(false);
    m_photoImageView->addSubview(m_selectBtn);
    setupUnseleted();
}

void LQPhotoCollectionViewCell::setAssetURL(const QString &assetURL)
{
    // Setting the same photo again keeps its thumbnail instead of blanking it.
    if (assetURL == m_assetURL)
        return;
    m_assetURL = assetURL;
    m_photoImageView->setImage(ui::Image());
}

void LQPhotoCollectionViewCell::setThumbnail(const QString &assetURL, const QImage &image)
{
    // Drops a thumbnail that arrives after the cell was given another photo. A null image leaves
    // the current picture in place.
    if (assetURL != m_assetURL || image.isNull())
        return;
    m_photoImageView->setImage(ui::Image(image));
}

bool LQPhotoCollectionViewCell::isImageSelected() const
{
    return m_selectBtn->isSelected();
}

// Changes the look of the mark and runs no callback, so it can be called from inside one without a
// loop.
void LQPhotoCollectionViewCell::setIsImageSelected(bool selected)
{
    if (selected)
        setupSelected();
    else
        setupUnseleted();
}

void LQPhotoCollectionViewCell::setupSelected()
{
    m_selectBtn->setSelected(true);
    m_selectBtn->setBorderColor(LQChatStyle::kDarkText);
    m_selectBtn->setBackgroundColor(LQChatStyle::kDarkText);
}

void LQPhotoCollectionViewCell::setupUnseleted()
{
    m_selectBtn->setSelected(false);
    m_selectBtn->setBorderColor(Qt::white);
    m_selectBtn->setBackgroundColor(kUnselectedMark);
}

void LQPhotoCollectionViewCell::onClickSelectBtn()
{
    if (m_didClickSelectBtn)
        m_didClickSelectBtn(*this);
}

void LQPhotoCollectionViewCell::onClickImage(const QPointF &pointInPhoto)
{
    if (strictlyInside(m_selectBtn->frame(), pointInPhoto))
        onClickSelectBtn();
    else if (m_didClickImage)
        m_didClickImage(*this);
}

void LQPhotoCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // Clears the picture and the URL, so a thumbnail still on its way for the old photo is refused
    // by setThumbnail.
    setAssetURL(QString());
    setupUnseleted();
}

void LQPhotoCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    m_photoImageView->setFrame(contentView().bounds());
    // In a photo 100 wide the mark spans x from 71 to 95 and y from 5 to 29: a tap at (80, 10)
    // hits the mark, one at (71, 10) opens the photo's callback. onClickImage reads this frame, so
    // moving the mark moves its tap area too.
    m_selectBtn->setFrame(QRectF(m_photoImageView->bounds().width() - kPhotoMarkSide - kMarkInset,
        kMarkInset, kPhotoMarkSide, kPhotoMarkSide));
}
