/*
 * Builds an aspect-fitted image view that starts switching between its two pictures at
 * construction, so an owner only has to place, show or hide it.
 */
#include "LQLiveAnimateImageView.h"

#include "LQVevOzevStyle.h"

namespace
{
constexpr qint64 kCycleMs = 1000;
}

LQLiveAnimateImageView::LQLiveAnimateImageView(const QRectF &frame)
    : ui::ImageView(frame)
{
    setContentMode(ui::ContentMode::ScaleAspectFit);
    setImage(ui::Image::named(LQVevOzevStyle::kLiveOn));
    setAnimationImages(
        { ui::Image::named(LQVevOzevStyle::kLiveOn), ui::Image::named(LQVevOzevStyle::kLiveOff) });
    setAnimationDurationMs(kCycleMs);
    startAnimating();
}
