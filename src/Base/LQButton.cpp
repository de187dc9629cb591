/*
 * Accepts touches outside a small button's bounds without changing its frame.
 */
#include "LQButton.h"

namespace
{
constexpr qreal kMinimumTouchSide = 44;
constexpr qreal kGrowth = 0.8;
} // namespace

bool LQButton::pointInside(const QPointF &point, const ui::Event *) const
{
    const QRectF b = bounds();
    // Each axis grows separately: a width of 20 gains 0.8 * (44 - 20) = 19.2 on both sides, while
    // 44 or more gains nothing.
    const qreal dx = kGrowth * std::max(0.0, kMinimumTouchSide - b.width());
    const qreal dy = kGrowth * std::max(0.0, kMinimumTouchSide - b.height());
    return b.adjusted(-dx, -dy, dx, dy).contains(point);
}
