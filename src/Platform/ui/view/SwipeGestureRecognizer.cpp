/*
 * Judges a stroke by its displacement from where the finger came down: moves wait until it is long
 * enough, then settle on recognised or failed at once, and lifting earlier fails.
 */
#include "SwipeGestureRecognizer.h"

#include "Touch.h"

#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kMinimumDistancePt = 30;
constexpr qint64 kMaximumDurationMs = 500;
// The stroke may drift sideways by at most this share of its length.
constexpr qreal kMaximumDrift = 0.5;
} // namespace

void SwipeGestureRecognizer::touchesBegan(const TouchSet &touches, const Event &event)
{
    m_start = touches.front()->windowLocation();
    m_startMs = event.timestampMs;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet &touches, const Event &event)
{
    // Time is checked first, so a slow stroke fails however far it went.
    if (event.timestampMs - m_startMs > kMaximumDurationMs) {
        setState(State::Failed);
        return;
    }
    const QPointF d = touches.front()->windowLocation() - m_start;
    const bool horizontal = std::abs(d.x()) >= std::abs(d.y());
    const qreal along = horizontal ? std::abs(d.x()) : std::abs(d.y());
    const qreal across = horizontal ? std::abs(d.y()) : std::abs(d.x());
    if (along < kMinimumDistancePt)
        return;
    const unsigned dir = horizontal ? (d.x() > 0 ? Right : Left) : (d.y() > 0 ? Down : Up);
    // With Right allowed, a stroke of (40, 15) has along 40 and across 15, within the limit of 20,
    // so it passes; (40, 25) fails.
    if ((m_direction & dir) && across <= along * kMaximumDrift)
        setState(Recognized);
    else
        setState(State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet &, const Event &)
{
    setState(State::Failed);
}

} // namespace ui
