/*
 * Maps a time since an animation's begin to an eased fraction of one cycle, and hands that to the
 * subclass through applyFraction(). Repeats, reversals and fill modes are settled here, so
 * subclasses see only the fraction and the cycle's length.
 */
#include "Animation.h"

#include <algorithm>
#include <cmath>

namespace ui
{

qreal Animation::effectiveDurationSec(qreal inheritedSec) const
{
    if (durationSec > 0)
        return durationSec;
    if (const qreal natural = naturalDurationSec(); natural > 0)
        return natural;
    return inheritedSec > 0 ? inheritedSec : kDefaultDurationSec;
}

qreal Animation::activeDurationSec(qreal duration) const
{
    if (repeatDurationSec > 0)
        return repeatDurationSec;
    const qreal count = repeatCount > 0 ? repeatCount : 1;
    return duration * count * (autoreverses ? 2 : 1);
}

std::optional<qreal> Animation::fractionAt(qreal t, qreal duration) const
{
    const bool holdsBefore = fillMode == FillMode::Backwards || fillMode == FillMode::Both;
    const bool holdsAfter = fillMode == FillMode::Forwards || fillMode == FillMode::Both;
    const qreal active = activeDurationSec(duration);
    if (t < 0) {
        if (!holdsBefore)
            return std::nullopt;
        t = 0;
    }
    const qreal cycle = autoreverses ? 2 * duration : duration;
    // The end is inclusive, so a group that holds its end holds its children's.
    if (t > active && !holdsAfter)
        return std::nullopt;
    // Keeps a zero length out of the divisions below; such an animation is at its end at once.
    if (duration <= 0 || cycle <= 0)
        return 1.0;
    qreal local;
    if (t >= active) {
        // Where a finished animation is held: 1.5 repeats of 1 s stop at 0.5, while 2 repeats
        // leave remainder 0, which becomes 1.
        local = std::fmod(active, cycle);
        if (local == 0 && active > 0)
            local = cycle; // the end of a whole cycle, not its start
    } else {
        local = t < cycle ? t : std::fmod(t, cycle); // the first cycle's, without a division
    }
    // The way back: with a duration of 1 s, 1.5 s into the cycle plays as 0.5.
    if (autoreverses && local > duration)
        local = cycle - local;
    return timingFunction.valueAt(std::clamp<qreal>(local / duration, 0, 1));
}

void Animation::apply(qreal t, qreal duration, AnimationTarget &target) const
{
    if (const auto fraction = fractionAt(t, duration))
        applyFraction(*fraction, duration, target);
}

} // namespace ui
