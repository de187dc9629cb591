#pragma once

#include <QPointF>

namespace ui
{

class ScrollView;
class View;

// What a scroll view tells its owner. Every operation is optional; the
// defaults answer as a delegate that lacks the operation would. Velocities are
// in points per millisecond, positive where the offset grows.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView &) { }
    virtual void scrollViewWillBeginDragging(ScrollView &) { }
    // targetContentOffset may be changed to choose where the motion ends.
    virtual void scrollViewWillEndDragging(
        ScrollView &, const QPointF &velocity, QPointF &targetContentOffset)
    {
    }
    virtual void scrollViewDidEndDragging(ScrollView &, bool willDecelerate) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView &) { }
    virtual void scrollViewDidEndDecelerating(ScrollView &) { }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView &) { }
    virtual bool scrollViewShouldScrollToTop(ScrollView &) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView &) { }

    // Zooming: the content view that is scaled (none: no zooming).
    virtual View *viewForZoomingInScrollView(ScrollView &) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView &) { }
    virtual void scrollViewDidEndZooming(ScrollView &, View *view, qreal scale) { }
};

// Internal watchers of a scroll view (refresh controls): unlike the one
// delegate, any number may watch. The scroll view does not own them.
class ScrollViewObserver
{
public:
    virtual ~ScrollViewObserver() = default;
    virtual void scrollViewContentOffsetDidChange(ScrollView &) { }
    virtual void scrollViewContentSizeDidChange(ScrollView &) { }
    virtual void scrollViewContentInsetDidChange(ScrollView &) { }
    // The drag began (dragging true) or the finger let go (false).
    virtual void scrollViewPanStateDidChange(ScrollView &, bool dragging) { }
    // A wheel pushed on towards the end with the content already there (or
    // too short to scroll); true when the watcher acts on it.
    virtual bool scrollViewWheelPastEnd(ScrollView &) { return false; }
};

} // namespace ui
