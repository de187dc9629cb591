#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "Guard.h"
#include "LQBaseViewController.h"

#include <QStringList>

namespace ui
{
class Button;
class CollectionView;
class Label;
} // namespace ui
class LQImageBrowserCollectionViewCell;

// The photos of a space, one screen-sized page each, over a black page with
// the status bar hidden. The more button saves the photo on show and, in
// the own space, deletes it; the browser keeps its own list.
class LQImageBrowserViewController : public LQBaseViewController,
                                     private ui::CollectionViewDataSource,
                                     private ui::CollectionViewDelegate
{
public:
    LQImageBrowserViewController();
    ~LQImageBrowserViewController() override;

    const QStringList &dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &keys) { m_dataArray = keys; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    bool isMyzone() const { return m_isMyzone; }
    void setIsMyzone(bool isMyzone) { m_isMyzone = isMyzone; }

    void backBtnClick();
    void moreBtnClick();
    // After a delete of the photo on show.
    void photoDeleted();

    ui::CollectionView *collectionView() const { return m_collectionView.get(); }
    ui::Label *pageLabel() const { return m_pageLabel.get(); }
    ui::Button *moreButton() const { return m_moreButton.get(); }
    LQImageBrowserCollectionViewCell *pageAt(int page) const;

    // The pager's own answers, as it gives them while the user pages.
    void scrollViewWillBeginDragging(ui::ScrollView &scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView &scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void scrollToCurrentPage();
    void updatePageLabel();
    int numberOfItemsInSection(ui::CollectionView &, int) override
    {
        return int(m_dataArray.size());
    }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;

    QStringList m_dataArray;
    int m_currentPage = 0;
    bool m_isMyzone = false;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::Label> m_pageLabel;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::Button> m_moreButton;
    std::weak_ptr<ui::View> m_lastDrggCell;
    platform::Guard m_guard;
};
