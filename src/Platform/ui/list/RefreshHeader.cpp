/*
 * Keeps a pull-to-refresh header just above the content and follows the offset to decide between
 * Idle, Pulling and a refresh. Refreshing adds the header's height to the top inset, which moves
 * the resting offset so that the header stays in sight; ending takes the inset away and slides the
 * content back.
 */
#include "RefreshHeader.h"

#include "ScrollView.h"

namespace ui
{

RefreshHeader::RefreshHeader(Callback refreshing)
    : RefreshComponent(std::move(refreshing))
{
    setFrame(QRectF(0, 0, 0, kDefaultHeight));
}

void RefreshHeader::placeInScrollView()
{
    const ScrollView *scroll = scrollView();
    const qreal height = bounds().height();
    setFrame(QRectF(0, -height, scroll->bounds().width(), height));
}

void RefreshHeader::scrollViewContentOffsetDidChange(ScrollView &scroll)
{
    if (isRefreshing())
        return;
    const qreal height = bounds().height();
    const qreal happen = -scroll.contentInset().top;
    const qreal offset = scroll.contentOffset().y();
    if (offset > happen || height <= 0)
        return;
    const qreal percent = (happen - offset) / height;
    // With no top inset and a height of 54, the threshold is -54: an offset of -27 gives a percent
    // of 0.5, and -60 goes to Pulling.
    const qreal threshold = happen - height;
    if (scroll.isDragging()) {
        setPullingPercent(percent);
        if (state() == State::Idle && offset < threshold)
            setState(State::Pulling);
        else if (state() == State::Pulling && offset >= threshold)
            setState(State::Idle);
    } else if (state() == State::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

void RefreshHeader::scrollViewPanStateDidChange(ScrollView &, bool dragging)
{
    if (dragging || state() != State::Pulling)
        return;
    // The finger let go past the threshold: the scroll view's own bounce
    // brings the content to rest under the header.
    m_released = true;
    beginRefreshing();
    // Cleared at once, so that a later beginRefreshing from code scrolls the header into sight
    // itself.
    m_released = false;
}

void RefreshHeader::enterRefreshing()
{
    ScrollView *scroll = scrollView();
    if (!scroll)
        return;
    setAddedInset(bounds().height(), 0);
    // A refresh started from code has no bounce to rely on, so it animates to the new minimum
    // offset, which already includes the header.
    if (!m_released && !scroll->isDragging()) {
        const QPointF top(scroll->contentOffset().x(), scroll->minimumContentOffset().y());
        scroll->setContentOffset(top, true);
    }
}

void RefreshHeader::leaveRefreshing()
{
    ScrollView *scroll = scrollView();
    if (!scroll)
        return;
    // The inset goes before the minimum offset is read; otherwise top would still leave room for
    // the header and nothing would slide back.
    setAddedInset(0, 0);
    setPullingPercent(0);
    const qreal top = scroll->minimumContentOffset().y();
    if (!scroll->isDragging() && scroll->contentOffset().y() < top)
        scroll->setContentOffset(QPointF(scroll->contentOffset().x(), top), true, kSlideBackMs);
}

} // namespace ui
