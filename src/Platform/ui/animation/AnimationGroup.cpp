/*
 * Turns the group's eased fraction back into seconds, so the group's easing, repeats and reversals
 * bend the time its children see.
 */
#include "AnimationGroup.h"

namespace ui
{

void AnimationGroup::applyFraction(qreal fraction, qreal durationSec, AnimationTarget &target) const
{
    const qreal groupTime = fraction * durationSec;
    for (const auto &child : animations) {
        if (!child)
            continue;
        const qreal childDuration = child->effectiveDurationSec(durationSec);
        child->apply(groupTime - child->beginTimeSec, childDuration, target);
    }
}

} // namespace ui
