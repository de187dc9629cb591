#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace ui
{

// Everything about a view that drawing reads and an animation may change.
// A view keeps its model state; an animation layer may install a presentation
// state that is drawn instead (View::setPresentationLayer).
struct LayerState {
    QPointF center;
    QRectF bounds; // origin moves the content (scrolling)
    QTransform transform; // applied about the center
    qreal alpha = 1.0;
    bool hidden = false;
    bool masksToBounds = false;
    QColor backgroundColor; // invalid: none
    qreal cornerRadius = 0;
    qreal borderWidth = 0;
    QColor borderColor = Qt::black;
    QColor shadowColor = Qt::black;
    qreal shadowOpacity = 0;
    qreal shadowRadius = 3;
    QPointF shadowOffset { 0, -3 };
    QPainterPath shadowPath; // empty: the rounded bounds
    QPainterPath maskPath; // empty: no path mask; in bounds coordinates
    bool shouldRasterize = false; // drawn from a cached picture while the subtree does not change

    // Whether the two states draw the same content, wherever they place it.
    bool sameContent(const LayerState &o) const
    {
        return bounds == o.bounds && masksToBounds == o.masksToBounds
            && backgroundColor == o.backgroundColor && cornerRadius == o.cornerRadius
            && borderWidth == o.borderWidth && borderColor == o.borderColor
            && shadowColor == o.shadowColor && shadowOpacity == o.shadowOpacity
            && shadowRadius == o.shadowRadius && shadowOffset == o.shadowOffset
            && shadowPath == o.shadowPath && maskPath == o.maskPath
            && shouldRasterize == o.shouldRasterize;
    }

    // Maps bounds coordinates into the superview's coordinates.
    QTransform toSuperview() const
    {
        const QPointF c = bounds.center();
        return QTransform::fromTranslate(-c.x(), -c.y()) * transform
            * QTransform::fromTranslate(center.x(), center.y());
    }
};

} // namespace ui
