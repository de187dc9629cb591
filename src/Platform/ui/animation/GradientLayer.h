#pragma once

#include "View.h"

#include <QList>

namespace ui
{

// Fills its bounds with a gradient: colours at locations (evenly spread
// when not given) along the line from startPoint to endPoint, both in unit
// coordinates of the bounds. As another view's mask view its alpha masks.
class GradientLayer : public View
{
public:
    enum class Type { Axial, Radial };

    using View::View;

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    QList<qreal> locations() const { return m_locations; }
    void setLocations(const QList<qreal> &locations);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF &point);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF &point);
    Type type() const { return m_type; }
    void setType(Type type);

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    QList<QColor> m_colors;
    QList<qreal> m_locations;
    QPointF m_startPoint { 0.5, 0 };
    QPointF m_endPoint { 0.5, 1 };
    Type m_type = Type::Axial;
};

} // namespace ui
