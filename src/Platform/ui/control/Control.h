/*
 * Declares the base for views that act on touch, with event and state masks, a list of targets and
 * the tracking flags. Subclasses hook in through stateDidChange(), beginTracking() and
 * endTracking(), and read the state mask to choose their look. Content alignment is only stored
 * here; Button reads it when it lays out its parts.
 */
#pragma once

#include "View.h"

#include <functional>
#include <vector>

namespace ui
{

// A view that tracks a finger and reports control events to its targets:
// down, drag inside/outside/enter/exit, up inside/outside, cancel, value
// changed. A finger counts as inside within a margin around the control.
class Control : public View
{
public:
    // Each event is one bit, so a target can listen to several and one send can carry several. The
    // touch handlers send bits 0 to 8; the other events must be sent by a caller or subclass.
    enum ControlEvent : unsigned {
        TouchDown = 1u << 0,
        TouchDownRepeat = 1u << 1,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchDragEnter = 1u << 4,
        TouchDragExit = 1u << 5,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        EditingDidBegin = 1u << 16,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        // Covers bits 0 to 11, which leaves out ValueChanged at bit 12 and the editing events.
        AllTouchEvents = 0x0FFFu,
        AllEvents = 0xFFFFFFFFu,
    };
    // States combine by bits, so highlighted and selected is 5. Normal is 0 and has to be compared
    // with ==, not tested with &.
    enum State : unsigned {
        Normal = 0,
        Highlighted = 1u << 0,
        Disabled = 1u << 1,
        Selected = 1u << 2
    };
    using Action = std::function<void(Control &)>;

    explicit Control(const QRectF &frame = {});

    // Returns an id for removeTarget().
    int addTarget(unsigned events, Action action);
    // An id that is not in the list removes nothing.
    void removeTarget(int id);
    void removeAllTargets(unsigned events = AllEvents);
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    // Does not look at enabled, so a disabled control can still be highlighted by a direct call.
    void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    // Set only during tracking; it is already false when the up and cancel events are sent.
    bool isTouchInside() const { return m_touchInside; }

    enum class HorizontalAlignment { Center, Left, Right, Fill };
    enum class VerticalAlignment { Center, Top, Bottom, Fill };
    HorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(HorizontalAlignment a)
    {
        m_hAlign = a;
        setNeedsLayout();
    }
    VerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(VerticalAlignment a)
    {
        m_vAlign = a;
        setNeedsLayout();
    }

    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateDidChange() { }
    // Tracking hooks; beginTracking answering no stops tracking this touch.
    virtual bool beginTracking(const Touch &touch) { return true; }
    // Called when a tracked finger lifts, after the highlight is gone and before the up event is
    // sent. A cancel does not call it.
    virtual void endTracking(const Touch &touch, bool inside) { }
    bool isInside(const Touch &touch) const;

private:
    struct Target {
        int id;
        unsigned events;
        Action action;
    };
    // Actions run in the order in which they were added.
    std::vector<Target> m_targets;
    int m_nextTargetId = 1;
    // These three flags feed state(), so change them through their setters to have
    // stateDidChange() called.
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    HorizontalAlignment m_hAlign = HorizontalAlignment::Center;
    VerticalAlignment m_vAlign = VerticalAlignment::Center;
};

} // namespace ui
