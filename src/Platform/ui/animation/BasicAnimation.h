#pragma once

#include "AnimationValue.h"
#include "PropertyAnimation.h"

#include <optional>

namespace ui
{

// From one value to another. A missing from-value is the current value, a
// missing to-value is from + by, or the current value.
class BasicAnimation : public PropertyAnimation
{
public:
    using PropertyAnimation::PropertyAnimation;

    std::optional<AnimationValue> fromValue;
    std::optional<AnimationValue> toValue;
    std::optional<AnimationValue> byValue;

protected:
    void applyFraction(qreal fraction, qreal durationSec, AnimationTarget &target) const override;
    // The progress between from and to (springs overshoot).
    virtual qreal progressAt(qreal fraction, qreal durationSec) const { return fraction; }
};

} // namespace ui
