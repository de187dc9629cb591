/*
 * Turns the touches a view receives into control events and keeps the flags that make up its
 * state. A touch passes beginTracking() first; from then on moves, the end or a cancel update the
 * flags and highlight, and only then send events. Touches that are not tracked go on to View.
 * Changes of enabled, selected and highlighted end in stateDidChange(), where subclasses refresh
 * themselves.
 */
#include "Control.h"

#include "Touch.h"

namespace ui
{

namespace
{
// A finger may drift this far off a control and still count as inside.
constexpr qreal kTrackingMarginPt = 70;
} // namespace

Control::Control(const QRectF &frame)
    : View(frame)
{
}

int Control::addTarget(unsigned events, Action action)
{
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // target.
    const int id = m_nextTargetId++;
    m_targets.push_back({ id, events, std::move(action) });
    return id;
}

void Control::removeTarget(int id)
{
    std::erase_if(m_targets, [id](const Target &t) { return t.id == id; });
}

void Control::removeAllTargets(unsigned events)
{
    // Only the given bits are cleared: a target for TouchDown and TouchUpInside stays on for
    // TouchUpInside when TouchDown is removed.
    for (Target &t : m_targets)
        t.events &= ~events;
    std::erase_if(m_targets, [](const Target &t) { return t.events == 0; });
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // An action may remove this control or its targets: keep both alive.
    const auto self = weak_from_this().lock();
    // Looping over a copy means a target removed by an earlier action still runs this time, and
    // one added waits for the next send.
    const auto targets = m_targets;
    for (const Target &t : targets) {
        // One call runs an action once, however many of its bits match.
        if (t.events & events)
            t.action(*this);
    }
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Written directly, not through setHighlighted(), so stateDidChange() runs once for both
    // changes.
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
    setNeedsLayout();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
    setNeedsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
    setNeedsLayout();
}

unsigned Control::state() const
{
    unsigned s = Normal;
    if (m_highlighted)
        s |= Highlighted;
    if (!m_enabled)
        s |= Disabled;
    if (m_selected)
        s |= Selected;
    return s;
}

bool Control::isInside(const Touch &touch) const
{
    // For a control 100 by 40, x from -70 to 170 and y from -70 to 110 count as inside, plus
    // whatever pointInside() accepts.
    const QPointF p = touch.locationInView(this);
    return pointInside(p, nullptr)
        || bounds()
               .adjusted(
                   -kTrackingMarginPt, -kTrackingMarginPt, kTrackingMarginPt, kTrackingMarginPt)
               .contains(p);
}

void Control::touchesBegan(const TouchSet &touches, const Event &event)
{
    if (!m_enabled) {
        View::touchesBegan(touches, event);
        return;
    }
    const Touch &touch = *touches.front();
    if (!beginTracking(touch))
        return;
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    // A repeated tap sends both bits in one call. Sending comes last here and in the other
    // handlers, because an action may drop the control.
    sendActionsForControlEvents(touch.tapCount() > 1 ? TouchDown | TouchDownRepeat : TouchDown);
}

void Control::touchesMoved(const TouchSet &touches, const Event &event)
{
    if (!m_tracking) {
        View::touchesMoved(touches, event);
        return;
    }
    const bool inside = isInside(*touches.front());
    const bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    unsigned events = inside ? TouchDragInside : TouchDragOutside;
    // Crossing the edge adds to the drag event: leaving sends TouchDragOutside and TouchDragExit
    // together.
    if (inside != was)
        events |= inside ? TouchDragEnter : TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet &touches, const Event &event)
{
    if (!m_tracking) {
        View::touchesEnded(touches, event);
        return;
    }
    const bool inside = isInside(*touches.front());
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    // The flags are already cleared, so the result is passed as an argument.
    endTracking(*touches.front(), inside);
    sendActionsForControlEvents(inside ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet &touches, const Event &event)
{
    if (!m_tracking) {
        View::touchesCancelled(touches, event);
        return;
    }
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

} // namespace ui
