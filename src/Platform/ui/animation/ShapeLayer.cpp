/*
 * Draws a path with a fill and a stroke that can be cut to a part of its length and dashed.
 * Setters change the model style, while animations write to a separate presentation copy through
 * setPresentationValue(), so the model is unchanged when clearPresentationValues() drops the copy.
 * Path, cap, join and dashes have no presentation copy. Changes from either side ask for a redraw.
 */
#include "ShapeLayer.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
// Curves are flattened this many times finer than a point, so a trimmed
// circle stays round at the screen's scale.
constexpr qreal kFlattenScale = 8;
} // namespace

void ShapeLayer::setPath(const QPainterPath &path)
{
    m_path = path;
    setNeedsDisplay();
}

void ShapeLayer::setFillColor(const QColor &color)
{
    m_model.fillColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeColor(const QColor &color)
{
    m_model.strokeColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setLineWidth(qreal width)
{
    m_model.lineWidth = std::max<qreal>(0, width);
    setNeedsDisplay();
}

void ShapeLayer::setLineCap(Qt::PenCapStyle cap)
{
    m_lineCap = cap;
    setNeedsDisplay();
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join)
{
    m_lineJoin = join;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeStart(qreal fraction)
{
    m_model.strokeStart = std::clamp<qreal>(fraction, 0, 1);
    setNeedsDisplay();
}

void ShapeLayer::setStrokeEnd(qreal fraction)
{
    m_model.strokeEnd = std::clamp<qreal>(fraction, 0, 1);
    setNeedsDisplay();
}

void ShapeLayer::setLineDashPattern(const QList<qreal> &pattern)
{
    m_dashPattern = pattern;
    setNeedsDisplay();
}

// Returns the part of the path between two fractions of its whole length, with curves turned into
// short lines. It measures all subpaths first, then walks them again and keeps what overlaps the
// range. The result is empty when end is not past start.
QPainterPath ShapeLayer::trimmed(const QPainterPath &path, qreal start, qreal end)
{
    start = std::clamp<qreal>(start, 0, 1);
    end = std::clamp<qreal>(end, 0, 1);
    QPainterPath out;
    if (end <= start || path.isEmpty())
        return out;
    // Polygons come out enlarged by the flatten scale, so each point is mapped back down before it
    // goes into the result.
    const QTransform down = QTransform::fromScale(1 / kFlattenScale, 1 / kFlattenScale);
    const QList<QPolygonF> polygons
        = path.toSubpathPolygons(QTransform::fromScale(kFlattenScale, kFlattenScale));
    qreal total = 0;
    for (const QPolygonF &polygon : polygons) {
        for (qsizetype i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon[i - 1], polygon[i]).length();
    }
    if (total <= 0)
        return out;
    // Both are lengths in the enlarged scale: for a straight line of 100, fractions 0.25 and 0.75
    // give 200 and 600 of 800, which map back to 25 and 75.
    const qreal from = start * total, to = end * total;
    qreal walked = 0;
    for (const QPolygonF &polygon : polygons) {
        // Reset for each subpath, so its first visible piece begins with a moveTo and no line
        // bridges the gap between subpaths.
        bool drawing = false;
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const qreal length = segment.length();
            const qreal a = walked, b = walked + length;
            walked = b;
            // Skipping zero lengths also guards the divisions below. walked has already moved on,
            // so the segments that follow keep their place.
            if (b < from || a > to || length <= 0)
                continue;
            // The limits keep a segment that lies wholly inside the range at its own ends; only
            // the first and last pieces are cut.
            const QPointF p0 = segment.pointAt(std::max<qreal>(0, (from - a) / length));
            const QPointF p1 = segment.pointAt(std::min<qreal>(1, (to - a) / length));
            if (!drawing) {
                out.moveTo(down.map(p0));
                drawing = true;
            }
            out.lineTo(down.map(p1));
        }
    }
    return out;
}

void ShapeLayer::draw(QPainter &painter, const QRectF &)
{
    if (m_path.isEmpty())
        return;
    const Style &style = drawn();
    painter.save();
    if (style.fillColor.isValid() && style.fillColor.alpha() > 0)
        painter.fillPath(m_path, style.fillColor);
    if (style.strokeColor.isValid() && style.strokeColor.alpha() > 0 && style.lineWidth > 0
        && style.strokeEnd > style.strokeStart) {
        QPen pen(style.strokeColor, style.lineWidth, Qt::SolidLine, m_lineCap, m_lineJoin);
        if (!m_dashPattern.isEmpty()) {
            QList<qreal> pattern;
            // QPen counts dashes in pen widths, so a length of 6 with a width of 2 becomes 3. The
            // width is known to be above 0 here, and the minimum keeps entries from being 0 or
            // negative.
            for (qreal length : m_dashPattern)
                pattern << std::max<qreal>(length, 0.01) / style.lineWidth;
            if (pattern.size() % 2)
                pattern << pattern; // dashes and gaps come in pairs
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // An uncut path is drawn as it is, which keeps its true curves and the closed joins that a
        // trimmed copy would lose.
        const bool whole = style.strokeStart <= 0 && style.strokeEnd >= 1;
        painter.drawPath(whole ? m_path : trimmed(m_path, style.strokeStart, style.strokeEnd));
    }
    painter.restore();
}

// Reads the model even while an animation runs. A name that is not one of these five gives
// nullopt.
std::optional<AnimationValue> ShapeLayer::modelValue(const QString &keyPath) const
{
    if (keyPath == u"strokeEnd")
        return m_model.strokeEnd;
    if (keyPath == u"strokeStart")
        return m_model.strokeStart;
    if (keyPath == u"lineWidth")
        return m_model.lineWidth;
    if (keyPath == u"fillColor")
        return m_model.fillColor;
    if (keyPath == u"strokeColor")
        return m_model.strokeColor;
    return std::nullopt;
}

void ShapeLayer::setPresentationValue(const QString &keyPath, const AnimationValue &value)
{
    // The first value written copies the whole model, so properties that are not animated keep the
    // look that was set.
    if (!m_presentation)
        m_presentation = m_model;
    Style &s = *m_presentation;
    // Numbers get the same limits as in the setters, as an animated value may overshoot: a
    // strokeEnd of 1.1 is stored as 1.
    if (keyPath == u"strokeEnd")
        s.strokeEnd = std::clamp<qreal>(animationvalue::get<qreal>(value, s.strokeEnd), 0, 1);
    else if (keyPath == u"strokeStart")
        s.strokeStart = std::clamp<qreal>(animationvalue::get<qreal>(value, s.strokeStart), 0, 1);
    else if (keyPath == u"lineWidth")
        s.lineWidth = std::max<qreal>(0, animationvalue::get<qreal>(value, s.lineWidth));
    else if (keyPath == u"fillColor")
        s.fillColor = animationvalue::get<QColor>(value, s.fillColor);
    else if (keyPath == u"strokeColor")
        s.strokeColor = animationvalue::get<QColor>(value, s.strokeColor);
    setNeedsDisplay();
}

void ShapeLayer::clearPresentationValues()
{
    // LayerAnimator clears before each sample, so this return spares a redraw when no value was
    // written.
    if (!m_presentation)
        return;
    m_presentation.reset();
    setNeedsDisplay();
}

} // namespace ui
