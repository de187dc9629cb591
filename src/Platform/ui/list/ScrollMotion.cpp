/*
 * Describes one axis of motion as a formula of the time since its start, so position and velocity
 * can be asked for at any moment without stepping through frames. The factories choose the kind
 * and fill in its parameters; the queries keep no state, and the caller tracks the start time.
 */
#include "ScrollMotion.h"

#include <QtMath>

#include <algorithm>

namespace ui
{

namespace
{
constexpr qreal kSpringOmegaPerMs = 0.0157; // settles a 100-pt pull in about 0.5 s
constexpr qreal kRestDistancePt = 0.5;
constexpr qreal kRestVelocity = 0.02; // points per ms

qreal easeInOut(qreal x)
{
    // Two parabolas that meet at one half: 0.25 gives 0.125 and 0.75 gives 0.875.
    return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
}
} // namespace

ScrollMotion ScrollMotion::still(qreal at)
{
    ScrollMotion m;
    m.m_from = m.m_target = at;
    return m;
}

ScrollMotion ScrollMotion::glide(qreal from, qreal target, qreal ratePerMs)
{
    ScrollMotion m;
    m.m_kind = Kind::Glide;
    m.m_from = from;
    m.m_target = target;
    m.m_rate = std::clamp(ratePerMs, 0.5, 0.9999);
    return m;
}

ScrollMotion ScrollMotion::momentum(qreal from, qreal velocity, qreal ratePerMs)
{
    const qreal rate = std::clamp(ratePerMs, 0.5, 0.9999);
    // The glide's starting speed is (from - target) * log(rate), so this target makes it equal
    // velocity. A velocity of 1 at rate 0.998 travels about 500 points. The clamp keeps the rate
    // below 1, whose logarithm would be zero.
    return glide(from, from - velocity / std::log(rate), rate);
}

ScrollMotion ScrollMotion::spring(qreal from, qreal rest, qreal velocity)
{
    ScrollMotion m;
    m.m_kind = Kind::Spring;
    m.m_from = from;
    m.m_target = rest;
    // Differentiating (A + B t) e^(-w t) at t = 0 gives B - w A, so B has to be velocity + w A for
    // the spring to start at the given speed.
    m.m_slope = velocity + kSpringOmegaPerMs * (from - rest);
    return m;
}

ScrollMotion ScrollMotion::eased(qreal from, qreal to, qreal durationMs)
{
    ScrollMotion m;
    // Without a duration the motion is Still at the destination, so position() never divides by
    // zero.
    m.m_kind = durationMs > 0 && from != to ? Kind::Eased : Kind::Still;
    m.m_from = m.m_kind == Kind::Still ? to : from;
    m.m_target = to;
    m.m_durationMs = durationMs;
    return m;
}

qreal ScrollMotion::position(qreal t) const
{
    switch (m_kind) {
    case Kind::Still:
        return m_target;
    case Kind::Glide:
        return m_target + (m_from - m_target) * std::pow(m_rate, t);
    case Kind::Spring:
        return m_target + (m_from - m_target + m_slope * t) * std::exp(-kSpringOmegaPerMs * t);
    case Kind::Eased:
        return m_from + (m_target - m_from) * easeInOut(std::clamp(t / m_durationMs, 0.0, 1.0));
    }
    return m_target;
}

qreal ScrollMotion::velocity(qreal t) const
{
    switch (m_kind) {
    case Kind::Glide:
        return (m_from - m_target) * std::pow(m_rate, t) * std::log(m_rate);
    case Kind::Spring: {
        const qreal a = m_from - m_target;
        return (m_slope - kSpringOmegaPerMs * (a + m_slope * t)) * std::exp(-kSpringOmegaPerMs * t);
    }
    case Kind::Eased: {
        constexpr qreal h = 1;
        return (position(t + h) - position(t)) / h;
    }
    case Kind::Still:
        break;
    }
    return 0;
}

bool ScrollMotion::isFinished(qreal t) const
{
    switch (m_kind) {
    case Kind::Still:
        return true;
    case Kind::Eased:
        return t >= m_durationMs;
    case Kind::Glide:
    case Kind::Spring:
        // Both tests are needed: a fast spring can pass through its target, where the distance is
        // tiny but the motion is not over.
        return std::abs(position(t) - m_target) < kRestDistancePt
            && std::abs(velocity(t)) < kRestVelocity;
    }
    return true;
}

} // namespace ui
