#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <variant>

namespace ui
{

// A value an animation moves between: a number, a point, a size, a
// rectangle, a colour, a transform or an image (images only switch).
using AnimationValue = std::variant<qreal, QPointF, QSizeF, QRectF, QColor, QTransform, QImage>;

namespace animationvalue
{

// The value at progress t between a and b (t may leave [0, 1] for springs).
// Values of different kinds switch at the end.
AnimationValue interpolate(const AnimationValue &a, const AnimationValue &b, qreal t);
// a + b for "by" animations; a when the kinds differ or cannot be added.
AnimationValue add(const AnimationValue &a, const AnimationValue &b);
// How far apart two values are, for paced key frames.
qreal distance(const AnimationValue &a, const AnimationValue &b);

template <class T> T get(const AnimationValue &value, const T &fallback = T())
{
    const T *p = std::get_if<T>(&value);
    return p ? *p : fallback;
}

} // namespace animationvalue
} // namespace ui
