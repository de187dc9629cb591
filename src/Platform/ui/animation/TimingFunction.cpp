/*
 * Maps elapsed time to progress along a cubic Bezier whose x is time and whose y is progress.
 * valueAt() finds the curve parameter for a given x with solveX(), then reads y there with
 * sampleY().
 */
#include "TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
constexpr int kNewtonSteps = 8;
constexpr int kBisectionSteps = 40;
constexpr qreal kEpsilon = 1e-7;

qreal bezier(qreal p1, qreal p2, qreal u)
{
    const qreal v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}
} // namespace

// Clamping x to 0..1 keeps x(u) from running backwards, so a fraction has one solution; y stays
// free and may overshoot. Control points on the diagonal make x and y equal, so no solving is
// needed.
TimingFunction::TimingFunction(qreal c1x, qreal c1y, qreal c2x, qreal c2y)
    : m_c1(std::clamp<qreal>(c1x, 0, 1), c1y)
    , m_c2(std::clamp<qreal>(c2x, 0, 1), c2y)
    , m_linear(c1x == c1y && c2x == c2y)
{
}

TimingFunction TimingFunction::named(Name name)
{
    switch (name) {
    case Name::Linear:
        return {};
    case Name::EaseIn:
        return { 0.42, 0, 1, 1 };
    case Name::EaseOut:
        return { 0, 0, 0.58, 1 };
    case Name::EaseInEaseOut:
        return { 0.42, 0, 0.58, 1 };
    case Name::Default:
        return { 0.25, 0.1, 0.25, 1 };
    }
    return {};
}

qreal TimingFunction::sampleX(qreal u) const
{
    return bezier(m_c1.x(), m_c2.x(), u);
}

qreal TimingFunction::sampleY(qreal u) const
{
    return bezier(m_c1.y(), m_c2.y(), u);
}

qreal TimingFunction::slopeX(qreal u) const
{
    const qreal v = 1 - u;
    return 3 * v * v * m_c1.x() + 6 * v * u * (m_c2.x() - m_c1.x()) + 3 * u * u * (1 - m_c2.x());
}

// The curve parameter whose x is the given fraction: Newton first, bisection
// where the slope is too flat.
qreal TimingFunction::solveX(qreal x) const
{
    qreal u = x;
    for (int i = 0; i < kNewtonSteps; ++i) {
        const qreal error = sampleX(u) - x;
        if (std::abs(error) < kEpsilon)
            return u;
        const qreal slope = slopeX(u);
        // Dividing by a nearly zero slope would throw u far outside the curve.
        if (std::abs(slope) < 1e-6)
            break;
        u -= error / slope;
    }
    // Bisection restarts from the full range and relies on x(u) never decreasing.
    qreal lo = 0, hi = 1;
    u = x;
    for (int i = 0; i < kBisectionSteps; ++i) {
        const qreal value = sampleX(u);
        if (std::abs(value - x) < kEpsilon)
            break;
        (value < x ? lo : hi) = u;
        u = (lo + hi) / 2;
    }
    return u;
}

qreal TimingFunction::valueAt(qreal fraction) const
{
    if (m_linear || fraction <= 0 || fraction >= 1)
        return fraction;
    // With EaseIn, u = 0.5 gives x = 0.6575 and y = 0.5, so fraction 0.6575 yields progress 0.5.
    return sampleY(solveX(fraction));
}

} // namespace ui
