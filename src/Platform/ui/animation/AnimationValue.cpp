/*
 * Mixes two animation values, adds them and measures the gap between them. Each of the three
 * functions first checks that both values hold the same kind. The visitor then runs on a alone and
 * reads b as that same type, a read that would throw if the kinds differed. The branch is picked
 * at compile time from the type, with kinds that have no arithmetic of their own left to a last
 * branch.
 */
#include "AnimationValue.h"

#include "TransformParts.h"

#include <algorithm>
#include <cmath>

namespace ui::animationvalue
{

namespace
{

qreal mix(qreal a, qreal b, qreal t)
{
    // Nothing holds t to 0 and 1, so a spring can overshoot: from 10 to 20 at t = 1.2 gives 22.
    return a + (b - a) * t;
}

QColor mixColor(const QColor &a, const QColor &b, qreal t)
{
    // An invalid colour stands for clear of the other colour's hue.
    const QColor from = a.isValid() ? a : QColor(b.red(), b.green(), b.blue(), 0);
    // Borrowing the hue leaves only alpha to move: from invalid to opaque red, halfway is red at
    // half alpha, not a darkened red.
    const QColor to = b.isValid() ? b : QColor(a.red(), a.green(), a.blue(), 0);
    // An overshooting t would carry a channel out of range: 0.8 to 1 at t = 1.5 is 1.1, held to 1.
    const auto channel = [t](float x, float y) { return std::clamp<qreal>(mix(x, y, t), 0, 1); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace

AnimationValue interpolate(const AnimationValue &a, const AnimationValue &b, qreal t)
{
    if (a.index() != b.index())
        return t < 1 ? a : b;
    return std::visit(
        [&](const auto &from) -> AnimationValue {
            using T = std::decay_t<decltype(from)>;
            const T &to = std::get<T>(b);
            if constexpr (std::is_same_v<T, qreal>) {
                return mix(from, to, t);
            } else if constexpr (std::is_same_v<T, QPointF>) {
                return QPointF(mix(from.x(), to.x(), t), mix(from.y(), to.y(), t));
            } else if constexpr (std::is_same_v<T, QSizeF>) {
                return QSizeF(mix(from.width(), to.width(), t), mix(from.height(), to.height(), t));
            } else if constexpr (std::is_same_v<T, QRectF>) {
                return QRectF(mix(from.x(), to.x(), t), mix(from.y(), to.y(), t),
                    mix(from.width(), to.width(), t), mix(from.height(), to.height(), t));
            } else if constexpr (std::is_same_v<T, QColor>) {
                return mixColor(from, to, t);
            } else if constexpr (std::is_same_v<T, QTransform>) {
                // Mixed by parts because mixing matrix elements would give a zero matrix halfway
                // between no turn and a half turn.
                return TransformParts::interpolate(
                    TransformParts::decompose(from), TransformParts::decompose(to), t)
                    .compose();
            } else {
                return t < 1 ? from : to;
            }
        },
        a);
}

AnimationValue add(const AnimationValue &a, const AnimationValue &b)
{
    if (a.index() != b.index())
        return a;
    return std::visit(
        [&](const auto &x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            const T &y = std::get<T>(b);
            if constexpr (std::is_same_v<T,
                              qreal> || std::is_same_v<T, QPointF> || std::is_same_v<T, QSizeF>) {
                return x + y;
            } else if constexpr (std::is_same_v<T, QRectF>) {
                return QRectF(x.topLeft() + y.topLeft(), x.size() + y.size());
            } else if constexpr (std::is_same_v<T, QTransform>) {
                // Qt transforms row vectors, so y * x applies b first and then a to its result.
                return y * x;
            } else {
                return x;
            }
        },
        a);
}

qreal distance(const AnimationValue &a, const AnimationValue &b)
{
    if (a.index() != b.index())
        return 0;
    return std::visit(
        [&](const auto &x) -> qreal {
            using T = std::decay_t<decltype(x)>;
            const T &y = std::get<T>(b);
            if constexpr (std::is_same_v<T, qreal>) {
                return std::abs(y - x);
            } else if constexpr (std::is_same_v<T, QPointF>) {
                return std::hypot(y.x() - x.x(), y.y() - x.y());
            } else if constexpr (std::is_same_v<T, QSizeF>) {
                return std::hypot(y.width() - x.width(), y.height() - x.height());
            } else if constexpr (std::is_same_v<T, QRectF>) {
                // Move and resize count separately: a shift of (3, 4) with a growth of (6, 8) is 5
                // + 10 = 15.
                return std::hypot(y.x() - x.x(), y.y() - x.y())
                    + std::hypot(y.width() - x.width(), y.height() - x.height());
            } else {
                return 1; // colours, transforms and images: evenly spaced
            }
        },
        a);
}

} // namespace ui::animationvalue
