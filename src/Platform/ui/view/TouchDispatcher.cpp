/*
 * Keeps one Touch per finger identifier and sends each phase out in the same order: the touch is
 * updated, an event is made of the current touches, recognisers are called, then the view.
 * touchDown fixes the receivers, and the later phases reuse them without another hit test. touchUp
 * and touchCancel both end in finish; they differ in the handler called and in whether the next
 * touch can continue the tap count.
 */
#include "TouchDispatcher.h"

#include "GestureRecognizer.h"
#include "RunLoop.h"
#include "View.h"
#include "Window.h"

#include <QLineF>

namespace ui
{

namespace
{
constexpr qint64 kMultiTapIntervalMs = 350;
constexpr qreal kMultiTapDistancePt = 20;

qint64 now()
{
    return platform::RunLoop::main().nowMs();
}
} // namespace

Event TouchDispatcher::makeEvent() const
{
    Event event { now(), {} };
    for (const auto &[id, touch] : m_touches)
        event.allTouches.push_back(touch);
    return event;
}

std::shared_ptr<Touch> TouchDispatcher::find(int identifier) const
{
    const auto it = m_touches.find(identifier);
    return it == m_touches.end() ? nullptr : it->second;
}

void TouchDispatcher::touchDown(int identifier, const QPointF &windowPoint)
{
    // A finger already known under this identifier is ended first, so its receivers get a cancel
    // before the entry is replaced.
    if (find(identifier))
        touchCancel(identifier);
    auto touch = std::make_shared<Touch>(identifier, &m_window, windowPoint, now());
    // With a lift at 1000 ms, a touch down at 1300 ms within 20 points counts as the next tap; one
    // at 1400 ms starts again at 1.
    if (m_lastTapEndMs >= 0 && touch->m_timestampMs - m_lastTapEndMs <= kMultiTapIntervalMs
        && QLineF(windowPoint, m_lastTapPoint).length() <= kMultiTapDistancePt)
        touch->m_tapCount = m_lastTapCount + 1;

    m_touches[identifier] = touch;
    // Made after the touch is stored, so the event includes it; the event shares the Touch, so the
    // view set below shows through it too.
    Event event = makeEvent();
    View *hit = m_window.hitTest(windowPoint, &event);
    if (hit) {
        touch->m_view = hit->shared_from_this();
        // A view that takes one finger at a time ignores further fingers.
        if (!hit->isMultipleTouchEnabled()) {
            for (const auto &[id, other] : m_touches) {
                if (other != touch && other->view() == hit)
                    touch->m_deliversToView = false;
            }
        }
        for (View *v = hit; v; v = v->superview()) {
            for (const auto &recognizer : v->gestureRecognizers())
                touch->m_recognizers.push_back(recognizer);
        }
    } else {
        touch->m_deliversToView = false;
    }

    for (const auto &weak : touch->m_recognizers) {
        if (const auto recognizer = weak.lock(); recognizer && recognizer->accepts(*touch))
            recognizer->handleBegan(touch, event);
    }
    // Read only after the recognisers ran, since one of them may have taken the touch over.
    if (touch->m_deliversToView) {
        if (View *view = touch->view())
            view->touchesBegan({ touch }, event);
    }
}

void TouchDispatcher::moveTo(Touch &touch, const QPointF &windowPoint, Touch::Phase phase)
{
    touch.m_previousLocation = touch.m_location;
    touch.m_location = windowPoint;
    touch.m_timestampMs = now();
    touch.m_phase = phase;
}

void TouchDispatcher::touchMove(int identifier, const QPointF &windowPoint)
{
    const auto touch = find(identifier);
    if (!touch || touch->m_location == windowPoint)
        return;
    moveTo(*touch, windowPoint, Touch::Phase::Moved);
    const Event event = makeEvent();
    for (const auto &weak : touch->m_recognizers) {
        if (const auto recognizer = weak.lock(); recognizer && recognizer->tracks(*touch))
            recognizer->handleMoved(touch, event);
    }
    if (touch->m_deliversToView) {
        if (View *view = touch->view())
            view->touchesMoved({ touch }, event);
    }
}

void TouchDispatcher::touchUp(int identifier, const QPointF &windowPoint)
{
    const auto touch = find(identifier);
    if (!touch)
        return;
    moveTo(*touch, windowPoint, Touch::Phase::Ended);
    finish(touch, false);
    m_lastTapEndMs = touch->m_timestampMs;
    m_lastTapPoint = windowPoint;
    m_lastTapCount = touch->m_tapCount;
}

void TouchDispatcher::touchCancel(int identifier)
{
    const auto touch = find(identifier);
    if (!touch)
        return;
    moveTo(*touch, touch->m_location, Touch::Phase::Cancelled);
    finish(touch, true);
    // A cancelled touch breaks a run of taps: the next one counts as 1.
    m_lastTapEndMs = -1;
}

void TouchDispatcher::cancelAll()
{
    // Each round shortens the map, because finish erases the touch.
    while (!m_touches.empty())
        touchCancel(m_touches.begin()->first);
}

void TouchDispatcher::finish(const std::shared_ptr<Touch> &touch, bool cancelled)
{
    // The event is made before the erase so that it still lists the ending touch; the erase comes
    // before the handlers, so a handler that calls touchCancel or cancelAll does not find this
    // touch again.
    const Event event = makeEvent();
    m_touches.erase(touch->m_identifier);
    for (const auto &weak : touch->m_recognizers) {
        const auto recognizer = weak.lock();
        if (!recognizer || !recognizer->tracks(*touch))
            continue;
        if (cancelled)
            recognizer->handleCancelled(touch, event);
        else
            recognizer->handleEnded(touch, event);
    }
    if (touch->m_deliversToView) {
        touch->m_deliversToView = false;
        if (View *view = touch->view()) {
            if (cancelled)
                view->touchesCancelled({ touch }, event);
            else
                view->touchesEnded({ touch }, event);
        }
    }
}

} // namespace ui
