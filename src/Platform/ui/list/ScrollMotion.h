#pragma once

#include <QtGlobal>

namespace ui
{

// One axis of a scroll view's motion over time, from its start (t = 0, in
// milliseconds): an exponential glide onto a target (momentum and paging), a
// critically damped spring onto a resting edge (bounce), or an eased move of
// fixed duration (animated offsets).
class ScrollMotion
{
public:
    enum class Kind { Still, Glide, Spring, Eased };

    static ScrollMotion still(qreal at);
    // Glides from `from` towards `target`, the remaining distance shrinking by
    // ratePerMs every millisecond.
    static ScrollMotion glide(qreal from, qreal target, qreal ratePerMs);
    // The glide that momentum `velocity` (points per ms) gives: it ends where
    // the velocity has decayed away.
    static ScrollMotion momentum(qreal from, qreal velocity, qreal ratePerMs);
    static ScrollMotion spring(qreal from, qreal rest, qreal velocity);
    static ScrollMotion eased(qreal from, qreal to, qreal durationMs);

    Kind kind() const { return m_kind; }
    qreal target() const { return m_target; }
    qreal position(qreal tMs) const;
    qreal velocity(qreal tMs) const;
    bool isFinished(qreal tMs) const;

private:
    Kind m_kind = Kind::Still;
    qreal m_from = 0;
    qreal m_target = 0;
    qreal m_rate = 1; // glide
    qreal m_slope = 0; // spring: B of (A + B t) e^(-w t)
    qreal m_durationMs = 0; // eased
};

} // namespace ui
