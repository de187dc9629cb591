#pragma once

#include <QPointF>

namespace ui
{

// A cubic Bezier from (0, 0) to (1, 1) through two control points that maps
// the elapsed fraction of an animation to its progress.
class TimingFunction
{
public:
    enum class Name { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

    TimingFunction() = default; // linear
    TimingFunction(qreal c1x, qreal c1y, qreal c2x, qreal c2y);
    static TimingFunction named(Name name);
    static TimingFunction linear() { return {}; }

    qreal valueAt(qreal fraction) const;
    QPointF controlPoint1() const { return m_c1; }
    QPointF controlPoint2() const { return m_c2; }
    bool isLinear() const { return m_linear; }

private:
    qreal sampleX(qreal u) const;
    qreal sampleY(qreal u) const;
    qreal slopeX(qreal u) const;
    qreal solveX(qreal x) const;

    QPointF m_c1 { 0, 0 };
    QPointF m_c2 { 1, 1 };
    bool m_linear = true;
};

} // namespace ui
