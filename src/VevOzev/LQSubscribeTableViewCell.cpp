/*
 * Draws one user row from hand-computed frames. setModel fills the views and asks for a layout
 * pass; layoutSubviews then places them from left to right, each taking its x from the one before.
 * When the row is narrow the name gives way, so the badge keeps its full size.
 */
#include "LQSubscribeTableViewCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSexAgeButton.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kSubscribeHeadX = 15;
constexpr qreal kSubscribeHeadSide = 44;
constexpr qreal kSubscribeGap = 10;
constexpr qreal kSubscribeBadgeSize[2] = { 36, 15 };
const QColor kSubscribeSeparator(0xE5, 0xE5, 0xE5);
} // namespace

LQSubscribeTableViewCell::LQSubscribeTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    m_headPicImageView = std::make_shared<ui::ImageView>();
    m_headPicImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_headPicImageView->setClipsToBounds(true);
    // Half the side, 22 of 44 points, turns the square into a circle; the clipping above cuts the
    // picture to it.
    m_headPicImageView->setCornerRadius(kSubscribeHeadSide / 2);
    m_nameLabel = LQVevOzevStyle::label(15, LQVevOzevStyle::kDefaultName);
    m_sexAgeStarView = std::make_shared<LQSexAgeButton>();
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(kSubscribeSeparator);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_headPicImageView, m_nameLabel, m_sexAgeStarView, m_separator })
        contentView().addSubview(view);
}

void LQSubscribeTableViewCell::setModel(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    m_model = model;
    // A null model stops here, before any view is touched.
    if (!model)
        return;
    m_sexAgeStarView->setDataWithSex(model->sex.toLongLong(), model->age.toLongLong());
    m_nameLabel->setText(
        ui::UserText::name(model->markname.isEmpty() ? model->nickname : model->markname));
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_headPicImageView, model->face, ui::Image::named(LQVevOzevStyle::kRoomPlaceholder));
    // The new name may have another width, and the badge's place depends on it.
    setNeedsLayout();
}

void LQSubscribeTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_headPicImageView->setFrame({ kSubscribeHeadX, (box.height() - kSubscribeHeadSide) / 2,
        kSubscribeHeadSide, kSubscribeHeadSide });
    const qreal x = m_headPicImageView->frame().right() + kSubscribeGap;
    m_nameLabel->sizeToFit();
    // The name gets what the fixed parts leave: on a row 320 wide x is 15 + 44 + 10 = 69, so it
    // may take 320 - 69 - 20 - 36 - 15 = 180 points. The badge then spans 259 to 295, leaving the
    // second gap and the margin on its right.
    const qreal nameWidth = std::min(m_nameLabel->frame().width(),
        box.width() - x - kSubscribeGap * 2 - kSubscribeBadgeSize[0] - kSubscribeHeadX);
    m_nameLabel->setFrame({ x, (box.height() - m_nameLabel->frame().height()) / 2, nameWidth,
        m_nameLabel->frame().height() });
    m_sexAgeStarView->setFrame(
        { m_nameLabel->frame().right() + kSubscribeGap, (box.height() - kSubscribeBadgeSize[1]) / 2,
            kSubscribeBadgeSize[0], kSubscribeBadgeSize[1] });
    // Starts under the name rather than the picture and lies inside the row's last half point.
    m_separator->setFrame({ x, box.height() - 0.5, box.width() - x, 0.5 });
}
