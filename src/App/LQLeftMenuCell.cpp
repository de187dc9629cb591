/*
 * Lays out a drawer menu row with fixed icon and title positions in place of those of the settings
 * row it derives from.
 */
#include "LQLeftMenuCell.h"

#include "ImageView.h"
#include "Label.h"

namespace
{
constexpr qreal kIconLeft = 24;
constexpr qreal kIconSide = 22;
constexpr qreal kTitleGap = 14;
} // namespace

LQLeftMenuCell::LQLeftMenuCell()
    : LQCustomSettingCell(Style::Default, kReuseIdentifier)
{
    imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
}

void LQLeftMenuCell::layoutSubviews()
{
    // The base layout runs first, so that the frames set below are the ones that last.
    LQCustomSettingCell::layoutSubviews();
    const QRectF area = contentView().bounds();
    imageView()->setFrame(QRectF(kIconLeft, (area.height() - kIconSide) / 2, kIconSide, kIconSide));
    const qreal titleX = kIconLeft + kIconSide + kTitleGap;
    textLabel()->setFrame(QRectF(titleX, 0, area.width() - titleX, area.height()));
}
