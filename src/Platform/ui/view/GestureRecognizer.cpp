/*
 * Drives a recogniser's state from the touches fed to it and settles conflicts with others.
 * handleBegan, handleMoved, handleEnded and handleCancelled pass touches to the subclass hooks,
 * which report back through setState. That either parks the recognition in m_pendingState while a
 * required recogniser may still succeed, or commits it, stops rivals and runs the actions. A
 * failure makes parked recognisers try again. A finished recogniser returns to Possible once its
 * last touch is gone. Actions and delegates can re-enter this code, so loops that call out work on
 * copies.
 */
#include "GestureRecognizer.h"

#include "Touch.h"
#include "View.h"

#include <QRectF>

#include <algorithm>
#include <set>

namespace ui
{

namespace
{
// Every live recogniser, for the require-to-fail links (small in practice).
std::set<GestureRecognizer *> &registry()
{
    // Never destroyed: recognizers of process-wide views leave it at exit.
    static auto *const all = new std::set<GestureRecognizer *>;
    return *all;
}

bool isTerminal(GestureRecognizer::State s)
{
    using S = GestureRecognizer::State;
    return s == S::Ended || s == S::Cancelled || s == S::Failed;
}
} // namespace

GestureRecognizer::GestureRecognizer(Action action)
{
    addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer()
{
    registry().erase(this);
}

void GestureRecognizer::addTarget(Action action)
{
    // A default-constructed recogniser is not listed until it gets a target, a view or a
    // requirement; the set makes repeated inserts harmless.
    registry().insert(this);
    if (action)
        m_actions.push_back(std::move(action));
}

void GestureRecognizer::setView(View *view)
{
    registry().insert(this);
    m_view = view;
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && m_state != State::Possible)
        failOrCancel();
}

void GestureRecognizer::requireGestureRecognizerToFail(
    const std::shared_ptr<GestureRecognizer> &other)
{
    registry().insert(this);
    // A link to itself is dropped, as it would wait on its own Possible state.
    if (other && other.get() != this)
        m_requiredToFail.push_back(other);
}

QPointF GestureRecognizer::locationInView(const View *view) const
{
    QPointF point = m_lastWindowLocation;
    if (!m_touches.empty()) {
        point = {};
        for (const auto &touch : m_touches)
            point += touch->windowLocation();
        point /= qreal(m_touches.size());
    }
    return view ? view->convertPointFrom(point, nullptr) : point;
}

bool GestureRecognizer::isActive() const
{
    return m_state == State::Possible || m_state == State::Began || m_state == State::Changed;
}

bool GestureRecognizer::accepts(const Touch &touch)
{
    // While parked or finished it takes on no new touches.
    if (!m_enabled || !m_view || isPending() || !isActive())
        return false;
    return !m_delegate || m_delegate->shouldReceiveTouch(*this, touch);
}

bool GestureRecognizer::tracks(const Touch &touch) const
{
    return std::any_of(
        m_touches.begin(), m_touches.end(), [&touch](const auto &t) { return t.get() == &touch; });
}

void GestureRecognizer::handleBegan(const std::shared_ptr<Touch> &touch, const Event &event)
{
    m_touches.push_back(touch);
    m_inSequence = true;
    m_lastWindowLocation = touch->windowLocation();
    touchesBegan({ touch }, event);
}

void GestureRecognizer::handleMoved(const std::shared_ptr<Touch> &touch, const Event &event)
{
    m_lastWindowLocation = touch->windowLocation();
    if (isActive() && !isPending())
        touchesMoved({ touch }, event);
}

void GestureRecognizer::handleEnded(const std::shared_ptr<Touch> &touch, const Event &event)
{
    // An action run from the hook may drop the last outside owner; this reference keeps the object
    // alive for the two calls after it.
    const auto keep = weak_from_this().lock();
    m_lastWindowLocation = touch->windowLocation();
    if (isActive() && !isPending())
        touchesEnded({ touch }, event);
    // Removed only after the hook, which can still count and locate the lifted touch.
    forget(*touch);
    maybeReset();
}

void GestureRecognizer::handleCancelled(const std::shared_ptr<Touch> &touch, const Event &event)
{
    const auto keep = weak_from_this().lock();
    if (isActive() && !isPending())
        touchesCancelled({ touch }, event);
    forget(*touch);
    maybeReset();
}

void GestureRecognizer::touchesCancelled(const TouchSet &, const Event &)
{
    failOrCancel();
}

void GestureRecognizer::forget(const Touch &touch)
{
    std::erase_if(m_touches, [&touch](const auto &t) { return t.get() == &touch; });
}

bool GestureRecognizer::isWaitingForFailure() const
{
    return std::any_of(m_requiredToFail.begin(), m_requiredToFail.end(), [](const auto &weak) {
        const auto other = weak.lock();
        // An idle recogniser does not block. m_inSequence keeps one blocking between touches, when
        // it has seen a finger lift but has neither recognised nor failed.
        return other && other->m_view && other->m_state == State::Possible
            && (!other->m_touches.empty() || other->isPending() || other->m_inSequence);
    });
}

void GestureRecognizer::setState(State state)
{
    const auto keep = weak_from_this().lock();
    const bool recognizing
        = m_state == State::Possible && (state == State::Began || state == State::Ended);
    if (recognizing) {
        if (isWaitingForFailure()) {
            // m_state stays Possible and no action runs; otherFailed replays this state later,
            // even after the touches have lifted.
            m_pendingState = state;
            return;
        }
        if (m_delegate && !m_delegate->gestureRecognizerShouldBegin(*this))
            state = State::Failed;
    }
    const State before = m_state;
    m_state = state;
    m_pendingState = State::Possible;
    if (recognizing && state != State::Failed)
        recognized();
    if (state == State::Failed) {
        // otherFailed can run actions that create or destroy recognisers, so the loop walks a copy
        // and skips pointers no longer registered.
        for (GestureRecognizer *other : std::set(registry()))
            if (registry().count(other))
                other->otherFailed();
    }
    // Cancelled is reported only if the recogniser had left Possible; Failed never is.
    const bool reports = state == State::Began || state == State::Changed || state == State::Ended
        || (state == State::Cancelled && before != State::Possible);
    if (reports) {
        const auto actions = m_actions;
        for (const auto &action : actions)
            action(*this);
    }
    maybeReset();
}

void GestureRecognizer::recognized()
{
    if (m_cancelsTouchesInView) {
        for (const auto &touch : TouchSet(m_touches)) {
            if (!touch->m_deliversToView)
                continue;
            // Cleared first so the view gets one cancellation for this touch, whichever
            // recognisers succeed later.
            touch->m_deliversToView = false;
            if (View *view = touch->view()) {
                Event event { touch->timestampMs(), { touch } };
                view->touchesCancelled({ touch }, event);
            }
        }
    }
    // Rivals share a tracked touch or require this one to fail. They are gathered before any is
    // failed, because failing one can change the registry; the set keeps each to one turn.
    std::set<GestureRecognizer *> rivals;
    for (const auto &touch : m_touches) {
        for (const auto &weak : touch->gestureRecognizers()) {
            if (const auto other = weak.lock(); other && other.get() != this)
                rivals.insert(other.get());
        }
    }
    for (GestureRecognizer *other : registry()) {
        const bool dependent
            = std::any_of(other->m_requiredToFail.begin(), other->m_requiredToFail.end(),
                [this](const auto &weak) { return weak.lock().get() == this; });
        if (dependent)
            rivals.insert(other);
    }
    for (GestureRecognizer *other : rivals) {
        if (!registry().count(other) || (!other->isActive() && !other->isPending()))
            continue;
        // A yes from either delegate lets both go on.
        const bool together
            = (m_delegate && m_delegate->shouldRecognizeSimultaneously(*this, *other))
            || (other->m_delegate
                && other->m_delegate->shouldRecognizeSimultaneously(*other, *this));
        if (!together)
            other->failOrCancel();
    }
}

void GestureRecognizer::failOrCancel()
{
    if (m_state == State::Began || m_state == State::Changed) {
        setState(State::Cancelled);
    } else if (m_state == State::Possible) {
        m_pendingState = State::Possible;
        setState(State::Failed);
    }
}

void GestureRecognizer::otherFailed()
{
    if (!isPending() || isWaitingForFailure())
        return;
    const State pending = m_pendingState;
    m_pendingState = State::Possible;
    // Goes through the whole of setState again, so the delegate is asked now and not when the
    // state was parked.
    setState(pending);
}

void GestureRecognizer::maybeReset()
{
    // A finished state holds while fingers are still down, so the rest of the same gesture cannot
    // start a new recognition.
    if (!isTerminal(m_state) || !m_touches.empty() || isPending())
        return;
    m_state = State::Possible;
    m_inSequence = false;
    reset();
}

} // namespace ui
