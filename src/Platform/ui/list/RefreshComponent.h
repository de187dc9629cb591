#pragma once

#include "ScrollViewDelegate.h"
#include "View.h"

#include <functional>

namespace ui
{

class ScrollView;

// The base of the pull-to-refresh header and the load-more footer: added as
// a subview of a scroll view, it watches the offset, the content size and
// the finger, works out how far the list was pulled and moves through its
// states; entering Refreshing runs the refreshing callback once.
class RefreshComponent : public View, public ScrollViewObserver
{
public:
    enum class State { Idle, Pulling, Refreshing, WillRefresh, NoMoreData };
    using Callback = std::function<void()>;

    explicit RefreshComponent(Callback refreshing = {});
    ~RefreshComponent() override;

    void setRefreshingCallback(Callback callback) { m_refreshing = std::move(callback); }
    // Runs after refreshing ended and the list is back in place.
    void setEndRefreshingCallback(Callback callback) { m_endRefreshing = std::move(callback); }

    State state() const { return m_state; }
    // Changing to the state it already has does nothing.
    void setState(State state);
    bool isRefreshing() const
    {
        return m_state == State::Refreshing || m_state == State::WillRefresh;
    }
    qreal pullingPercent() const { return m_pullingPercent; }
    void setPullingPercent(qreal percent);

    virtual void beginRefreshing();
    virtual void endRefreshing();

    // The scroll view it is attached to (none once that is gone).
    ScrollView *scrollView() const;
    void layoutSubviews() override;

protected:
    // Hooks for the looks built on top.
    virtual void prepare() { }
    virtual void placeSubviews() { }
    virtual void stateDidChange(State oldState, State newState) { }
    virtual void pullingPercentDidChange(qreal percent) { }
    // The component's own mechanics.
    virtual void placeInScrollView() = 0;
    virtual void enterRefreshing() = 0;
    virtual void leaveRefreshing() = 0;

    void runRefreshingCallback();
    void runEndRefreshingCallback();
    // The inset this component adds to its scroll view's own.
    void setAddedInset(qreal top, qreal bottom);
    qreal addedInsetTop() const { return m_addedTop; }
    qreal addedInsetBottom() const { return m_addedBottom; }

    void didMoveToSuperview() override;
    void willMoveToSuperview(View *newSuperview) override;

private:
    void ensurePrepared();

    Callback m_refreshing;
    Callback m_endRefreshing;
    State m_state = State::Idle;
    qreal m_pullingPercent = 0;
    ScrollView *m_scrollView = nullptr;
    qreal m_addedTop = 0;
    qreal m_addedBottom = 0;
    bool m_prepared = false;
};

} // namespace ui
