#pragma once

#include "AnimationValue.h"
#include "PropertyAnimation.h"

#include <QPainterPath>

#include <vector>

namespace ui
{

// Through a list of values at key times (evenly spaced when not given, or
// by distance when paced), each segment with its own optional timing; or,
// for "position", along a path at an even speed.
class KeyframeAnimation : public PropertyAnimation
{
public:
    enum class CalculationMode { Linear, Discrete, Paced };

    using PropertyAnimation::PropertyAnimation;

    std::vector<AnimationValue> values;
    std::vector<qreal> keyTimes; // fractions 0..1, one per value
    std::vector<TimingFunction> timingFunctions; // one per segment
    QPainterPath path;
    CalculationMode calculationMode = CalculationMode::Linear;

protected:
    void applyFraction(qreal fraction, qreal durationSec, AnimationTarget &target) const override;

private:
    const std::vector<qreal> &times() const;
    QPointF pointOnPath(qreal fraction) const;
    mutable std::vector<qreal> m_times; // computed at the first frame
    // The path flattened once, with the length run at each point, so a frame
    // does not measure the whole path again.
    struct FlatPath {
        QPainterPath source;
        std::vector<QPointF> points;
        std::vector<qreal> lengths;
    };
    mutable FlatPath m_flat;
};

} // namespace ui
