#pragma once

#include "AnimationValue.h"

#include <QString>

#include <optional>

namespace ui
{

// A view with animatable properties of its own beyond the layer state
// ("strokeEnd", "contents", ...). The animator clears the presentation values
// at every frame and sets those that animations hold.
class AnimatableContent
{
public:
    virtual ~AnimatableContent() = default;
    // The model value of a key path, or nothing when the key is not this view's.
    virtual std::optional<AnimationValue> modelValue(const QString &keyPath) const = 0;
    virtual void setPresentationValue(const QString &keyPath, const AnimationValue &value) = 0;
    virtual void clearPresentationValues() = 0;
};

} // namespace ui
