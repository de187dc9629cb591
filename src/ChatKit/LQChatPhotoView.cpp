/*
 * Offers recent camera-roll photos in a horizontal strip above a bar with album, camera and send
 * buttons, and passes the marked photos to the delegate. Taps on cells, the album picker and the
 * camera all write to the one m_selection, which the full-screen preview is given as well. Cells
 * take their marks from it when they are configured, and updateSendButton takes its count from it.
 * Each send goes through sendImagesURL, which fills in images not read yet. Callbacks that could
 * outlive the view hold a guard token and check it before they touch the view.
 */
#include "LQChatPhotoView.h"

#include "CollectionViewFlowLayout.h"
#include "Font.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQFullImageViewController.h"
#include "LQNotificationCenter.h"
#include "LQPhotoCollectionViewCell.h"
#include "LQSelectImageViewController.h"
#include "LQSingleChatImagePickerView.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"
#include "TextInput.h"

namespace
{
constexpr qreal kToolBarHeight = 44;
constexpr qreal kStripInset = 5;
constexpr qreal kItemWidth = 118;
constexpr qreal kToolButtonWidth = 64;
constexpr qreal kSendWidth = 70;
constexpr qreal kSendHeight = 30;
constexpr qreal kSendRadius = 3;
constexpr int kButtonFontSize = 15;
const QColor kSendInactive(0xF4, 0xF4, 0xF4);
const QColor kSendActive(0xF9, 0xC2, 0x0A);
const QColor kToolText(0x21, 0x22, 0x23);
} // namespace

LQChatPhotoView::LQChatPhotoView(const QRectF &frame)
    : ui::View(frame)
{
    buildViews();
    loadCameraRoll();
}

// The collection view is shared and may outlive this object, while its data source and delegate
// point straight at it; clearing both prevents calls into a destroyed view.
LQChatPhotoView::~LQChatPhotoView()
{
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setDelegate(nullptr);
}

// Everything is sized from the frame given at construction. A height of 216 gives a strip of 216 -
// 44 = 172 and items of 172 - 10 = 162 high, which makes a single row.
void LQChatPhotoView::buildViews()
{
    setBackgroundColor(Qt::white);
    const qreal width = frame().width();
    const qreal stripHeight = frame().height() - kToolBarHeight;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(kItemWidth, stripHeight - 2 * kStripInset));
    layout->setMinimumLineSpacing(kStripInset);
    layout->setMinimumInteritemSpacing(kStripInset);
    layout->setSectionInset(ui::EdgeInsets { kStripInset, kStripInset, kStripInset, kStripInset });
    m_collectionView
        = std::make_shared<ui::CollectionView>(QRectF(0, 0, width, stripHeight), layout);
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->setKeyboardDismissMode(ui::ScrollView::KeyboardDismissMode::None);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setAllowsSelection(false); // the cells take their own taps
    m_collectionView->registerClass<LQPhotoCollectionViewCell>(
        LQPhotoCollectionViewCell::kReuseIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    addSubview(m_collectionView);

    // Captures locals by reference, which is fine only because it is called within this method.
    // The action itself is moved into the button's handler and lives on with it.
    auto toolButton
        = [&](qreal x, const QString &title, const QString &image, std::function<void()> action) {
              auto button = std::make_shared<LQButton>(
                  QRectF(x, stripHeight, kToolButtonWidth, kToolBarHeight));
              button->setTitle(title);
              button->setTitleColor(kToolText);
              button->setImage(ui::Image::named(image));
              button->titleLabel()->setFont(ui::Font::system(kButtonFontSize));
              button->addTarget(ui::Control::TouchUpInside,
                  [action = std::move(action)](ui::Control &) { action(); });
              addSubview(button);
              return button;
          };
    m_btnAlbum = toolButton(kStripInset, QStringLiteral("相册"), QStringLiteral("chat_photo_album"),
        [this] { onClickOnAlbum(); });
    m_btnCamera = toolButton(kStripInset + kToolButtonWidth, QStringLiteral("拍照"),
        QStringLiteral("chat_photo_camera"), [this] { onClickOnCamera(); });

    // The right edge stays 10 points from the view's edge: at width 375 the button starts at 375 -
    // 70 - 10 = 295. It sits (44 - 30) / 2 = 7 points below the top of the bar.
    m_btnSend = std::make_shared<LQButton>(QRectF(width - kSendWidth - 2 * kStripInset,
        stripHeight + (kToolBarHeight - kSendHeight) / 2, kSendWidth, kSendHeight));
    m_btnSend->setCornerRadius(kSendRadius);
    m_btnSend->setClipsToBounds(true);
    m_btnSend->titleLabel()->setFont(ui::Font::system(kButtonFontSize));
    m_btnSend->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSend(); });
    addSubview(m_btnSend);
    updateSendButton();
}

void LQChatPhotoView::loadCameraRoll()
{
    QString error;
    const auto roll = platform::PhotoLibrary::shared().cameraRoll(&error);
    // No result means the read failed, and the strip keeps what it had. An empty roll is a valid
    // result and leads to an empty strip.
    if (!roll) {
        LQLog(QStringLiteral("获取图片失败：%1").arg(error));
        return;
    }
    const qsizetype shown = std::min<qsizetype>(roll->size(), kMaxPhotos);
    m_dataSource.clear();
    // Walks back from the end of the roll. With 5 photos and a cap of 3 it would take indexes 4, 3
    // and 2. When the whole roll is shown, i ends at -1, so the index has to stay signed.
    for (qsizetype i = roll->size() - 1; i >= roll->size() - shown; --i)
        m_dataSource << roll->at(i); // newest first
    m_collectionView->reloadData();
}

// Copies into the existing shared object instead of replacing the pointer, so a preview holding
// the same pointer sees the new marks too. The reload is needed because visible cells don't watch
// the selection.
void LQChatPhotoView::setSelection(const LQPhotoSelection &selection)
{
    *m_selection = selection;
    m_collectionView->reloadData();
    updateSendButton();
}

// Has to be called after a change to the selection, since nothing else refreshes the title. At
// zero only the look changes; the button still takes taps, and onClickSend turns them away.
void LQChatPhotoView::updateSendButton()
{
    const qsizetype count = m_selection->selectedImages.size();
    if (count == 0) {
        m_btnSend->setTitle(QStringLiteral("发送"));
        m_btnSend->setTitleColor(Qt::lightGray);
        m_btnSend->setBackgroundColor(kSendInactive);
        return;
    }
    m_btnSend->setTitle(QStringLiteral("发送(%1)").arg(count));
    m_btnSend->setTitleColor(Qt::white);
    m_btnSend->setBackgroundColor(kSendActive);
}

int LQChatPhotoView::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_dataSource.size());
}

ui::CollectionViewCell::Ptr LQChatPhotoView::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQPhotoCollectionViewCell>(
        collection.dequeueReusableCell(LQPhotoCollectionViewCell::kReuseIdentifier, path));
    // The cell stores these handlers and may be kept alive elsewhere after this view has gone, so
    // each one checks the token before using this.
    const auto alive = m_guard.token();
    cell->setDidClickSelectBtn([this, alive](LQPhotoCollectionViewCell &tapped) {
        if (alive)
            selectImageCell(tapped);
    });
    cell->setDidClickImage([this, alive](LQPhotoCollectionViewCell &tapped) {
        if (alive)
            clickFullImageCell(tapped);
    });
    const QString url = m_dataSource.at(path.item());
    // A reused cell is cleared for its new photo; a late thumbnail for the
    // photo it showed before finds another URL and is dropped.
    cell->setAssetURL(url);
    // The mark comes from the selection, not from the cell, so a photo scrolled out of sight and
    // back is still marked.
    cell->setIsImageSelected(m_selection->contains(url));
    // A weak pointer, so that a pending thumbnail request doesn't keep the cell alive through its
    // callback.
    std::weak_ptr<ui::CollectionViewCell> weakCell = cell;
    platform::PhotoLibrary::shared().requestImage(url, platform::PhotoLibrary::ImageKind::Thumbnail,
        cell, [weakCell, url](const QImage &image, const QString &error) {
            if (image.isNull()) {
                LQLog(QStringLiteral("从相册取图片发生错误：%1").arg(error));
                return;
            }
            if (auto shown = std::static_pointer_cast<LQPhotoCollectionViewCell>(weakCell.lock()))
                shown->setThumbnail(url, image);
        });
    return cell;
}

// Toggles one photo. The URL is looked up from the cell's present position, because a reused cell
// stands for different photos over time. A cell no longer in the strip, or one past the end of the
// list, is ignored.
void LQChatPhotoView::selectImageCell(LQPhotoCollectionViewCell &cell)
{
    const auto path = m_collectionView->indexPathForCell(cell);
    if (!path || path->item() >= m_dataSource.size())
        return;
    const QString url = m_dataSource.at(path->item());
    // Unmarking comes before the limit check, so a full selection can still be reduced. The URL
    // leaves both the list and the image table, which keeps the two in step.
    if (m_selection->contains(url)) {
        cell.setupUnseleted();
        m_selection->selectedImages.removeAll(url);
        m_selection->imageDict.remove(url);
        updateSendButton();
        return;
    }
    // At or above, not just equal: a camera photo is added without this check, so 6 marked photos
    // can become 7.
    if (m_selection->selectedImages.size() >= LQPhotoSelection::kMaxSelectNumber) {
        LQDialogView::showDialog(
            QStringLiteral("最多选择%1张照片").arg(LQPhotoSelection::kMaxSelectNumber));
        return;
    }
    cell.setupSelected();
    m_selection->selectedImages.append(url);
    // The image read for this URL, never whatever the cell shows; not read
    // yet: it is read at send time.
    if (const auto thumbnail = platform::PhotoLibrary::shared().cachedThumbnail(url))
        m_selection->imageDict.insert(url, *thumbnail);
    updateSendButton();
}

void LQChatPhotoView::onClickSend()
{
    if (m_selection->selectedImages.isEmpty())
        return;
    sendImagesURL(*m_selection);
}

// Works on a copy, so images read here don't pile up in m_selection, and a delegate that calls
// setSelection while handling the send doesn't change the lists it was given. The marks themselves
// are left as they are.
void LQChatPhotoView::sendImagesURL(const LQPhotoSelection &selection)
{
    LQPhotoSelection sent = selection;
    sent.readMissingImages();
    if (m_delegate)
        m_delegate->photoView(*this, nullptr, sent.selectedImages, sent.imageDict);
}

// Does nothing while the view has no controller to present from. The delegate is told as soon as
// the picker is presented, not when it finishes.
void LQChatPhotoView::onClickOnAlbum()
{
    auto screen = controller();
    if (!screen)
        return;
    auto picker = std::make_shared<LQSelectImageViewController>();
    picker->setController(screen);
    const auto alive = m_guard.token();
    picker->setDidFinishSelectImage(
        [this, alive](const QStringList &urls, const QHash<QString, QImage> &images) {
            if (!alive)
                return;
            // The picker's result replaces the earlier marks instead of adding to them, and is
            // sent at once without a press on the send button.
            m_selection->selectedImages = urls;
            m_selection->imageDict = images;
            m_collectionView->reloadData();
            updateSendButton();
            sendImagesURL(*m_selection);
        });
    screen->presentViewController(std::make_shared<ui::NavigationController>(picker), true);
    if (m_delegate)
        m_delegate->photoViewPushForward(*this);
}

// Unlike the album, the camera adds to the marks, so the new photo is sent together with those
// already marked.
void LQChatPhotoView::onClickOnCamera()
{
    auto screen = controller();
    if (!screen)
        return;
    const auto alive = m_guard.token();
    LQSingleChatImagePickerView::showCamera(
        screen, [this, alive](bool success, const QString &assetURL, const QImage &image) {
            // A failed shot or one without an asset URL leaves the selection as it was and sends
            // nothing.
            if (!alive || !success || assetURL.isEmpty())
                return;
            // The camera's photo joins the marked ones, past the limit of 6.
            m_selection->selectedImages.append(assetURL);
            m_selection->imageDict.insert(assetURL, image);
            sendImagesURL(*m_selection);
        });
    if (m_delegate)
        m_delegate->photoViewPushForward(*this);
}

void LQChatPhotoView::clickFullImageCell(LQPhotoCollectionViewCell &cell)
{
    auto screen = controller();
    const auto path = m_collectionView->indexPathForCell(cell);
    if (!screen || !path)
        return;
    // The preview gets the selection pointer itself, not a copy, and opens at the tapped photo.
    auto preview = LQFullImageViewController::fullImageControllerWithDataSource(
        m_dataSource, m_selection, path->item());
    preview->setController(screen);
    preview->setMaxSelectNumber(LQPhotoSelection::kMaxSelectNumber);
    const auto alive = m_guard.token();
    // Sending needs this view and its delegate, so it is skipped once the view has gone. Closing
    // without sending uses only the selection passed in, so its notification is posted either way.
    preview->setDismissHandler([this, alive](const LQPhotoSelectionPtr &selection, bool isSend) {
        if (isSend) {
            if (alive)
                sendImagesURL(*selection);
            return;
        }
        LQNotificationCenter::sendNotificationWithName(
            LQPhotoSelection::kDismissNotification, selection->notificationObject());
    });
    // Ends text editing first, so the keyboard is dismissed before the preview comes up.
    ui::TextInput::endEditing(*screen->view(), true);
    screen->presentViewController(preview, true);
}
