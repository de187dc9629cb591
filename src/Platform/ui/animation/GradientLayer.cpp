/*
 * Paints a rectangle with a linear or radial gradient built afresh at each draw from the stored
 * colours, locations and unit points. The setters store their value and ask for a redraw, so they
 * can be called in any order. Without colours nothing is painted.
 */
#include "GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace ui
{

void GradientLayer::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    setNeedsDisplay();
}

void GradientLayer::setLocations(const QList<qreal> &locations)
{
    m_locations = locations;
    setNeedsDisplay();
}

void GradientLayer::setStartPoint(const QPointF &point)
{
    m_startPoint = point;
    setNeedsDisplay();
}

void GradientLayer::setEndPoint(const QPointF &point)
{
    m_endPoint = point;
    setNeedsDisplay();
}

void GradientLayer::setType(Type type)
{
    m_type = type;
    setNeedsDisplay();
}

void GradientLayer::draw(QPainter &painter, const QRectF &rect)
{
    if (m_colors.isEmpty())
        return;
    // Maps unit coordinates into the rect: in one of 100 by 40 at the origin, (0.5, 1) becomes
    // (50, 40).
    const auto at = [&](const QPointF &unit) {
        return QPointF(rect.x() + unit.x() * rect.width(), rect.y() + unit.y() * rect.height());
    };
    const QPointF start = at(m_startPoint), end = at(m_endPoint);
    QGradientStops stops;
    const qsizetype n = m_colors.size();
    // Locations count only when there is one for each colour; otherwise three colours go to 0, 0.5
    // and 1. A single colour goes to 0, which avoids dividing by n - 1 = 0.
    const bool located = m_locations.size() == n;
    for (qsizetype i = 0; i < n; ++i) {
        const qreal position = located ? m_locations[i] : (n == 1 ? 0 : qreal(i) / qreal(n - 1));
        stops << QGradientStop(std::clamp<qreal>(position, 0, 1), m_colors[i]);
    }
    // Qt wants stops in ascending order. The stable sort keeps the given order of colours whose
    // positions are equal, as when clamping turns -0.2 into 0.
    std::stable_sort(stops.begin(), stops.end(),
        [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    if (m_type == Type::Radial) {
        QRadialGradient gradient(start, QLineF(start, end).length());
        gradient.setStops(stops);
        painter.fillRect(rect, gradient);
    } else {
        QLinearGradient gradient(start, end);
        gradient.setStops(stops);
        painter.fillRect(rect, gradient);
    }
}

} // namespace ui
