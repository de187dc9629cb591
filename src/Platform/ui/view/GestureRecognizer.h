#pragma once

#include "Event.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

class GestureRecognizer;
class View;

// Optional questions a recogniser asks; the defaults answer as a delegate
// that lacks the operation would.
class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer &) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer &, const Touch &) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer &, GestureRecognizer &)
    {
        return false;
    }
};

// Sees the touches of its view (and its view's subviews) before the view
// does. Discrete recognisers go Possible -> Ended (recognised) or Failed;
// continuous ones Possible -> Began -> Changed... -> Ended/Cancelled. When one
// recognises, it cancels the touches in its view and fails its rivals.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer>
{
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer &)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer();

    void addTarget(Action action);
    void removeAllTargets() { m_actions.clear(); }

    State state() const { return m_state; }
    View *view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    void setDelegate(GestureRecognizerDelegate *delegate) { m_delegate = delegate; }

    // This recogniser waits until other has failed, and fails if it recognises.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer> &other);

    // The centroid of the touches being tracked (or of the last ones).
    QPointF locationInView(const View *view) const;
    int numberOfTouches() const { return int(m_touches.size()); }

    // Fed by the touch dispatcher.
    void handleBegan(const std::shared_ptr<Touch> &touch, const Event &event);
    void handleMoved(const std::shared_ptr<Touch> &touch, const Event &event);
    void handleEnded(const std::shared_ptr<Touch> &touch, const Event &event);
    void handleCancelled(const std::shared_ptr<Touch> &touch, const Event &event);
    bool accepts(const Touch &touch);
    bool tracks(const Touch &touch) const;

protected:
    virtual void touchesBegan(const TouchSet &touches, const Event &event) { }
    virtual void touchesMoved(const TouchSet &touches, const Event &event) { }
    virtual void touchesEnded(const TouchSet &touches, const Event &event) { }
    virtual void touchesCancelled(const TouchSet &touches, const Event &event);
    // Back to Possible; subclasses clear their own tracking.
    virtual void reset() { }

    void setState(State state);
    const TouchSet &trackedTouches() const { return m_touches; }

private:
    friend class View;
    void setView(View *view);
    bool isWaitingForFailure() const;
    bool isPending() const { return m_pendingState != State::Possible; }
    void recognized();
    void failOrCancel();
    void otherFailed();
    void maybeReset();
    void forget(const Touch &touch);
    bool isActive() const;

    std::vector<Action> m_actions;
    State m_state = State::Possible;
    State m_pendingState = State::Possible;
    View *m_view = nullptr;
    GestureRecognizerDelegate *m_delegate = nullptr;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_inSequence = false; // has seen a touch since the last reset
    TouchSet m_touches;
    QPointF m_lastWindowLocation;
    std::vector<std::weak_ptr<GestureRecognizer>> m_requiredToFail;
};

} // namespace ui
