#pragma once

#include "AnimationValue.h"
#include "KeyPath.h"
#include "LayerState.h"
#include "TransformParts.h"

namespace ui
{

class AnimatableContent;

// What the animations of one view write during a frame: the layer state,
// which starts as the model and ends as the presentation, and the view's own
// animatable content.
class AnimationTarget
{
public:
    AnimationTarget(const LayerState &model, AnimatableContent *content);

    AnimationValue value(const KeyPath &keyPath) const;
    void setValue(const KeyPath &keyPath, const AnimationValue &value);
    // The state to draw, with the transform parts put back together.
    const LayerState &finish();

private:
    TransformParts &parts();

    LayerState m_state;
    TransformParts m_parts;
    bool m_partsValid = false;
    bool m_partsChanged = false;
    AnimatableContent *m_content = nullptr;
};

} // namespace ui
