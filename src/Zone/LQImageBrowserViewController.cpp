/*
 * Shows a list of photos as full-screen pages in a horizontally paging collection view, with back,
 * more and page-count controls laid over it. The list and the first page are set from outside. The
 * view is then built once on load and moved to that page whenever it is about to appear or is laid
 * out. Paging feeds back through the delegate calls, which work out m_currentPage again from the
 * scroll offset and refresh the label. Deleting a photo changes the browser's own list, reloads
 * the pages and then settles the page number, so list, offset and label have to be brought into
 * line in that order.
 */
#include "LQImageBrowserViewController.h"

#include "Button.h"
#include "CollectionView.h"
#include "CollectionViewFlowLayout.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageBrowserCollectionViewCell.h"
#include "LQZonePhotoActions.h"
#include "Label.h"
#include "Screen.h"

namespace
{
constexpr qreal kBrowserBarTop = 20;
constexpr qreal kBrowserButtonSide = 44;
} // namespace

LQImageBrowserViewController::LQImageBrowserViewController() = default;

LQImageBrowserViewController::~LQImageBrowserViewController()
{
    // End the guard first so that callbacks holding a token see the browser as gone. The
    // collection view is shared and may outlive this object, so its raw pointers back here are
    // cleared too.
    m_guard.end();
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void LQImageBrowserViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::black);
    const QSizeF screen = ui::Screen::main().bounds().size();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Items as large as the screen with no spacing put page n at exactly n screen widths. The
    // offset sums in scrollToCurrentPage, scrollViewDidEndDecelerating and photoDeleted depend on
    // that.
    layout->setItemSize(screen);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    m_collectionView = std::make_shared<ui::CollectionView>(QRectF(QPointF(), screen), layout);
    m_collectionView->setBackgroundColor(Qt::black);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->registerClass<LQImageBrowserCollectionViewCell>(
        LQImageBrowserCollectionViewCell::kReuseId);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // The pager goes in before the buttons and the label, so they lie above it and stay reachable.
    view()->addSubview(m_collectionView);
    m_backButton = ui::Button::create(ui::Button::Type::Custom,
        QRectF(4, kBrowserBarTop, kBrowserButtonSide, kBrowserButtonSide));
    m_backButton->setImage(ui::Image::named(kBackArrowImage));
    m_backButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { backBtnClick(); });
    m_moreButton = ui::Button::create(ui::Button::Type::Custom,
        QRectF(screen.width() - kBrowserButtonSide - 4, kBrowserBarTop, kBrowserButtonSide,
            kBrowserButtonSide));
    m_moreButton->setImage(ui::Image::named(QStringLiteral("zone_home_more")));
    m_moreButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { moreBtnClick(); });
    m_pageLabel = std::make_shared<ui::Label>(
        QRectF(kBrowserButtonSide, kBrowserBarTop, screen.width() - 2 * kBrowserButtonSide, 44));
    m_pageLabel->setTextColor(Qt::white);
    m_pageLabel->setFont(ui::Font::system(16));
    m_pageLabel->setTextAlignment(Qt::AlignCenter);
    for (const ui::View::Ptr &child :
        std::initializer_list<ui::View::Ptr> { m_backButton, m_moreButton, m_pageLabel })
        view()->addSubview(child);
    updatePageLabel();
}

void LQImageBrowserViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    setStatusBarHidden(true);
    // The page set before presenting: the root view keeps its size, so no layout pass comes.
    scrollToCurrentPage();
}

void LQImageBrowserViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    setStatusBarHidden(false);
}

void LQImageBrowserViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    scrollToCurrentPage();
}

void LQImageBrowserViewController::scrollToCurrentPage()
{
    if (!m_collectionView)
        return;
    // Load the pages first: an offset set before them is lost to the first page.
    m_collectionView->layoutIfNeeded();
    // On a view 375 points wide, page 2 lies at offset 750. The jump is not animated, so the
    // chosen page is there at once.
    m_collectionView->setContentOffset(
        QPointF(m_currentPage * m_collectionView->width(), 0), false);
}

void LQImageBrowserViewController::updatePageLabel()
{
    // A single photo needs no counter. The page index starts at 0 and the text at 1, so index 2 of
    // 5 photos reads "3 / 5".
    m_pageLabel->setHidden(m_dataArray.size() == 1);
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_dataArray.size()));
}

ui::CollectionViewCell::Ptr LQImageBrowserViewController::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto page = std::static_pointer_cast<LQImageBrowserCollectionViewCell>(
        collection.dequeueReusableCell(LQImageBrowserCollectionViewCell::kReuseId, path));
    // value() yields an empty key for a row outside the list instead of failing.
    page->showPhoto(m_dataArray.value(path.row));
    return page;
}

LQImageBrowserCollectionViewCell *LQImageBrowserViewController::pageAt(int page) const
{
    // The cast holds because one cell class is registered. The result can be null, so callers test
    // it, and it does not keep the cell alive.
    return static_cast<LQImageBrowserCollectionViewCell *>(
        m_collectionView->cellForItemAtIndexPath({ 0, page }).get());
}

void LQImageBrowserViewController::scrollViewWillBeginDragging(ui::ScrollView &)
{
    auto *page = pageAt(m_currentPage);
    // Remember the page being left so its zoom can be undone once paging stops. The weak pointer
    // does not hold on to a cell the pager drops.
    m_lastDrggCell = page ? page->weak_from_this() : std::weak_ptr<ui::View>();
}

void LQImageBrowserViewController::scrollViewDidEndDecelerating(ui::ScrollView &scrollView)
{
    // Offset 750 on a 375-point screen gives page 2. The cast cuts off any fraction.
    m_currentPage = int(scrollView.contentOffset().x() / ui::Screen::main().bounds().width());
    updatePageLabel();
    const auto left = m_lastDrggCell.lock();
    auto *leftPage = static_cast<LQImageBrowserCollectionViewCell *>(left.get());
    // A drag that falls back to the same page keeps its zoom; the reset is for a page that was
    // really left.
    if (leftPage && leftPage != pageAt(m_currentPage) && leftPage->isZoomed())
        leftPage->resetZoom();
}

void LQImageBrowserViewController::backBtnClick()
{
    dismissViewController(true);
}

void LQImageBrowserViewController::moreBtnClick()
{
    if (m_dataArray.isEmpty())
        return;
    const auto alive = m_guard.token();
    // The index is fixed when the menu opens, so the image lookup and the delete refer to the
    // photo it was opened for, even if m_currentPage has changed since.
    const int shown = m_currentPage;
    LQZonePhotoActions::show(
        m_isMyzone, m_dataArray.value(shown),
        [this, alive, shown] {
            auto *page = alive ? pageAt(shown) : nullptr;
            return page ? page->imageView()->image() : ui::Image();
        },
        alive,
        [this, shown] {
            // photoDeleted removes the photo at m_currentPage, so that is set back to the menu's
            // photo first.
            m_currentPage = shown;
            photoDeleted();
        });
}

void LQImageBrowserViewController::photoDeleted()
{
    if (m_currentPage < 0 || m_currentPage >= m_dataArray.size())
        return;
    m_dataArray.removeAt(m_currentPage);
    if (m_dataArray.isEmpty()) {
        dismissViewController(true);
        return;
    }
    m_collectionView->reloadData();
    m_currentPage
        = int(m_collectionView->contentOffset().x() / ui::Screen::main().bounds().width());
    if (m_dataArray.size() == 1) {
        m_currentPage = 0;
    } else if (m_currentPage >= m_dataArray.size() - 1) {
        // With three photos and the last one deleted, an offset still reading page 2 is brought
        // back to index 1, the new last page.
        m_currentPage = int(m_dataArray.size()) - 1;
    }
    updatePageLabel();
}
