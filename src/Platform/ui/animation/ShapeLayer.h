#pragma once

#include "AnimatableContent.h"
#include "View.h"

#include <QList>
#include <QPainterPath>

#include <optional>

namespace ui
{

// Draws a path: filled, then stroked between two fractions of its length
// (strokeStart, strokeEnd), which is how progress rings and drawn-in lines
// are made. Animatable: "strokeStart", "strokeEnd", "lineWidth",
// "fillColor", "strokeColor".
class ShapeLayer : public View, public AnimatableContent
{
public:
    using View::View;

    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath &path);
    QColor fillColor() const { return m_model.fillColor; }
    void setFillColor(const QColor &color); // invalid: no fill
    QColor strokeColor() const { return m_model.strokeColor; }
    void setStrokeColor(const QColor &color); // invalid: no stroke
    qreal lineWidth() const { return m_model.lineWidth; }
    void setLineWidth(qreal width);
    Qt::PenCapStyle lineCap() const { return m_lineCap; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return m_lineJoin; }
    void setLineJoin(Qt::PenJoinStyle join);
    qreal strokeStart() const { return m_model.strokeStart; }
    void setStrokeStart(qreal fraction);
    qreal strokeEnd() const { return m_model.strokeEnd; }
    void setStrokeEnd(qreal fraction);
    // Dash and gap lengths in points.
    QList<qreal> lineDashPattern() const { return m_dashPattern; }
    void setLineDashPattern(const QList<qreal> &pattern);

    // The part of a path between two fractions of its length.
    static QPainterPath trimmed(const QPainterPath &path, qreal start, qreal end);

    std::optional<AnimationValue> modelValue(const QString &keyPath) const override;
    void setPresentationValue(const QString &keyPath, const AnimationValue &value) override;
    void clearPresentationValues() override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    struct Style {
        QColor fillColor = Qt::black;
        QColor strokeColor;
        qreal lineWidth = 1;
        qreal strokeStart = 0;
        qreal strokeEnd = 1;
    };
    const Style &drawn() const { return m_presentation ? *m_presentation : m_model; }

    QPainterPath m_path;
    Style m_model;
    std::optional<Style> m_presentation;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    Qt::PenJoinStyle m_lineJoin = Qt::MiterJoin;
    QList<qreal> m_dashPattern;
};

} // namespace ui
