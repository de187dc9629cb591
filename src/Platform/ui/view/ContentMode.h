#pragma once

#include <QRectF>

namespace ui
{

// How content of one size is placed in a rectangle.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The rectangle the content takes (may overflow bounds for aspect fill and
// the positioned modes).
QRectF contentRect(ContentMode mode, const QSizeF &content, const QRectF &bounds);

} // namespace ui
