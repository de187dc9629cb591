#pragma once

#include "Event.h"

#include <QPointF>
#include <QVariant>

class QInputMethodEvent;
class QKeyEvent;

namespace ui
{

// An object in the responder chain: touches a view does not handle, keys,
// wheel scrolls and input-method events travel along nextResponder() until one takes them.
// There is one first responder in the process (the one that gets keys).
class Responder
{
public:
    Responder() = default;
    Responder(const Responder &) = delete;
    Responder &operator=(const Responder &) = delete;
    virtual ~Responder();

    virtual Responder *nextResponder() const { return nullptr; }
    // Screens (view controllers) answer yes; the owning-screen lookup stops there.
    virtual bool isViewController() const { return false; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return s_firstResponder == this; }
    static Responder *firstResponder() { return s_firstResponder; }

    // Defaults pass the event to the next responder.
    virtual void touchesBegan(const TouchSet &touches, const Event &event);
    virtual void touchesMoved(const TouchSet &touches, const Event &event);
    virtual void touchesEnded(const TouchSet &touches, const Event &event);
    virtual void touchesCancelled(const TouchSet &touches, const Event &event);
    virtual void keyPressEvent(QKeyEvent *event);
    virtual void keyReleaseEvent(QKeyEvent *event);
    virtual void inputMethodEvent(QInputMethodEvent *event);
    virtual QVariant inputMethodQuery(Qt::InputMethodQuery query) const;
    // A wheel or touchpad scroll over this responder, in points: how far the
    // content should move (positive towards its end). Whoever scrolls says yes;
    // the default passes it along the chain.
    virtual bool scrollWheel(const QPointF &delta);

protected:
    // Called after the change of first responder took place.
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }

private:
    static inline Responder *s_firstResponder = nullptr;
};

} // namespace ui
