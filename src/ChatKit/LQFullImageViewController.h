#pragma once

#include "Button.h"
#include "CollectionView.h"
#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQPhotoSelection.h"

#include <functional>

class LQFullImageCollectionViewCell;

// The full-screen preview: one album photo a page, paging sideways, with a
// select mark and, after a tap, a top bar (back) and a bottom bar (send).
// It edits its creator's selection in place; its handler runs once it has
// closed, with the send flag. A page shows the stored image, else the
// thumbnail and then the full-screen image (the full-resolution one for a
// photo whose sides differ by more than 3 to 1).
class LQFullImageViewController : public LQBaseViewController,
                                  private ui::CollectionViewDataSource,
                                  private ui::CollectionViewDelegate
{
public:
    using DismissHandler = std::function<void(const LQPhotoSelectionPtr &selection, bool isSend)>;
    static constexpr qint64 kBarAnimationMs = 350;
    static constexpr qreal kLongSideRatio = 3;

    static std::shared_ptr<LQFullImageViewController> fullImageControllerWithDataSource(
        const QStringList &dataSource, LQPhotoSelectionPtr selection, int currentIndex);
    LQFullImageViewController(
        const QStringList &dataSource, LQPhotoSelectionPtr selection, int currentIndex);
    ~LQFullImageViewController() override;

    void setController(const std::shared_ptr<ui::ViewController> &controller)
    {
        m_controller = controller;
    }
    void setMaxSelectNumber(int number) { m_maxSelectNumber = number; }
    void setDismissHandler(DismissHandler handler) { m_dismissHandler = std::move(handler); }

    const QStringList &dataSource() const { return m_dataSource; }
    const LQPhotoSelection &selection() const { return *m_selection; }
    ui::Button &selectBtn() const { return *m_selectBtn; }
    ui::Button &sendBtn() const { return *m_sendBtn; }
    ui::Button &previewBtn() const { return *m_previewBtn; }
    ui::Button &backBtn() const { return *m_backBtn; }
    ui::View &topBarView() const { return *m_topBarView; }
    ui::View &bottomBarView() const { return *m_bottomBarView; }
    ui::CollectionView &collectionView() const { return *m_collectionView; }
    bool isbarViewDisplay() const { return m_isbarViewDisplay; }
    // The page under the screen's centre.
    int currentPage() const;
    // The picture the page of index shows now (null when off screen or not yet read).
    ui::Image shownImage(int index) const;

    void onClickSend();
    void onClickSelect();
    void onClickBack();
    void onTapOnCollectionView();
    void showBarView();
    void hideBarView();
    void dismissSelfIsSend(bool isSend);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initUI();
    void setupSelectBtn();
    void markSelectButton(int page);
    void updateSendTitle();
    void showPage(LQFullImageCollectionViewCell &cell, const QString &assetURL);
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override;
    void scrollViewDidScroll(ui::ScrollView &) override;
    void scrollViewDidEndDecelerating(ui::ScrollView &) override;

    QStringList m_dataSource;
    LQPhotoSelectionPtr m_selection;
    int m_currentIndex = 0;
    int m_maxSelectNumber = LQPhotoSelection::kMaxSelectNumber;
    std::weak_ptr<ui::ViewController> m_controller;
    DismissHandler m_dismissHandler;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::View> m_topBarView;
    std::shared_ptr<ui::View> m_bottomBarView;
    std::shared_ptr<ui::Button> m_backBtn;
    std::shared_ptr<ui::Button> m_selectBtn;
    std::shared_ptr<ui::Button> m_sendBtn;
    std::shared_ptr<ui::Button> m_previewBtn;
    bool m_isbarViewDisplay = false;
    bool m_closing = false;
    platform::Guard m_guard;
};
