/*
 * Follows a drag from its first touch and reports how far and how fast it went. The start, the
 * current point and the recent samples are all kept in window coordinates, and converted to a
 * view's only when asked for. Each move is recorded before the state changes, so whoever hears of
 * the change reads fresh values.
 */
#include "PanGestureRecognizer.h"

#include "Touch.h"
#include "View.h"

#include <QLineF>

namespace ui
{

namespace
{
constexpr qreal kStartDistancePt = 10;
constexpr qint64 kVelocityWindowMs = 100;
} // namespace

QPointF PanGestureRecognizer::vectorInView(
    const QPointF &from, const QPointF &to, const View *view) const
{
    if (!view)
        return to - from;
    // Converting both ends and then subtracting cancels the view's own offset.
    return view->convertPointFrom(to, nullptr) - view->convertPointFrom(from, nullptr);
}

QPointF PanGestureRecognizer::translationInView(const View *view) const
{
    return vectorInView(m_start, m_current, view);
}

void PanGestureRecognizer::setTranslation(const QPointF &translation, const View *view)
{
    if (!view) {
        // Moves the start rather than storing an offset: with the finger at (50, 0), a translation
        // of (20, 0) puts the start at (30, 0), and later moves add to it.
        m_start = m_current - translation;
        return;
    }
    const QPointF currentLocal = view->convertPointFrom(m_current, nullptr);
    m_start = view->convertPointTo(currentLocal - translation, nullptr);
}

QPointF PanGestureRecognizer::velocityInView(const View *view) const
{
    if (m_samples.size() < 2)
        return {};
    const Sample &first = m_samples.front();
    const Sample &last = m_samples.back();
    const qint64 dt = last.ms - first.ms;
    if (dt <= 0)
        return {};
    // A move of 30 points over 60 ms gives 500 points per second.
    return vectorInView(first.point, last.point, view) * (1000.0 / qreal(dt));
}

void PanGestureRecognizer::record(const QPointF &point, qint64 ms)
{
    m_current = point;
    m_samples.push_back({ point, ms });
    // Samples at 0, 60 and 120 ms leave the last two. Two always stay, so a velocity can be told
    // even after a long pause.
    while (m_samples.size() > 2 && ms - m_samples.front().ms > kVelocityWindowMs)
        m_samples.pop_front();
}

void PanGestureRecognizer::touchesBegan(const TouchSet &touches, const Event &event)
{
    if (numberOfTouches() == 1) {
        m_start = touches.front()->windowLocation();
        m_samples.clear();
        record(m_start, event.timestampMs);
    }
}

void PanGestureRecognizer::touchesMoved(const TouchSet &, const Event &event)
{
    record(locationInView(nullptr), event.timestampMs);
    if (state() == State::Possible) {
        if (QLineF(m_start, m_current).length() >= kStartDistancePt)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet &, const Event &)
{
    if (numberOfTouches() > 1)
        return;
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PanGestureRecognizer::reset()
{
    m_samples.clear();
}

} // namespace ui
