/*
 * Keeps the process's one first responder and passes unhandled events up the chain. Each default
 * handler calls the same handler on nextResponder(), so an event climbs by recursion until an
 * override keeps it or the chain ends; a chain that looped would never return.
 */
#include "Responder.h"

#include <QKeyEvent>

namespace ui
{

Responder::~Responder()
{
    // Leaves no dangling pointer behind; didResignFirstResponder() is not called on this path.
    if (s_firstResponder == this)
        s_firstResponder = nullptr;
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The old holder gives up first, its didResign hook running before this one's didBecome; if it
    // refuses, it stays first.
    if (s_firstResponder && !s_firstResponder->resignFirstResponder())
        return false;
    s_firstResponder = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    // Cleared before the hook, which therefore already sees isFirstResponder() as false.
    s_firstResponder = nullptr;
    didResignFirstResponder();
    return true;
}

void Responder::touchesBegan(const TouchSet &touches, const Event &event)
{
    if (auto *next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet &touches, const Event &event)
{
    if (auto *next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet &touches, const Event &event)
{
    if (auto *next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet &touches, const Event &event)
{
    if (auto *next = nextResponder())
        next->touchesCancelled(touches, event);
}

void Responder::keyPressEvent(QKeyEvent *event)
{
    // At the chain's end the key is marked unaccepted, so Qt can offer it elsewhere.
    if (auto *next = nextResponder())
        next->keyPressEvent(event);
    else
        event->ignore();
}

void Responder::keyReleaseEvent(QKeyEvent *event)
{
    if (auto *next = nextResponder())
        next->keyReleaseEvent(event);
    else
        event->ignore();
}

void Responder::inputMethodEvent(QInputMethodEvent *event)
{
    if (auto *next = nextResponder())
        next->inputMethodEvent(event);
}

bool Responder::scrollWheel(const QPointF &delta)
{
    auto *next = nextResponder();
    // False when the chain ends with nobody scrolling.
    return next && next->scrollWheel(delta);
}

QVariant Responder::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (auto *next = nextResponder())
        return next->inputMethodQuery(query);
    return {};
}

} // namespace ui
