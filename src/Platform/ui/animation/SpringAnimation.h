#pragma once

#include "BasicAnimation.h"

namespace ui
{

// A basic animation that moves like a mass on a damped spring. Without a
// duration it lasts until it settles. The initial velocity is in lengths of
// the whole move per second.
class SpringAnimation : public BasicAnimation
{
public:
    using BasicAnimation::BasicAnimation;

    qreal mass = 1;
    qreal stiffness = 100;
    qreal damping = 10;
    qreal initialVelocity = 0;

    // A spring that comes to rest in durationSec with the given damping ratio
    // (1: no overshoot; smaller ratios bounce).
    void setDampingRatio(qreal ratio, qreal durationSec);
    // How long until it stays within a thousandth of the distance.
    qreal settlingDurationSec() const;
    // The position at t seconds: 0 at the start, 1 at rest.
    qreal positionAt(qreal t) const;

protected:
    qreal progressAt(qreal fraction, qreal durationSec) const override;
    qreal naturalDurationSec() const override { return settlingDurationSec(); }

private:
    struct Settling {
        qreal mass, stiffness, damping, velocity, durationSec;
    };
    mutable std::optional<Settling> m_settling; // the last answer, for its parameters
};

} // namespace ui
