#pragma once

#include <QString>

namespace ui
{

// An animated property, parsed once from its name ("position.x",
// "transform.scale", "opacity", ...). Names the layer state does not know are
// Custom and go to the view's AnimatableContent.
struct KeyPath {
    enum class Id {
        Position,
        PositionX,
        PositionY,
        Bounds,
        BoundsSize,
        Transform,
        Scale,
        ScaleX,
        ScaleY,
        RotationZ,
        RotationY,
        RotationX,
        TranslationX,
        TranslationY,
        Opacity,
        BackgroundColor,
        CornerRadius,
        BorderWidth,
        BorderColor,
        ShadowOpacity,
        Custom,
    };

    KeyPath() = default;
    explicit KeyPath(const QString &name);

    QString name;
    Id id = Id::Custom;

    bool isTransformPart() const { return id >= Id::Scale && id <= Id::TranslationY; }
};

} // namespace ui
