/*
 * Works out both ends of the animation from the values that are set, then writes their mix at the
 * current progress to the target.
 */
#include "BasicAnimation.h"

#include "AnimationTarget.h"

namespace ui
{

void BasicAnimation::applyFraction(qreal fraction, qreal durationSec, AnimationTarget &target) const
{
    const auto current = [&] { return target.value(keyPath()); };
    AnimationValue from, to;
    if (fromValue) {
        from = *fromValue;
        // A to-value wins over a by-value when both are set.
        to = toValue ? *toValue : byValue ? animationvalue::add(from, *byValue) : current();
    } else if (toValue) {
        from = current();
        to = *toValue;
    } else {
        from = current();
        to = byValue ? animationvalue::add(from, *byValue) : from;
    }
    target.setValue(
        keyPath(), animationvalue::interpolate(from, to, progressAt(fraction, durationSec)));
}

} // namespace ui
