/*
 * Turns a held finger into a gesture by a timer started at touch down; straying too far or lifting
 * before it fires fails the gesture, as a second finger does.
 */
#include "LongPressGestureRecognizer.h"

#include "Touch.h"

#include <QLineF>

namespace ui
{

void LongPressGestureRecognizer::touchesBegan(const TouchSet &touches, const Event &)
{
    if (numberOfTouches() > 1) {
        setState(State::Failed);
        return;
    }
    m_start = touches.front()->windowLocation();
    // The timer keeps only a weak reference, so a recognizer destroyed meanwhile is left alone,
    // and one that has already failed does not begin.
    const std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    m_timer = platform::RunLoop::main().after(m_minimumMs, [weak] {
        if (const auto self = weak.lock(); self && self->state() == State::Possible)
            static_cast<LongPressGestureRecognizer &>(*self).setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet &touches, const Event &)
{
    if (state() == State::Possible) {
        // At the default of 10, a drift of (6, 8) passes and (8, 8) fails.
        if (QLineF(touches.front()->windowLocation(), m_start).length() > m_allowableMovement)
            setState(State::Failed);
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet &, const Event &)
{
    m_timer.cancel();
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::reset()
{
    m_timer.cancel();
}

} // namespace ui
