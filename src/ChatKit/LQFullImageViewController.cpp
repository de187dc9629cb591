/*
 * Pages through album photos and lets the user mark, unmark and send them. The collection view
 * asks for a cell, showPage fills it from the selection's stored images or from the photo library,
 * and each image read is stored there for later visits. The scroll offset decides which page the
 * select mark describes and a click on it changes. Closing, by back or send, goes through
 * dismissSelfIsSend, which hands the shared selection to the handler. Library and animation
 * callbacks may arrive late, so they test a guard token before they touch the controller's state.
 */
#include "LQFullImageViewController.h"

#include "BarButtonItem.h"
#include "CollectionViewFlowLayout.h"
#include "LQButton.h"
#include "LQChatStyle.h"
#include "LQDialogView.h"
#include "LQFullImageCollectionViewCell.h"
#include "Log.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kTopBarHeight = 64;
constexpr qreal kBottomBarHeight = 50;
constexpr qreal kPreviewMarkSide = 26;
constexpr qreal kMarkRight = 5;
constexpr qreal kMarkTop = 25;
constexpr qreal kPreviewMarkBorder = 2;
constexpr qreal kPreviewButtonWidth = 70;
constexpr qreal kPreviewButtonHeight = 30;
const QColor kBarColor(0, 0, 0, 178);
const QColor kMarkBorderColor(230, 230, 230, 230);
const QString kPreviewSelectedImage = QStringLiteral("icon_send_target_select");

bool isLong(const QSize &size)
{
    using C = LQFullImageViewController;
    // The cast keeps the fraction that integer division would drop: 3001 x 1000 gives 3.001 and is
    // long, 3000 x 1000 gives exactly 3 and is not. Empty or invalid sizes are never long, which
    // also avoids dividing by zero.
    return size.width() > 0 && size.height() > 0
        && (qreal(size.height()) / size.width() > C::kLongSideRatio
            || qreal(size.width()) / size.height() > C::kLongSideRatio);
}
} // namespace

std::shared_ptr<LQFullImageViewController>
LQFullImageViewController::fullImageControllerWithDataSource(
    const QStringList &dataSource, LQPhotoSelectionPtr selection, int currentIndex)
{
    return std::make_shared<LQFullImageViewController>(
        dataSource, std::move(selection), currentIndex);
}

// A null selection is replaced by a new empty one, so the other methods use m_selection without a
// null check.
LQFullImageViewController::LQFullImageViewController(
    const QStringList &dataSource, LQPhotoSelectionPtr selection, int currentIndex)
    : m_dataSource(dataSource)
    , m_selection(selection ? std::move(selection) : std::make_shared<LQPhotoSelection>())
    , m_currentIndex(currentIndex)
{
    setStatusBarHidden(true);
}

LQFullImageViewController::~LQFullImageViewController()
{
    // The collection view holds this object as data source and delegate, and may be kept alive by
    // another owner, so both links are cut here. It is null if the view was never loaded.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void LQFullImageViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // The order matters: initUI puts the back button made by initNav into the top bar, and
    // setupSelectBtn styles the button made by initUI.
    initNav();
    initUI();
    setupSelectBtn();
    const qreal width = ui::Screen::main().bounds().width();
    // The pages are laid out before the offset is set. On a 400 wide screen index 3 opens at x =
    // 1200.
    m_collectionView->layoutSubviews();
    m_collectionView->setContentOffset(QPointF(m_currentIndex * width, 0));
    markSelectButton(m_currentIndex);
    if (!m_selection->selectedImages.isEmpty())
        updateSendTitle();
}

void LQFullImageViewController::initNav()
{
    setNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::black);
    // Centres the arrow in the part of the bar below its top 20 points: a side of 24 would give y
    // = 20 + (64 - 20 - 24) / 2 = 30.
    m_backBtn = std::make_shared<LQButton>(
        QRectF(10, 20 + (kTopBarHeight - 20 - kBackArrowSide) / 2, kBackArrowSide, kBackArrowSide));
    m_backBtn->setImage(ui::Image::named(kBackArrowImage));
    m_backBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickBack(); });
}

void LQFullImageViewController::initUI()
{
    const QRectF screen = ui::Screen::main().bounds();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // With no spacing and items as large as the screen, one page is exactly one screen width; the
    // opening offset and currentPage both rely on that.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setItemSize(screen.size());
    m_collectionView = std::make_shared<ui::CollectionView>(screen, layout);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->registerClass<LQFullImageCollectionViewCell>(
        LQFullImageCollectionViewCell::kReuseIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onTapOnCollectionView(); }));
    // Index 0 keeps the pages beneath the bars and the select mark.
    view()->insertSubview(m_collectionView, 0);

    // The bars start off screen; the first tap brings them in.
    m_topBarView
        = std::make_shared<ui::View>(QRectF(0, -kTopBarHeight, screen.width(), kTopBarHeight));
    m_topBarView->setBackgroundColor(kBarColor);
    m_topBarView->addSubview(m_backBtn);
    view()->addSubview(m_topBarView);

    m_bottomBarView
        = std::make_shared<ui::View>(QRectF(0, screen.height(), screen.width(), kBottomBarHeight));
    m_bottomBarView->setBackgroundColor(kBarColor);
    const qreal buttonY = (kBottomBarHeight - kPreviewButtonHeight) / 2;
    m_previewBtn
        = std::make_shared<LQButton>(QRectF(5, buttonY, kPreviewButtonWidth, kPreviewButtonHeight));
    m_previewBtn->setTitle(QStringLiteral("预览"));
    m_previewBtn->setTitleColor(Qt::lightGray);
    m_bottomBarView->addSubview(m_previewBtn);
    m_sendBtn = std::make_shared<LQButton>(QRectF(screen.width() - kPreviewButtonWidth - 5, buttonY,
        kPreviewButtonWidth, kPreviewButtonHeight));
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSend(); });
    m_bottomBarView->addSubview(m_sendBtn);
    view()->addSubview(m_bottomBarView);

    // Placed later by viewDidLayoutSubviews. It is a child of the main view, not of the top bar,
    // so it stays in place while the bars slide away.
    m_selectBtn = std::make_shared<LQButton>(QRectF(0, 0, kPreviewMarkSide, kPreviewMarkSide));
    m_selectBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSelect(); });
    view()->addSubview(m_selectBtn);
}

void LQFullImageViewController::setupSelectBtn()
{
    m_selectBtn->setCornerRadius(kPreviewMarkSide / 2);
    m_selectBtn->setClipsToBounds(true);
    m_selectBtn->setBorderWidth(kPreviewMarkBorder);
    m_selectBtn->setBorderColor(kMarkBorderColor);
}

void LQFullImageViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (auto *navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

void LQFullImageViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    // Gives the bar back to the screen that follows, undoing viewWillAppear. There is no
    // navigation controller when the preview was presented on its own.
    if (auto *navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void LQFullImageViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const qreal width = ui::Screen::main().bounds().width();
    m_selectBtn->setFrame(QRectF(
        width - kMarkRight - kPreviewMarkSide, kMarkTop, kPreviewMarkSide, kPreviewMarkSide));
}

int LQFullImageViewController::currentPage() const
{
    const qreal width = m_collectionView->frame().width();
    if (width <= 0 || m_dataSource.isEmpty())
        return 0;
    // Half a width is added so that the page covering the centre wins: at width 400 an offset of
    // 190 gives 390 / 400 = 0, and 200 gives 1. The clamp keeps an overscroll at either end within
    // the data source.
    const int page = int((m_collectionView->contentOffset().x() + width / 2) / width);
    return std::clamp(page, 0, int(m_dataSource.size()) - 1);
}

ui::Image LQFullImageViewController::shownImage(int index) const
{
    auto cell = std::dynamic_pointer_cast<LQFullImageCollectionViewCell>(
        m_collectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
    return cell ? cell->fullImageView().image() : ui::Image();
}

// A page out of range clears the mark instead of reading past the list, so callers may pass an
// unclamped index.
void LQFullImageViewController::markSelectButton(int page)
{
    const bool marked
        = page >= 0 && page < m_dataSource.size() && m_selection->contains(m_dataSource.at(page));
    m_selectBtn->setBackgroundImage(marked ? ui::Image::named(kPreviewSelectedImage) : ui::Image());
}

// An empty selection also greys the preview title again. With photos chosen only the count changes
// here; the darker title colours are set by onClickSelect.
void LQFullImageViewController::updateSendTitle()
{
    const qsizetype count = m_selection->selectedImages.size();
    if (count == 0) {
        m_sendBtn->setTitle(QStringLiteral("发送"));
        m_previewBtn->setTitleColor(Qt::lightGray);
        return;
    }
    m_sendBtn->setTitle(QStringLiteral("发送(%1)").arg(count));
}

int LQFullImageViewController::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_dataSource.size());
}

ui::CollectionViewCell::Ptr LQFullImageViewController::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQFullImageCollectionViewCell>(
        collection.dequeueReusableCell(LQFullImageCollectionViewCell::kReuseIdentifier, path));
    const QString url = m_dataSource.at(path.item());
    // During a drag scrollViewDidScroll updates the mark. The mark is taken from currentPage, not
    // from path, because a cell may be requested for a neighbouring page.
    if (!collection.isDragging())
        markSelectButton(currentPage());
    showPage(*cell, url);
    return cell;
}

// Fills a page in steps: a stored image is shown at once, otherwise the thumbnail is read first
// and a larger image after it. Each result goes through land, which stores it and shows it if the
// cell still belongs to that photo.
void LQFullImageViewController::showPage(
    LQFullImageCollectionViewCell &cell, const QString &assetURL)
{
    // Comes first, since it blanks a reused cell's old picture and sets the URL that land compares
    // with.
    cell.setAssetURL(assetURL);
    // Held weakly so that a pending read doesn't keep the cell alive.
    std::weak_ptr<ui::CollectionViewCell> weakCell
        = std::static_pointer_cast<ui::CollectionViewCell>(cell.shared_from_this());
    const auto alive = m_guard.token();
    auto &library = platform::PhotoLibrary::shared();
    // Lands the picture read for assetURL, if the page still shows that photo.
    auto land = [this, weakCell, alive, assetURL](const QImage &image, const QString &error) {
        auto page = std::static_pointer_cast<LQFullImageCollectionViewCell>(weakCell.lock());
        if (!alive || !page)
            return;
        // A failed read changes nothing, so a thumbnail already shown stays when the larger read
        // fails.
        if (image.isNull()) {
            LQLog(QStringLiteral("获取图片失败：%1").arg(error));
            return;
        }
        // Stored even if the cell has moved on to another photo. imageDict therefore also holds
        // photos that were merely looked at; the choice itself is in selectedImages.
        m_selection->imageDict.insert(assetURL, image);
        if (page->assetURL() == assetURL)
            page->setupFullImage(ui::Image(image));
    };
    // The photo's own shape decides (a thumbnail's rounding could tip an
    // exactly 3:1 photo over).
    const QSize pixels = library.pixelSize(assetURL).value_or(QSize());
    const QImage stored = m_selection->imageDict.value(assetURL);
    if (!stored.isNull()) {
        cell.setupFullImage(ui::Image(stored));
        // A long photo may have been stored as a thumbnail or in another reduced size. Once the
        // stored size equals the photo's own, no further read is made. An unknown size counts as
        // not long, and the stored image is kept.
        if (isLong(pixels) && stored.size() != pixels)
            library.requestImage(
                assetURL, platform::PhotoLibrary::ImageKind::FullResolution, m_guard.token(), land);
        return;
    }
    library.requestImage(assetURL, platform::PhotoLibrary::ImageKind::Thumbnail, m_guard.token(),
        [this, land, weakCell, alive, assetURL, pixels](const QImage &thumb, const QString &error) {
            // The larger read starts only after the thumbnail has landed, so the thumbnail can't
            // overwrite it. The guard is tested before m_guard is used again below.
            land(thumb, error);
            if (thumb.isNull() || !alive || weakCell.expired())
                return;
            // Without a known pixel size the thumbnail's shape decides: 100 x 350 has a ratio of
            // 3.5 and asks for full resolution.
            platform::PhotoLibrary::shared().requestImage(assetURL,
                isLong(pixels.isValid() ? pixels : thumb.size())
                    ? platform::PhotoLibrary::ImageKind::FullResolution
                    : platform::PhotoLibrary::ImageKind::FullScreen,
                m_guard.token(), land);
        });
}

void LQFullImageViewController::scrollViewDidScroll(ui::ScrollView &)
{
    markSelectButton(currentPage());
}

void LQFullImageViewController::scrollViewDidEndDecelerating(ui::ScrollView &scroll)
{
    const qreal width = scroll.frame().width();
    // At rest the offset is a whole number of pages, so no rounding is needed: 800 / 400 is page
    // 2.
    if (width > 0)
        markSelectButton(int(scroll.contentOffset().x() / width));
}

void LQFullImageViewController::onClickSelect()
{
    // In mid-drag the page under the centre can still change, so a click then is ignored. The
    // empty check protects the at() below, as currentPage returns 0 for an empty list.
    if (m_collectionView->isDragging() || m_dataSource.isEmpty())
        return;
    const int page = currentPage();
    const QString url = m_dataSource.at(page);
    // Unmarking comes before the limit check, so a full selection can still be reduced. The stored
    // image goes too, and the photo is read again when its page is next filled.
    if (m_selection->contains(url)) {
        m_selection->selectedImages.removeAll(url);
        m_selection->imageDict.remove(url);
        markSelectButton(page);
        updateSendTitle();
        return;
    }
    if (m_selection->selectedImages.size() >= m_maxSelectNumber) {
        LQDialogView::showDialog(QStringLiteral("最多选择6张图片"));
        return;
    }
    m_selection->selectedImages.append(url);
    // The picture this page shows for this URL; none yet: read at send time.
    const ui::Image shown = shownImage(page);
    // This may be just the thumbnail; a larger read that lands later replaces it under the same
    // URL.
    if (!shown.isNull())
        m_selection->imageDict.insert(url, shown.bitmap());
    markSelectButton(page);
    updateSendTitle();
    m_sendBtn->setTitleColor(LQChatStyle::kDarkText);
    m_previewBtn->setTitleColor(Qt::black);
}

void LQFullImageViewController::onClickSend()
{
    if (m_selection->selectedImages.isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("还没选中任何图片哦！"));
        return;
    }
    dismissSelfIsSend(true);
}

void LQFullImageViewController::onClickBack()
{
    dismissSelfIsSend(false);
}

void LQFullImageViewController::onTapOnCollectionView()
{
    if (m_isbarViewDisplay)
        hideBarView();
    else
        showBarView();
}

// Slides both bars in over 350 ms, passed as 0.35 seconds. The flag changes on completion, so a
// tap during the slide still sees the bars as hidden and calls this again.
void LQFullImageViewController::showBarView()
{
    const auto alive = m_guard.token();
    ui::ViewAnimation::animate(
        kBarAnimationMs / 1000.0,
        [this] {
            m_topBarView->setFrame(QRectF(QPointF(0, 0), m_topBarView->frame().size()));
            m_bottomBarView->setFrame(QRectF(
                QPointF(
                    0, ui::Screen::main().bounds().height() - m_bottomBarView->frame().height()),
                m_bottomBarView->frame().size()));
        },
        [this, alive](bool) {
            if (alive)
                m_isbarViewDisplay = true;
        });
}

void LQFullImageViewController::hideBarView()
{
    const auto alive = m_guard.token();
    ui::ViewAnimation::animate(
        kBarAnimationMs / 1000.0,
        [this] {
            // Each bar moves out by its own height, to the same places initUI gave them: y = -64
            // for the top one and the screen's height for the bottom one.
            m_topBarView->setFrame(
                QRectF(QPointF(0, -m_topBarView->frame().height()), m_topBarView->frame().size()));
            m_bottomBarView->setFrame(QRectF(
                QPointF(0, ui::Screen::main().bounds().height()), m_bottomBarView->frame().size()));
        },
        [this, alive](bool) {
            if (alive)
                m_isbarViewDisplay = false;
        });
}

void LQFullImageViewController::dismissSelfIsSend(bool isSend)
{
    // Closing happens once: a second click during the closing animation must not pop another
    // screen or run the handler twice.
    if (m_closing)
        return;
    m_closing = true;
    setStatusBarHidden(false);
    // Keeps the controller alive until the handler has run, even if the pop or dismissal drops its
    // last other owner. It needs an object owned by a shared_ptr, as the factory makes.
    auto self = std::static_pointer_cast<LQFullImageViewController>(shared_from_this());
    auto finish = [self, isSend] {
        if (self->m_dismissHandler)
            self->m_dismissHandler(self->m_selection, isSend);
    };
    auto *navigation = navigationController();
    // Pops only if this is the top screen and another lies below it. The handler then runs right
    // after the pop call, whereas a dismissal runs it on completion.
    if (navigation && navigation->viewControllers().size() > 1
        && navigation->topViewController() == this) {
        navigation->popViewController(true);
        finish();
        return;
    }
    if (auto *presenting = presentingViewController()) {
        presenting->dismissViewController(true, finish);
        return;
    }
    // Neither pushed nor presented: there is nothing to close, but the creator still gets its
    // answer.
    finish();
}
