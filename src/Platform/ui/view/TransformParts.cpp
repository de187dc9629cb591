/*
 * Splits a transform into parts that can be mixed number by number and puts them together again,
 * which keeps a turning shape's size where mixing matrix entries would shrink it.
 */
#include "TransformParts.h"

#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kDegreesPerRadian = 180.0 / M_PI;
}

TransformParts TransformParts::decompose(const QTransform &t)
{
    TransformParts parts;
    parts.translationX = t.dx();
    parts.translationY = t.dy();
    parts.scaleX = std::hypot(t.m11(), t.m12());
    parts.rotationZ = std::atan2(t.m12(), t.m11());
    const qreal det = t.m11() * t.m22() - t.m12() * t.m21();
    // The determinant carries the sign, so a mirror ends up in scaleY: m11 = 2 and m22 = -3 give 2
    // and -6 / 2 = -3.
    parts.scaleY = parts.scaleX != 0 ? det / parts.scaleX : std::hypot(t.m21(), t.m22());
    return parts;
}

QTransform TransformParts::compose() const
{
    QTransform t;
    // QTransform applies the last call to a point first: scale, then the rotations, then the
    // translation.
    t.translate(translationX, translationY);
    if (rotationZ != 0)
        t.rotate(rotationZ * kDegreesPerRadian);
    if (rotationY != 0)
        t.rotate(rotationY * kDegreesPerRadian, Qt::YAxis);
    if (rotationX != 0)
        t.rotate(rotationX * kDegreesPerRadian, Qt::XAxis);
    t.scale(scaleX, scaleY);
    return t;
}

TransformParts TransformParts::interpolate(
    const TransformParts &a, const TransformParts &b, qreal t)
{
    const auto mix = [t](qreal x, qreal y) { return x + (y - x) * t; };
    TransformParts out;
    out.translationX = mix(a.translationX, b.translationX);
    out.translationY = mix(a.translationY, b.translationY);
    out.scaleX = mix(a.scaleX, b.scaleX);
    out.scaleY = mix(a.scaleY, b.scaleY);
    out.rotationZ = mix(a.rotationZ, b.rotationZ);
    out.rotationY = mix(a.rotationY, b.rotationY);
    out.rotationX = mix(a.rotationX, b.rotationX);
    return out;
}

} // namespace ui
