#pragma once

#include "Button.h"
#include "CollectionView.h"
#include "Guard.h"
#include "LQPhotoSelection.h"
#include "View.h"
#include "ViewController.h"

#include <memory>

class LQChatPhotoView;
class LQPhotoCollectionViewCell;

class LQChatPhotoViewDelegate
{
public:
    virtual ~LQChatPhotoViewDelegate() = default;
    // A send from the strip, the album picker, the camera or the preview: the
    // URLs in order and the image to send under each. button is always null.
    virtual void photoView(LQChatPhotoView &, ui::Button *button, const QStringList &selectedImages,
        const QHash<QString, QImage> &imageDict)
    {
        Q_UNUSED(button);
        Q_UNUSED(selectedImages);
        Q_UNUSED(imageDict);
    }
    // The panel has just presented the album picker or the camera.
    virtual void photoViewPushForward(LQChatPhotoView &) { }
};

// The photo panel in the keyboard's place: the newest photos of the album
// (at most 30, newest first), up to 6 of them marked in order, and the
// album, camera and send buttons. A tap on a photo opens the full-screen
// preview over the strip; closed without sending, the preview posts
// "dismissFromFullImage" with the selection so that the input can rebuild
// the panel with it (setSelection).
class LQChatPhotoView : public ui::View,
                        private ui::CollectionViewDataSource,
                        private ui::CollectionViewDelegate
{
public:
    static constexpr int kMaxPhotos = 30;
    static constexpr qreal kHeight = 216;

    explicit LQChatPhotoView(const QRectF &frame);
    ~LQChatPhotoView() override;

    void setDelegate(LQChatPhotoViewDelegate *delegate) { m_delegate = delegate; }
    // The screen that presents the album picker, the camera and the preview.
    void setController(const std::shared_ptr<ui::ViewController> &controller)
    {
        m_controller = controller;
    }
    // Starts with a carried selection (after a preview closed without sending).
    void setSelection(const LQPhotoSelection &selection);
    const LQPhotoSelection &selection() const { return *m_selection; }
    const QStringList &dataSource() const { return m_dataSource; }

    ui::CollectionView &collectionView() const { return *m_collectionView; }
    ui::Button &btnAlbum() const { return *m_btnAlbum; }
    ui::Button &btnCamera() const { return *m_btnCamera; }
    ui::Button &btnSend() const { return *m_btnSend; }

    void onClickOnAlbum();
    void onClickOnCamera();
    void onClickSend();
    void sendImagesURL(const LQPhotoSelection &selection);
    void selectImageCell(LQPhotoCollectionViewCell &cell);
    void clickFullImageCell(LQPhotoCollectionViewCell &cell);

private:
    void buildViews();
    void loadCameraRoll();
    void updateSendButton();
    std::shared_ptr<ui::ViewController> controller() const { return m_controller.lock(); }
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override;

    QStringList m_dataSource;
    LQPhotoSelectionPtr m_selection = std::make_shared<LQPhotoSelection>();
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ui::Button> m_btnAlbum;
    std::shared_ptr<ui::Button> m_btnCamera;
    std::shared_ptr<ui::Button> m_btnSend;
    std::weak_ptr<ui::ViewController> m_controller;
    LQChatPhotoViewDelegate *m_delegate = nullptr;
    platform::Guard m_guard;
};
