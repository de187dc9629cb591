/*
 * Counts taps across touch sequences: m_maxTouches gathers the fingers of one tap, m_tapsDone the
 * taps so far, and a timer started after each tap but the last fails the recogniser if no further
 * finger comes down in time.
 */
#include "TapGestureRecognizer.h"

#include "Touch.h"

#include <QLineF>

namespace ui
{

namespace
{
constexpr qreal kAllowedMovementPt = 10;
constexpr qint64 kNextTapWithinMs = 350;
} // namespace

void TapGestureRecognizer::touchesBegan(const TouchSet &touches, const Event &)
{
    m_nextTapTimer.cancel();
    if (numberOfTouches() == 1)
        m_start = touches.front()->windowLocation();
    m_maxTouches = std::max(m_maxTouches, numberOfTouches());
    if (m_maxTouches > m_touchesRequired)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet &touches, const Event &)
{
    if (QLineF(touches.front()->windowLocation(), m_start).length() > kAllowedMovementPt)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet &, const Event &)
{
    if (numberOfTouches() > 1)
        return; // this is not the last finger of the tap
    // Too few fingers shows only here, once the last has lifted; too many has failed on the way
    // down.
    if (m_maxTouches != m_touchesRequired) {
        setState(State::Failed);
        return;
    }
    m_maxTouches = 0;
    if (++m_tapsDone >= m_tapsRequired) {
        setState(Recognized);
        return;
    }
    const std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // The weak pointer keeps a pending wait from prolonging the recogniser's life.
    m_nextTapTimer = platform::RunLoop::main().after(kNextTapWithinMs, [weak] {
        if (const auto self = weak.lock(); self && self->state() == State::Possible)
            static_cast<TapGestureRecognizer &>(*self).setState(State::Failed);
    });
}

void TapGestureRecognizer::reset()
{
    m_nextTapTimer.cancel();
    m_tapsDone = 0;
    m_maxTouches = 0;
}

} // namespace ui
