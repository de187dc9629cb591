/*
 * Evaluates a damped spring in closed form, as a position that runs from 0 to 1. setDampingRatio()
 * derives the spring constants from a wanted duration; settlingDurationSec() goes the other way
 * and samples positionAt() until the motion has died down. The result is cached against the
 * parameters it was computed for.
 */
#include "SpringAnimation.h"

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kRestThreshold = 0.001;
constexpr qreal kSettleStepSec = 1.0 / 120;
constexpr qreal kMaxSettleSec = 60;
constexpr qreal kQuietSec = 0.5;
// exp(-x) (1 + x) falls to the rest threshold at x = 9.23.
constexpr qreal kCriticalSettle = 9.23;
} // namespace

void SpringAnimation::setDampingRatio(qreal ratio, qreal duration)
{
    ratio = std::max<qreal>(ratio, 0.01);
    duration = std::max<qreal>(duration, 0.01);
    qreal omega;
    // The envelope exp(-ratio * omega * t) has to reach 0.001 at the end: ratio 0.5 over 1 s gives
    // omega 6.91 / 0.5 = 13.8. Near ratio 1 the critical figure wins, as 9.23 against 7.68 at 0.9.
    if (ratio < 1) {
        omega
            = std::max(-std::log(kRestThreshold) / (ratio * duration), kCriticalSettle / duration);
    } else {
        // Of the two decays above ratio 1 the slower one decides when the spring rests.
        omega = kCriticalSettle / ((ratio - std::sqrt(ratio * ratio - 1)) * duration);
    }
    mass = 1;
    stiffness = omega * omega;
    damping = 2 * ratio * omega;
    durationSec = duration;
}

qreal SpringAnimation::positionAt(qreal t) const
{
    const qreal m = std::max<qreal>(mass, 1e-6);
    const qreal omega = std::sqrt(std::max<qreal>(stiffness, 1e-6) / m);
    const qreal zeta = damping / (2 * std::sqrt(std::max<qreal>(stiffness, 1e-6) * m));
    const qreal v0 = initialVelocity;
    // The displacement from rest starts at -1 with velocity v0.
    qreal y;
    // Each form meets y(0) = -1 and y'(0) = v0. Critical damping needs its own, as wd and root
    // would be 0 there and are divided by.
    if (zeta < 1) {
        const qreal wd = omega * std::sqrt(1 - zeta * zeta);
        const qreal b = (v0 - zeta * omega) / wd;
        y = std::exp(-zeta * omega * t) * (-std::cos(wd * t) + b * std::sin(wd * t));
    } else if (zeta == 1) {
        y = std::exp(-omega * t) * (-1 + (v0 - omega) * t);
    } else {
        const qreal root = omega * std::sqrt(zeta * zeta - 1);
        const qreal r1 = -zeta * omega + root;
        const qreal r2 = -zeta * omega - root;
        const qreal c2 = (v0 + r1) / (r2 - r1);
        const qreal c1 = -1 - c2;
        y = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 + y;
}

qreal SpringAnimation::settlingDurationSec() const
{
    if (m_settling && m_settling->mass == mass && m_settling->stiffness == stiffness
        && m_settling->damping == damping && m_settling->velocity == initialVelocity)
        return m_settling->durationSec;
    qreal lastMoving = 0;
    for (qreal t = 0; t < kMaxSettleSec; t += kSettleStepSec) {
        // A bouncing spring passes through 1 while still moving, so one sample near rest proves
        // nothing; the scan ends after half a second of quiet.
        if (std::abs(positionAt(t) - 1) > kRestThreshold)
            lastMoving = t;
        else if (t - lastMoving > kQuietSec)
            break;
    }
    m_settling
        = Settling { mass, stiffness, damping, initialVelocity, lastMoving + kSettleStepSec };
    return m_settling->durationSec;
}

qreal SpringAnimation::progressAt(qreal fraction, qreal duration) const
{
    return positionAt(fraction * duration);
}

} // namespace ui
