/*
 * Turns a property name into an id by exact, case-sensitive lookup, so that later code can compare
 * ids and not strings. The text itself is kept in name, whether or not it is known.
 */
#include "KeyPath.h"

#include <QHash>

namespace ui
{

KeyPath::KeyPath(const QString &keyPath)
    : name(keyPath)
{
    // Built at the first call and shared by all later ones. Two names may share an id:
    // "transform.rotation" and "transform.rotation.z" both give RotationZ.
    static const QHash<QString, Id> ids {
        { QStringLiteral("position"), Id::Position },
        { QStringLiteral("position.x"), Id::PositionX },
        { QStringLiteral("position.y"), Id::PositionY },
        { QStringLiteral("bounds"), Id::Bounds },
        { QStringLiteral("bounds.size"), Id::BoundsSize },
        { QStringLiteral("transform"), Id::Transform },
        { QStringLiteral("transform.scale"), Id::Scale },
        { QStringLiteral("transform.scale.x"), Id::ScaleX },
        { QStringLiteral("transform.scale.y"), Id::ScaleY },
        { QStringLiteral("transform.rotation"), Id::RotationZ },
        { QStringLiteral("transform.rotation.z"), Id::RotationZ },
        { QStringLiteral("transform.rotation.y"), Id::RotationY },
        { QStringLiteral("transform.rotation.x"), Id::RotationX },
        { QStringLiteral("transform.translation.x"), Id::TranslationX },
        { QStringLiteral("transform.translation.y"), Id::TranslationY },
        { QStringLiteral("opacity"), Id::Opacity },
        { QStringLiteral("backgroundColor"), Id::BackgroundColor },
        { QStringLiteral("cornerRadius"), Id::CornerRadius },
        { QStringLiteral("borderWidth"), Id::BorderWidth },
        { QStringLiteral("borderColor"), Id::BorderColor },
        { QStringLiteral("shadowOpacity"), Id::ShadowOpacity },
    };
    // An unknown name is no error: it becomes Custom, and name is then what tells one such
    // property from another.
    id = ids.value(keyPath, Id::Custom);
}

} // namespace ui
