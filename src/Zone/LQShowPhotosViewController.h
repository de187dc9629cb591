#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "ScrollViewDelegate.h"

#include <QStringList>

#include <array>

namespace ui
{
class ActivityIndicator;
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// The photos as an endless pager of three pages (previous, current, next):
// after each turn the pager moves back to its middle page and the three
// pages load again, so paging goes round from the last photo to the first.
// Each page zooms from 1 to 5; the actions are the browser's.
class LQShowPhotosViewController : public LQBaseViewController, private ui::ScrollViewDelegate
{
public:
    static constexpr qreal kMaximumZoom = 5;

    LQShowPhotosViewController();
    ~LQShowPhotosViewController() override;

    const QStringList &dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &keys) { m_dataArray = keys; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    bool isMyzone() const { return m_isMyzone; }
    void setIsMyzone(bool isMyzone) { m_isMyzone = isMyzone; }

    void updateViewFrame();
    void reloadImageData();
    void onBackButtonClickAction();
    void onMoreButtonClickAction();
    // The keys the three pages show: previous, current and next.
    QStringList shownKeys() const { return m_shownKeys; }

    ui::ScrollView *scrollView() const { return m_scrollView.get(); }
    ui::Label *pageLabel() const { return m_pageLabel.get(); }
    ui::ScrollView *middleScrollView() const { return m_pages[1].get(); }

    // The pager's own answer as the user pages.
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void initView();
    void photoDeleted(int index);
    ui::View *viewForZoomingInScrollView(ui::ScrollView &scrollView) override;

    QStringList m_dataArray;
    QStringList m_shownKeys;
    int m_currentPage = 0;
    bool m_isMyzone = false;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::array<std::shared_ptr<ui::ScrollView>, 3> m_pages;
    std::array<std::shared_ptr<ui::ImageView>, 3> m_imageViews;
    std::shared_ptr<ui::Label> m_pageLabel;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::Button> m_moreButton;
    std::shared_ptr<ui::ActivityIndicator> m_activityIndicatorView;
    platform::Guard m_guard;
};
