/*
 * Places content of a given size in a rectangle. The scaling modes pick a factor or return the
 * bounds themselves; the others keep the content's own size and align it to an edge, a corner or
 * the centre. No state is kept between calls.
 */
#include "ContentMode.h"

#include <algorithm>

namespace ui
{

QRectF contentRect(ContentMode mode, const QSizeF &content, const QRectF &bounds)
{
    // A zero or negative side would make the factors below divide by zero or flip, so such content
    // gets the whole bounds.
    if (content.isEmpty())
        return bounds;
    const auto scaledTo = [&](qreal factor) {
        const QSizeF size = content * factor;
        return QRectF(bounds.center() - QPointF(size.width(), size.height()) / 2, size);
    };
    const qreal fx = bounds.width() / content.width();
    const qreal fy = bounds.height() / content.height();
    const qreal w = content.width();
    const qreal h = content.height();
    const qreal cx = bounds.center().x() - w / 2;
    const qreal cy = bounds.center().y() - h / 2;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
        // Content 100x50 in 200x200 at the origin gives factors 2 and 4: fit yields 200x100 at (0,
        // 50), fill 400x200 at (-100, 0).
        return scaledTo(std::min(fx, fy));
    case ContentMode::ScaleAspectFill:
        return scaledTo(std::max(fx, fy));
    case ContentMode::Center:
        return QRectF(cx, cy, w, h);
    case ContentMode::Top:
        return QRectF(cx, bounds.top(), w, h);
    case ContentMode::Bottom:
        return QRectF(cx, bounds.bottom() - h, w, h);
    case ContentMode::Left:
        return QRectF(bounds.left(), cy, w, h);
    case ContentMode::Right:
        return QRectF(bounds.right() - w, cy, w, h);
    case ContentMode::TopLeft:
        return QRectF(bounds.topLeft(), content);
    case ContentMode::TopRight:
        return QRectF(bounds.right() - w, bounds.top(), w, h);
    case ContentMode::BottomLeft:
        return QRectF(bounds.left(), bounds.bottom() - h, w, h);
    case ContentMode::BottomRight:
        return QRectF(bounds.right() - w, bounds.bottom() - h, w, h);
    }
    return bounds;
}

} // namespace ui
