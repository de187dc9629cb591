/*
 * Turns an animation's fraction into a value and writes it to the target under the key path. A
 * path, when set, wins over the value list; the list is read through times(), which gives each
 * value its start, and the segment around the fraction is interpolated. Both the times and the
 * flattened path are computed on demand and cached in mutable members, so sampling is const but
 * still writes to the object.
 */
#include "KeyframeAnimation.h"

#include "AnimationTarget.h"

#include <algorithm>

namespace ui
{

const std::vector<qreal> &KeyframeAnimation::times() const
{
    const size_t n = values.size();
    // The cached times are kept as long as the number of values stays the same.
    if (m_times.size() == n)
        return m_times;
    m_times.assign(n, 0);
    // Key times are used only if there is one per value and they ascend, as the binary search in
    // applyFraction() needs.
    const bool given = keyTimes.size() == n && calculationMode != CalculationMode::Paced
        && std::is_sorted(keyTimes.begin(), keyTimes.end());
    if (given) {
        m_times = keyTimes;
    } else if (calculationMode == CalculationMode::Discrete) {
        // Divides by n, not n - 1, so the last value is held as long as the others: four values
        // start at 0, 0.25, 0.5 and 0.75.
        for (size_t i = 0; i < n; ++i)
            m_times[i] = qreal(i) / qreal(n);
    } else if (calculationMode == CalculationMode::Paced) {
        qreal total = 0;
        for (size_t i = 1; i < n; ++i) {
            total += animationvalue::distance(values[i - 1], values[i]);
            m_times[i] = total;
        }
        // Distances of 1 and 3 give the times 0, 0.25 and 1. If all values are equal the total is
        // 0 and even spacing takes over.
        for (size_t i = 1; i < n; ++i)
            m_times[i] = total > 0 ? m_times[i] / total : qreal(i) / qreal(n - 1);
    } else {
        for (size_t i = 1; i < n; ++i)
            m_times[i] = qreal(i) / qreal(n - 1);
    }
    return m_times;
}

QPointF KeyframeAnimation::pointOnPath(qreal fraction) const
{
    // Measured again only when the path differs from the one that was flattened.
    if (m_flat.points.empty() || m_flat.source != path) {
        m_flat = { path, {}, {} };
        qreal run = 0;
        // A move between subpaths adds no length.
        for (const QPolygonF &polygon : path.toSubpathPolygons()) {
            for (qsizetype i = 0; i < polygon.size(); ++i) {
                if (i > 0)
                    run += QLineF(polygon[i - 1], polygon[i]).length();
                m_flat.points.push_back(polygon[i]);
                m_flat.lengths.push_back(run);
            }
        }
        if (m_flat.points.empty())
            return path.currentPosition();
    }
    const qreal target = fraction * m_flat.lengths.back();
    // Finds the first point at or past the target length. With lengths 0, 3 and 7 and a target of
    // 5 it is the third point, and local is (5 - 3) / 4 = 0.5.
    const auto it = std::lower_bound(m_flat.lengths.begin(), m_flat.lengths.end(), target);
    const size_t upper = size_t(it - m_flat.lengths.begin());
    if (upper == 0)
        return m_flat.points.front();
    if (upper >= m_flat.points.size())
        return m_flat.points.back();
    const qreal span = m_flat.lengths[upper] - m_flat.lengths[upper - 1];
    const qreal local = span > 0 ? (target - m_flat.lengths[upper - 1]) / span : 1;
    const QPointF a = m_flat.points[upper - 1];
    const QPointF b = m_flat.points[upper];
    return a + (b - a) * local;
}

void KeyframeAnimation::applyFraction(qreal fraction, qreal, AnimationTarget &target) const
{
    if (!path.isEmpty()) {
        target.setValue(keyPath(), pointOnPath(std::clamp<qreal>(fraction, 0, 1)));
        return;
    }
    const size_t n = values.size();
    if (n == 0)
        return;
    if (n == 1) {
        target.setValue(keyPath(), values.front());
        return;
    }
    const std::vector<qreal> &t = times();
    // The segment [t[i], t[i + 1]] that holds the fraction.
    const size_t upper = size_t(std::upper_bound(t.begin(), t.end(), fraction) - t.begin());
    // With times 0, 0.5 and 1, a fraction of 0.75 gives upper 2 and segment 1. A fraction of 1
    // gives upper 3, so i is the last value, which has no segment after it and is set as it is.
    const size_t i = upper == 0 ? 0 : std::min(upper - 1, n - 1);
    if (calculationMode == CalculationMode::Discrete || i == n - 1) {
        target.setValue(keyPath(), values[i]);
        return;
    }
    const qreal span = t[i + 1] - t[i];
    qreal local = span > 0 ? (fraction - t[i]) / span : 1;
    if (i < timingFunctions.size())
        local = timingFunctions[i].valueAt(local);
    target.setValue(keyPath(), animationvalue::interpolate(values[i], values[i + 1], local));
}

} // namespace ui
