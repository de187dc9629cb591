#pragma once

#include <QRectF>

namespace ui
{

// Insets in points, as the platform gives them: top, left, bottom, right.
struct EdgeInsets {
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    qreal horizontal() const { return left + right; }
    qreal vertical() const { return top + bottom; }
    QRectF inset(const QRectF &rect) const { return rect.adjusted(left, top, -right, -bottom); }
    friend bool operator==(const EdgeInsets &, const EdgeInsets &) = default;
};

} // namespace ui
