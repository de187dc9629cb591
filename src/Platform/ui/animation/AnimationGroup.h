#pragma once

#include "Animation.h"

#include <memory>
#include <vector>

namespace ui
{

// Plays its animations together on its own timeline: their begin times are
// seconds into the group, a child without a duration lasts as long as the
// group, and the group's end cuts every child.
class AnimationGroup : public Animation
{
public:
    std::vector<std::shared_ptr<Animation>> animations;

protected:
    void applyFraction(qreal fraction, qreal durationSec, AnimationTarget &target) const override;
};

} // namespace ui
