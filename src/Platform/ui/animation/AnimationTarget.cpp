/*
 * Collects the values that animations write for one frame, on a copy of the layer's model state,
 * so the model itself is untouched. Plain properties go straight into the copy and custom keys to
 * the content object. Scale, rotation and translation are edited as separate parts of the
 * transform and put together again by finish(), which must run before the transform in the state
 * is used. Writes apply in call order, a later one to the same property winning.
 */
#include "AnimationTarget.h"

#include "AnimatableContent.h"

#include <algorithm>

namespace ui
{

using animationvalue::get;
using Id = KeyPath::Id;

AnimationTarget::AnimationTarget(const LayerState &model, AnimatableContent *content)
    : m_state(model)
    , m_content(content)
{
}

TransformParts &AnimationTarget::parts()
{
    // Taken apart on the first write to a part, then kept, so later writes build on earlier ones.
    if (!m_partsValid) {
        m_parts = TransformParts::decompose(m_state.transform);
        m_partsValid = true;
    }
    return m_parts;
}

AnimationValue AnimationTarget::value(const KeyPath &keyPath) const
{
    const LayerState &s = m_state;
    // This method is const and cannot fill the cache, so it works on its own decomposition when
    // there is none.
    const TransformParts p = m_partsValid ? m_parts : TransformParts::decompose(s.transform);
    switch (keyPath.id) {
    case Id::Position:
        return s.center;
    case Id::PositionX:
        return s.center.x();
    case Id::PositionY:
        return s.center.y();
    case Id::Bounds:
        return s.bounds;
    case Id::BoundsSize:
        return s.bounds.size();
    case Id::Transform:
        // While part changes are pending, the matrix in the state is out of date, so the answer is
        // composed from the parts.
        return m_partsChanged ? p.compose() : s.transform;
    case Id::Scale:
    case Id::ScaleX:
        // A uniform scale is read from the x axis alone, although setting it writes both axes.
        return p.scaleX;
    case Id::ScaleY:
        return p.scaleY;
    case Id::RotationZ:
        return p.rotationZ;
    case Id::RotationY:
        return p.rotationY;
    case Id::RotationX:
        return p.rotationX;
    case Id::TranslationX:
        return p.translationX;
    case Id::TranslationY:
        return p.translationY;
    case Id::Opacity:
        return s.alpha;
    case Id::BackgroundColor:
        return s.backgroundColor;
    case Id::CornerRadius:
        return s.cornerRadius;
    case Id::BorderWidth:
        return s.borderWidth;
    case Id::BorderColor:
        return s.borderColor;
    case Id::ShadowOpacity:
        return s.shadowOpacity;
    case Id::Custom:
        break;
    }
    if (m_content) {
        if (auto model = m_content->modelValue(keyPath.name))
            return *model;
    }
    // Reached when there is no content object or it does not know the key.
    return qreal(0);
}

void AnimationTarget::setValue(const KeyPath &keyPath, const AnimationValue &value)
{
    LayerState &s = m_state;
    const qreal number = get<qreal>(value);
    switch (keyPath.id) {
    case Id::Position:
        s.center = get<QPointF>(value, s.center);
        return;
    case Id::PositionX:
        s.center.setX(number);
        return;
    case Id::PositionY:
        s.center.setY(number);
        return;
    case Id::Bounds:
        s.bounds = get<QRectF>(value, s.bounds);
        return;
    case Id::BoundsSize:
        s.bounds.setSize(get<QSizeF>(value, s.bounds.size()));
        return;
    case Id::Transform:
        s.transform = get<QTransform>(value, s.transform);
        // A whole transform discards the parts written before it: scale then transform loses the
        // scale, while transform then scale applies the scale to the new matrix.
        m_partsValid = false;
        m_partsChanged = false;
        return;
    case Id::Opacity:
        // Holds the opacity in range, so a value of 1.2 is stored as 1.
        s.alpha = std::clamp<qreal>(number, 0, 1);
        return;
    case Id::BackgroundColor:
        s.backgroundColor = get<QColor>(value, s.backgroundColor);
        return;
    case Id::CornerRadius:
        s.cornerRadius = std::max<qreal>(0, number);
        return;
    case Id::BorderWidth:
        s.borderWidth = std::max<qreal>(0, number);
        return;
    case Id::BorderColor:
        s.borderColor = get<QColor>(value, s.borderColor);
        return;
    case Id::ShadowOpacity:
        s.shadowOpacity = std::clamp<qreal>(number, 0, 1);
        return;
    case Id::Custom:
        if (m_content)
            m_content->setPresentationValue(keyPath.name, value);
        return;
    default:
        break;
    }
    // Only the transform's parts get this far. Editing them separately lets one animation rotate
    // and another scale the same view without overwriting each other.
    TransformParts &p = parts();
    m_partsChanged = true;
    switch (keyPath.id) {
    case Id::Scale:
        p.scaleX = p.scaleY = number;
        break;
    case Id::ScaleX:
        p.scaleX = number;
        break;
    case Id::ScaleY:
        p.scaleY = number;
        break;
    case Id::RotationZ:
        p.rotationZ = number;
        break;
    case Id::RotationY:
        p.rotationY = number;
        break;
    case Id::RotationX:
        p.rotationX = number;
        break;
    case Id::TranslationX:
        p.translationX = number;
        break;
    case Id::TranslationY:
        p.translationY = number;
        break;
    default:
        break;
    }
}

const LayerState &AnimationTarget::finish()
{
    // Composes only after a part was written, so an untouched transform comes back exactly as it
    // was, without a round trip through its parts. The parts stay valid, and further writes can
    // continue from them.
    if (m_partsChanged) {
        m_state.transform = m_parts.compose();
        m_partsChanged = false;
    }
    return m_state;
}

} // namespace ui
