/*
 * Declares the screen on which photos are picked from the album. It is its own data source and
 * delegate for the grid and holds the selection that it shares with the preview. The views are
 * created in viewDidLoad, so the accessors returning them, and the methods that update them, need
 * a loaded view. The finish handler is to be set before the user can send.
 */
#pragma once

#include "Button.h"
#include "CollectionView.h"
#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQPhotoSelection.h"

#include <functional>

class LQSelectImageCollectionViewCell;

// The album picker: every photo of the album, newest first, four to a row;
// up to 6 marked in order; the bottom bar previews the marked photos or
// sends them to the finish callback. Shown in its own navigation controller.
class LQSelectImageViewController : public LQBaseViewController,
                                    private ui::CollectionViewDataSource,
                                    private ui::CollectionViewDelegate
{
public:
    using FinishHandler = std::function<void(
        const QStringList &selectedImages, const QHash<QString, QImage> &imageDict)>;
    // Used for the cell width too: the side is computed from this number and the gaps around the
    // columns.
    static constexpr int kColumns = 4;
    static constexpr qreal kBottomBarHeight = 50;

    LQSelectImageViewController();
    ~LQSelectImageViewController() override;

    void setController(const std::shared_ptr<ui::ViewController> &controller)
    {
        m_controller = controller;
    }
    void setDidFinishSelectImage(FinishHandler handler)
    {
        m_didFinishSelectImage = std::move(handler);
    }

    const QStringList &dataSource() const { return m_dataSource; }
    const LQPhotoSelection &selection() const { return *m_selection; }
    ui::CollectionView &collectionView() const { return *m_collectionView; }
    ui::View &bottomView() const { return *m_bottomView; }
    ui::Button &previewBtn() const { return *m_previewBtn; }
    ui::Button &sendBtn() const { return *m_sendBtn; }

    void getAllPhotoFromLibrary();
    // The flag tells whether to show the active bar; the count itself is read from m_selection.
    void setupSelected(bool selected);
    void onClickSelectOfCell(LQSelectImageCollectionViewCell &cell);
    void onClickSend();
    void onClickPreview();
    // Takes the selection as an argument because the preview's dismiss handler passes one as well.
    void sendImages(const LQPhotoSelection &selection);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initNav();
    void initUI();
    void openPreview(const QStringList &pages, int index, bool push);
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &) override;

    // Album URLs in grid order; the item number of a cell is the index here.
    QStringList m_dataSource;
    // Shared with the preview, which edits it in place, so it must never be null.
    LQPhotoSelectionPtr m_selection = std::make_shared<LQPhotoSelection>();
    QHash<QString, QImage> m_imageDict; // every grid thumbnail read so far
    FinishHandler m_didFinishSelectImage;
    // Weak, so this screen does not keep the other controller alive.
    std::weak_ptr<ui::ViewController> m_controller;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::View> m_bottomView;
    std::shared_ptr<ui::Button> m_previewBtn;
    std::shared_ptr<ui::Button> m_sendBtn;
    // Its tokens go to thumbnail requests, cell handlers and the preview. As the last member it is
    // destroyed first, before the views and containers those callbacks use.
    platform::Guard m_guard;
};
