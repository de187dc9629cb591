#pragma once

#include "TimingFunction.h"

#include <functional>
#include <limits>
#include <optional>

namespace ui
{

class AnimationTarget;

// The timing every animation shares. Configure it before adding it to a view
// (LayerAnimator::add); the animator keeps the object itself, so
// LayerAnimator::animation(view, key) answers the same pointer.
class Animation
{
public:
    enum class FillMode { Removed, Forwards, Backwards, Both };

    static constexpr qreal kForever = std::numeric_limits<qreal>::infinity();
    static constexpr qreal kDefaultDurationSec = 0.25;

    virtual ~Animation() = default;

    // 0: the default duration, or in a group the group's.
    qreal durationSec = 0;
    // At the top: absolute media time (LayerAnimator::mediaTime()), 0 for "when
    // added". In a group: seconds into the group.
    qreal beginTimeSec = 0;
    qreal repeatCount = 0; // 0 plays once; kForever repeats until removed
    qreal repeatDurationSec = 0; // when set, overrides repeatCount
    bool autoreverses = false;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    TimingFunction timingFunction;

    std::function<void()> didStart;
    // finished is false when the animation was removed before its end.
    std::function<void(bool finished)> didStop;

    // The duration one cycle lasts, given what a parent offers.
    qreal effectiveDurationSec(qreal inheritedSec = 0) const;
    // The whole time it plays, repeats and reverses included.
    qreal activeDurationSec(qreal durationSec) const;
    // Writes the animation's value at t seconds after its begin into the
    // target; nothing outside its active time unless its fill mode holds it.
    void apply(qreal t, qreal durationSec, AnimationTarget &target) const;
    // The eased fraction at t, or nothing when the animation has no effect.
    std::optional<qreal> fractionAt(qreal t, qreal durationSec) const;

protected:
    // Writes the value at an eased fraction of one cycle of the given length.
    virtual void applyFraction(
        qreal fraction, qreal durationSec, AnimationTarget &target) const = 0;
    // A duration of its own when none is set (springs settle in their own time).
    virtual qreal naturalDurationSec() const { return 0; }
};

} // namespace ui
