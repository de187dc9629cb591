#pragma once

#include <QTransform>

namespace ui
{

// A transform taken apart into what animations address one at a time
// ("transform.scale", "transform.rotation.z", ...). Composed as translate,
// rotate about z, rotate about y and x (drawn in perspective), then scale.
struct TransformParts {
    qreal translationX = 0;
    qreal translationY = 0;
    qreal scaleX = 1;
    qreal scaleY = 1;
    qreal rotationZ = 0; // radians
    qreal rotationY = 0;
    qreal rotationX = 0;

    // Reads a 2-D transform without skew; a projective part is dropped.
    static TransformParts decompose(const QTransform &transform);
    QTransform compose() const;
    static TransformParts interpolate(const TransformParts &a, const TransformParts &b, qreal t);
};

} // namespace ui
