#pragma once

#include "RefreshComponent.h"

namespace ui
{

// Sits below a scroll view's content (or below its visible area when the
// content is short). Pulled up past its height and let go, it loads more and
// stays in sight until endRefreshing. When automatic, it is always in sight
// under the content and starts as soon as it comes fully into view.
// A wheel pushed on at the end loads more as a pull does, however short the
// content. NoMoreData stops all of these until resetNoMoreData.
class RefreshFooter : public RefreshComponent
{
public:
    static constexpr qreal kDefaultHeight = 44;

    explicit RefreshFooter(Callback refreshing = {});

    bool automaticallyRefresh() const { return m_automatic; }
    void setAutomaticallyRefresh(bool on);
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    void placeInScrollView() override;
    void enterRefreshing() override;
    void leaveRefreshing() override;
    void scrollViewContentOffsetDidChange(ScrollView &scrollView) override;
    void scrollViewContentSizeDidChange(ScrollView &scrollView) override;
    void scrollViewPanStateDidChange(ScrollView &scrollView, bool dragging) override;
    bool scrollViewWheelPastEnd(ScrollView &scrollView) override;

private:
    // The offset at which the footer starts to come into view.
    qreal happenOffset(const ScrollView &scrollView) const;
    qreal visibleHeight(const ScrollView &scrollView) const;
    void updateInset();

    bool m_automatic = false;
};

} // namespace ui
