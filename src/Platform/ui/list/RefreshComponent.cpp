/*
 * Ties a refresh component to the scroll view it sits in and carries it from state to state.
 * Attaching prepares it once, registers it as an observer and places it; detaching gives back its
 * inset and unregisters it. Beginning and ending a refresh change the state first, then run the
 * subclass's mechanics, and call the callback last.
 */
#include "RefreshComponent.h"

#include "ScrollView.h"

namespace ui
{

RefreshComponent::RefreshComponent(Callback refreshing)
    : m_refreshing(std::move(refreshing))
{
    setAutoresizingMask(FlexibleWidth);
}

RefreshComponent::~RefreshComponent()
{
    if (ScrollView *scroll = scrollView())
        scroll->removeObserver(this);
}

ScrollView *RefreshComponent::scrollView() const
{
    // A dead scroll view has cleared this view's superview link.
    return m_scrollView && superview() == m_scrollView ? m_scrollView : nullptr;
}

void RefreshComponent::ensurePrepared()
{
    if (m_prepared)
        return;
    // Set before prepare() runs, so a layout pass triggered from inside it cannot prepare twice.
    m_prepared = true;
    prepare();
}

void RefreshComponent::willMoveToSuperview(View *newSuperview)
{
    if (ScrollView *scroll = scrollView()) {
        // Has to happen while the old superview link still stands: afterwards scrollView() gives
        // null, setAddedInset returns early and the extra inset would stay behind.
        setAddedInset(0, 0);
        scroll->removeObserver(this);
    }
    m_scrollView = nullptr;
}

void RefreshComponent::didMoveToSuperview()
{
    m_scrollView = dynamic_cast<ScrollView *>(superview());
    if (!m_scrollView)
        return;
    ensurePrepared();
    m_scrollView->addObserver(this);
    placeInScrollView();
    setNeedsLayout();
}

void RefreshComponent::layoutSubviews()
{
    ensurePrepared();
    if (scrollView())
        placeInScrollView();
    placeSubviews();
}

void RefreshComponent::setState(State state)
{
    if (m_state == state)
        return;
    const State old = m_state;
    m_state = state;
    stateDidChange(old, state);
    setNeedsLayout();
}

void RefreshComponent::setPullingPercent(qreal percent)
{
    m_pullingPercent = percent;
    pullingPercentDidChange(percent);
}

void RefreshComponent::beginRefreshing()
{
    if (isRefreshing())
        return;
    setPullingPercent(1);
    setState(State::Refreshing);
    enterRefreshing();
    runRefreshingCallback();
}

void RefreshComponent::endRefreshing()
{
    if (!isRefreshing())
        return;
    setState(State::Idle);
    leaveRefreshing();
    runEndRefreshingCallback();
}

void RefreshComponent::runRefreshingCallback()
{
    if (m_refreshing)
        m_refreshing();
}

void RefreshComponent::runEndRefreshingCallback()
{
    if (m_endRefreshing)
        m_endRefreshing();
}

void RefreshComponent::setAddedInset(qreal top, qreal bottom)
{
    ScrollView *scroll = scrollView();
    if (!scroll)
        return;
    EdgeInsets inset = scroll->contentInset();
    // Only the change against the last added share goes in, so insets set by others survive: a top
    // of 10 becomes 64 when 54 is added, and 10 again at 0.
    inset.top += top - m_addedTop;
    inset.bottom += bottom - m_addedBottom;
    m_addedTop = top;
    m_addedBottom = bottom;
    scroll->setContentInset(inset);
}

} // namespace ui
