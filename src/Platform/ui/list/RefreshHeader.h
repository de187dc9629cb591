#pragma once

#include "RefreshComponent.h"

namespace ui
{

// Sits above a scroll view's content. Pulled down past its own height it
// goes Pulling; let go there, it refreshes and keeps itself in sight (the
// content inset grows by its height) until endRefreshing.
class RefreshHeader : public RefreshComponent
{
public:
    static constexpr qreal kDefaultHeight = 54;
    static constexpr qint64 kSlideBackMs = 400;

    explicit RefreshHeader(Callback refreshing = {});

protected:
    void placeInScrollView() override;
    void enterRefreshing() override;
    void leaveRefreshing() override;
    void scrollViewContentOffsetDidChange(ScrollView &scrollView) override;
    void scrollViewPanStateDidChange(ScrollView &scrollView, bool dragging) override;

private:
    bool m_released = false;
};

} // namespace ui
