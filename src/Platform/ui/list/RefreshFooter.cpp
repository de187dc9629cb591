/*
 * Keeps a load-more footer behind the end of the content and turns offset changes, a lifted finger
 * or a wheel push into a refresh. The footer enlarges the bottom inset while it is to stay in
 * sight, so the geometry takes that share out again; otherwise its own inset would shift the point
 * at which it triggers.
 */
#include "RefreshFooter.h"

#include "ScrollView.h"

#include <algorithm>

namespace ui
{

RefreshFooter::RefreshFooter(Callback refreshing)
    : RefreshComponent(std::move(refreshing))
{
    setFrame(QRectF(0, 0, 0, kDefaultHeight));
}

void RefreshFooter::setAutomaticallyRefresh(bool on)
{
    m_automatic = on;
    updateInset();
}

qreal RefreshFooter::visibleHeight(const ScrollView &scroll) const
{
    const EdgeInsets inset = scroll.contentInset();
    return scroll.bounds().height() - (inset.top - addedInsetTop())
        - (inset.bottom - addedInsetBottom());
}

qreal RefreshFooter::happenOffset(const ScrollView &scroll) const
{
    const qreal top = scroll.contentInset().top - addedInsetTop();
    const qreal beyond = scroll.contentSize().height() - visibleHeight(scroll);
    // With bounds 620 high, a top inset of 20 and content of 1000, the visible height is 600 and
    // the result 380, where the content's end meets the bottom edge. Short content gives -top, the
    // resting offset.
    return std::max(beyond, 0.0) - top;
}

void RefreshFooter::placeInScrollView()
{
    const ScrollView *scroll = scrollView();
    const qreal y = std::max(scroll->contentSize().height(), visibleHeight(*scroll));
    setFrame(QRectF(0, y, scroll->bounds().width(), bounds().height()));
    updateInset();
}

void RefreshFooter::updateInset()
{
    const bool inSight = m_automatic || state() == State::Refreshing;
    setAddedInset(0, inSight ? bounds().height() : 0);
}

void RefreshFooter::scrollViewContentSizeDidChange(ScrollView &)
{
    placeInScrollView();
}

void RefreshFooter::scrollViewContentOffsetDidChange(ScrollView &scroll)
{
    if (isRefreshing() || state() == State::NoMoreData || isHidden())
        return;
    const qreal height = bounds().height();
    const qreal happen = happenOffset(scroll);
    const qreal offset = scroll.contentOffset().y();
    if (offset <= happen || height <= 0)
        return;
    const qreal percent = (offset - happen) / height;
    if (m_automatic) {
        // Content that does not fill the visible area starts no automatic load from here; a wheel
        // push still can.
        const bool contentFills = scroll.contentSize().height() >= visibleHeight(scroll);
        if (contentFills && percent >= 1)
            beginRefreshing();
        return;
    }
    if (scroll.isDragging()) {
        setPullingPercent(percent);
        if (state() == State::Idle && percent > 1)
            setState(State::Pulling);
        else if (state() == State::Pulling && percent <= 1)
            setState(State::Idle);
    }
}

void RefreshFooter::scrollViewPanStateDidChange(ScrollView &, bool dragging)
{
    // The offset handler holds Pulling only beyond one full footer height, so letting go earlier
    // loads nothing.
    if (!dragging && state() == State::Pulling)
        beginRefreshing();
}

bool RefreshFooter::scrollViewWheelPastEnd(ScrollView &)
{
    if (isHidden() || state() != State::Idle)
        return false;
    beginRefreshing();
    return true;
}

void RefreshFooter::enterRefreshing()
{
    updateInset();
}

void RefreshFooter::leaveRefreshing()
{
    updateInset();
    setPullingPercent(0);
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    // The state has to change first: leaveRefreshing calls updateInset, which would keep the
    // footer's inset while the state is still Refreshing.
    setState(State::NoMoreData);
    leaveRefreshing();
}

void RefreshFooter::resetNoMoreData()
{
    if (state() == State::NoMoreData)
        setState(State::Idle);
}

} // namespace ui
