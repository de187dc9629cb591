/*
 * Runs the album picker from loading the album to handing over the chosen photos. Marks live in
 * the shared m_selection: taps on cells and the preview both change it, and setupSelected then
 * brings the bottom bar in line. Thumbnails arrive asynchronously and are kept in m_imageDict,
 * from where marking copies them into the selection. Both ways of sending, the bar and the
 * preview, end in sendImages, which fills in missing pictures, calls the finish handler and closes
 * the picker.
 */
#include "LQSelectImageViewController.h"

#include "CollectionViewFlowLayout.h"
#include "Font.h"
#include "LQButton.h"
#include "LQChatStyle.h"
#include "LQDialogView.h"
#include "LQFullImageViewController.h"
#include "LQSelectImageCollectionViewCell.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"
#include "Screen.h"

namespace
{
// Height taken off the screen for the bars above the content; the grid and the bottom bar share
// what is left.
constexpr qreal kBarsHeight = 64;
constexpr qreal kSpacing = 5;
constexpr qreal kButtonWidth = 50;
constexpr qreal kButtonHeight = 30;
constexpr int kButtonFontSize = 15;
constexpr qreal kDisabledAlpha = 0.5;
} // namespace

LQSelectImageViewController::LQSelectImageViewController() = default;

// The collection view is shared and may outlive this controller, so its pointers back to it are
// cleared here. It is null when the view was never loaded.
LQSelectImageViewController::~LQSelectImageViewController()
{
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void LQSelectImageViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    const QRectF screen = ui::Screen::main().bounds();
    // Four columns need five gaps: three between the cells and one at each edge. On a screen 375
    // wide a cell is (375 - 5 * 5) / 4 = 87.5 wide.
    const qreal side = (screen.width() - kSpacing * (kColumns + 1)) / kColumns;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(side, side));
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setSectionInset(ui::EdgeInsets { 0, kSpacing, 0, kSpacing });
    // The grid ends where the bottom bar begins: with a screen height of 667 both meet at 667 - 50
    // - 64 = 553.
    m_collectionView = std::make_shared<ui::CollectionView>(
        QRectF(0, 0, screen.width(), screen.height() - kBottomBarHeight - kBarsHeight), layout);
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->registerClass<LQSelectImageCollectionViewCell>(
        LQSelectImageCollectionViewCell::kReuseIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);

    m_bottomView = std::make_shared<ui::View>(QRectF(
        0, screen.height() - kBottomBarHeight - kBarsHeight, screen.width(), kBottomBarHeight));
    m_bottomView->setBackgroundColor(Qt::white);
    const qreal buttonY = (kBottomBarHeight - kButtonHeight) / 2;
    m_previewBtn
        = std::make_shared<LQButton>(QRectF(kSpacing, buttonY, kButtonWidth, kButtonHeight));
    m_previewBtn->setTitle(QStringLiteral("预览"));
    m_previewBtn->setTitleColor(Qt::black);
    m_previewBtn->titleLabel()->setFont(ui::Font::system(kButtonFontSize));
    m_previewBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickPreview(); });
    m_bottomView->addSubview(m_previewBtn);
    m_sendBtn = std::make_shared<LQButton>(
        QRectF(screen.width() - kButtonWidth - kSpacing, buttonY, kButtonWidth, kButtonHeight));
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setTitleColor(Qt::lightGray);
    m_sendBtn->titleLabel()->setFont(ui::Font::system(kButtonFontSize));
    m_sendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSend(); });
    m_bottomView->addSubview(m_sendBtn);
    // Comes last because a successful read reloads m_collectionView, which must exist by then.
    getAllPhotoFromLibrary();
}

void LQSelectImageViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    initUI();
}

void LQSelectImageViewController::initNav()
{
    setStatusBarHidden(false);
    if (auto *navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    enableNavigationBackWithPopFunction(BackDismiss, true);
    enableNavigationRightButtonWithTitle(QStringLiteral("取消"), [this](LQButton &) {
        if (auto *navigation = navigationController())
            navigation->dismissViewController(true);
    });
    setTitle(QStringLiteral("选择图片"));
}

// Runs at each appearance, so the bar follows the current selection; the superview checks keep the
// two views from being added again.
void LQSelectImageViewController::initUI()
{
    initNav();
    setupSelected(!m_selection->selectedImages.isEmpty());
    if (!m_collectionView->superview())
        view()->addSubview(m_collectionView);
    if (!m_bottomView->superview())
        view()->addSubview(m_bottomView);
}

// On failure the error is logged and the grid keeps the list it had.
void LQSelectImageViewController::getAllPhotoFromLibrary()
{
    QString error;
    const auto roll = platform::PhotoLibrary::shared().cameraRoll(&error);
    if (!roll) {
        LQLog(QStringLiteral("获取图片失败：%1").arg(error));
        return;
    }
    // The roll is reversed here, so item indexes in the grid refer to m_dataSource and not to the
    // library's own order.
    m_dataSource = QStringList(roll->rbegin(), roll->rend());
    m_collectionView->reloadData();
}

// Passing true enables the preview button and shows the count. Passing false means a mark was
// taken away: with others left only the number changes, as from 发送(3) to 发送(2), and with none left
// the bar goes back to its disabled look.
void LQSelectImageViewController::setupSelected(bool selected)
{
    const qsizetype count = m_selection->selectedImages.size();
    if (selected) {
        m_previewBtn->setAlpha(1);
        m_previewBtn->setUserInteractionEnabled(true);
        m_sendBtn->setTitleColor(LQChatStyle::kDarkText);
        m_sendBtn->setTitle(QStringLiteral("发送(%1)").arg(count));
        return;
    }
    if (count == 0) {
        m_previewBtn->setAlpha(kDisabledAlpha);
        m_previewBtn->setUserInteractionEnabled(false);
        m_sendBtn->setTitle(QStringLiteral("发送"));
        m_sendBtn->setTitleColor(Qt::lightGray);
    } else {
        m_sendBtn->setTitle(QStringLiteral("发送(%1)").arg(count));
    }
}

int LQSelectImageViewController::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_dataSource.size());
}

ui::CollectionViewCell::Ptr LQSelectImageViewController::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQSelectImageCollectionViewCell>(
        collection.dequeueReusableCell(LQSelectImageCollectionViewCell::kReuseIdentifier, path));
    // Reused cells keep their handler, so it is installed once per cell. It works out the photo
    // from the cell's position at the time of the tap and therefore captures no URL.
    if (!cell->hasDidSelectCellHandler()) {
        const auto alive = m_guard.token();
        cell->setDidSelectCellHandler([this, alive](LQSelectImageCollectionViewCell &tapped) {
            if (alive)
                onClickSelectOfCell(tapped);
        });
    }
    const QString url = m_dataSource.at(path.item());
    cell->setAssetURL(url);
    cell->setImageSelected(m_selection->contains(url));
    std::weak_ptr<ui::CollectionViewCell> weakCell = cell;
    // The answer may come after the cell has gone or shows another photo. The picture is stored in
    // either case, and the cell itself compares the URL before drawing it.
    platform::PhotoLibrary::shared().requestImage(url, platform::PhotoLibrary::ImageKind::Thumbnail,
        m_guard.token(), [this, weakCell, url](const QImage &image, const QString &) {
            if (image.isNull())
                return;
            m_imageDict.insert(url, image);
            if (auto shown
                = std::static_pointer_cast<LQSelectImageCollectionViewCell>(weakCell.lock()))
                shown->setThumbnail(url, image);
        });
    return cell;
}

// Toggles the mark of the photo under the tapped cell. A cell that has no position in the grid any
// more is ignored.
void LQSelectImageViewController::onClickSelectOfCell(LQSelectImageCollectionViewCell &cell)
{
    const auto path = m_collectionView->indexPathForCell(cell);
    if (!path || path->item() >= m_dataSource.size())
        return;
    const QString url = m_dataSource.at(path->item());
    // Unmarking comes before the limit check, so a photo can still be unmarked when 6 are marked.
    // URL and image are removed together.
    if (m_selection->contains(url)) {
        cell.setImageSelected(false);
        m_selection->selectedImages.removeAll(url);
        m_selection->imageDict.remove(url);
        setupSelected(false);
        return;
    }
    if (m_selection->selectedImages.size() >= LQPhotoSelection::kMaxSelectNumber) {
        LQDialogView::showDialog(QStringLiteral("最多选择6张图片"));
        return;
    }
    cell.setImageSelected(true);
    m_selection->selectedImages.append(url);
    // The thumbnail read for this URL; not read yet: read at send time.
    const QImage thumbnail = m_imageDict.value(url);
    if (!thumbnail.isNull())
        m_selection->imageDict.insert(url, thumbnail);
    setupSelected(true);
}

void LQSelectImageViewController::onClickSend()
{
    if (m_selection->selectedImages.isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("未选中图片"));
        return;
    }
    sendImages(*m_selection);
}

void LQSelectImageViewController::sendImages(const LQPhotoSelection &selection)
{
    // Works on a copy, so photos dropped as unreadable stay in the selection shared with the
    // preview.
    LQPhotoSelection sent = selection;
    sent.readMissingImages();
    // The finish handler or the dismissal may release the last outside reference to this
    // controller; this one keeps it alive until the end of the method.
    auto keepAlive = shared_from_this();
    if (m_didFinishSelectImage)
        m_didFinishSelectImage(sent.selectedImages, sent.imageDict);
    if (auto *navigation = navigationController())
        navigation->dismissViewController(false);
}

void LQSelectImageViewController::onClickPreview()
{
    if (m_selection->selectedImages.isEmpty())
        return;
    // The bar previews the marked photos from the first one, while a tap in the grid pages through
    // the whole album from the tapped photo.
    openPreview(m_selection->selectedImages, 0, true);
}

void LQSelectImageViewController::didSelectItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    collection.deselectItemAtIndexPath(path, false);
    openPreview(m_dataSource, path.item(), false);
}

// The preview edits the same m_selection object, so marks changed there need no copying back.
// Without a navigation controller a requested push falls back to presenting.
void LQSelectImageViewController::openPreview(const QStringList &pages, int index, bool push)
{
    auto preview
        = LQFullImageViewController::fullImageControllerWithDataSource(pages, m_selection, index);
    preview->setController(shared_from_this());
    preview->setMaxSelectNumber(LQPhotoSelection::kMaxSelectNumber);
    const auto alive = m_guard.token();
    preview->setDismissHandler([this, alive](const LQPhotoSelectionPtr &selection, bool isSend) {
        if (!alive)
            return;
        // Marks may have changed in the preview, so the cells read them again from the selection
        // before the bar is updated.
        m_collectionView->reloadData();
        setupSelected(!selection->selectedImages.isEmpty());
        if (isSend)
            sendImages(*selection);
    });
    if (push && navigationController())
        navigationController()->pushViewController(preview, true);
    else
        presentViewController(preview, true);
}
