/*
 * Runs a looping strip of banner pictures with just three image pages, however many banners there
 * are. getBannerData filters the records and sets the height, then builds the pages. With two or
 * more banners the view rests on the middle page; after a move to either side the data index steps
 * by one, the offset jumps back by one width and the three pages are refilled around the new
 * index. A timer drives the slides, and dragging stops it until the finger lifts.
 */
#include "LQBannerView.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "PageControl.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "UserDefaults.h"

namespace
{
constexpr qreal kHeightShare = 1.0 / 3.0;
constexpr qreal kDotWidth = 15;
constexpr qreal kPageCtlHeight = 40;
constexpr int kBannerPageCount = 3;
const QString kHolder = QStringLiteral("VevOzev_banner_holder");

qreal screenWidth()
{
    return ui::Screen::main().bounds().width();
}

// 10-digit seconds or 13-digit milliseconds; anything else is no time.
std::optional<qint64> seconds(const QString &stamp)
{
    bool ok = false;
    const qint64 value = stamp.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The length decides the unit: "1700000000000" becomes 1700000000, while a stamp of 10
    // characters is returned as it is.
    if (stamp.size() == 13)
        return value / 1000;
    if (stamp.size() == 10)
        return value;
    return std::nullopt;
}
} // namespace

// The view starts with height 0 and takes up room only once reloadData has found banners to show.
LQBannerView::LQBannerView()
    : ui::View(QRectF(0, 0, screenWidth(), 0))
{
    const qreal w = screenWidth();
    m_bannerScrView = std::make_shared<ui::ScrollView>(QRectF(0, 0, w, w * kHeightShare));
    m_bannerScrView->setBounces(false);
    m_bannerScrView->setShowsHorizontalScrollIndicator(false);
    m_bannerScrView->setShowsVerticalScrollIndicator(false);
    m_bannerScrView->setPagingEnabled(true);
    m_bannerScrView->setContentSize({ kBannerPageCount * w, w * kHeightShare });
    m_bannerScrView->setDelegate(this);
    m_bannerScrView->setContentOffset({ w, 0 });
    addSubview(m_bannerScrView);
}

LQBannerView::~LQBannerView()
{
    // The scroll view is shared and may outlive this object, so it must not keep a pointer to it.
    m_bannerScrView->setDelegate(nullptr);
}

bool LQBannerView::isShown(const LQBannerDataModel &banner, qint64 nowSec)
{
    // The desktop client takes the records meant for every platform and the phone's own.
    if (banner.os != QLatin1String("ios") && banner.os != QLatin1String("all"))
        return false;
    const auto start = seconds(banner.stime);
    const auto end = seconds(banner.etime);
    // Both times must be readable, and the limits are exclusive: a banner is not yet shown in the
    // second it starts.
    return start && end && nowSec > *start && nowSec < *end;
}

void LQBannerView::getBannerData()
{
    if (m_datas.isEmpty())
        return;
    // This order is needed: reloadData sets the frame height that initCustomScrollView gives to
    // the pages.
    reloadData();
    initCustomScrollView();
}

void LQBannerView::reloadData()
{
    m_dataSource.clear();
    const qint64 now = platform::RunLoop::main().epochMs() / 1000;
    for (const auto &banner : m_datas) {
        if (banner && isShown(*banner, now))
            m_dataSource << banner;
    }
    const bool review
        = platform::UserDefaults::standard().value(QStringLiteral("AppStoreReviewStatus")).toBool();
    // No banners, or the flag being set, gives height 0.
    const qreal height = m_dataSource.isEmpty() || review ? 0 : screenWidth() * kHeightShare;
    setFrame({ 0, 0, screenWidth(), height });
    if (m_dataSource.size() >= 2)
        startTimer();
}

void LQBannerView::startTimer()
{
    m_changeTimer = platform::RunLoop::main().every(kAdvanceMs, [this] { changeNextImageView(); });
}

// The tag records which banner the page shows, and tapPage reads it back. The index must be valid
// in m_dataSource.
void LQBannerView::show(ui::ImageView &page, int index)
{
    page.setTag(index);
    LQImageViewWebImage::setWebImageWithSubURLString(
        page, m_dataSource.at(index)->imgurl, ui::Image::named(kHolder));
}

void LQBannerView::initCustomScrollView()
{
    for (const auto &page : m_pages)
        page->removeFromSuperview();
    m_pages.clear();
    const qreal w = screenWidth();
    const qreal h = frame().height();
    const int count = int(m_dataSource.size());
    if (count == 0)
        return;
    // Two banners also get three pages, filled 0, 1, 0, so the middle one has a neighbour on both
    // sides. A single banner gets one page and no loop.
    const int pages = count >= 2 ? kBannerPageCount : 1;
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<ui::ImageView>(QRectF(i * w, 0, w, h));
        page->setContentMode(ui::ContentMode::ScaleAspectFill);
        page->setClipsToBounds(true);
        page->setUserInteractionEnabled(true);
        // Captures the position of the page and not the banner, because the banner behind a page
        // changes with each step.
        page->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [this, i](ui::GestureRecognizer &) { tapPage(i); }));
        show(*page, i < count ? i : 0);
        m_bannerScrView->addSubview(page);
        m_pages.push_back(page);
    }
    m_bannerScrView->setContentSize({ pages * w, h });
    m_bannerScrView->setContentOffset({ pages > 1 ? w : 0, 0 });
    if (pages == 1)
        m_changeTimer.cancel();
    if (!m_pageCtl) {
        m_pageCtl = std::make_shared<ui::PageControl>();
        m_pageCtl->setPageIndicatorTintColor(QColor(255, 255, 255, 128));
        m_pageCtl->setCurrentPageIndicatorTintColor(Qt::white);
    }
    m_pageCtl->setNumberOfPages(count);
    // Matches the offset above: with several banners the middle page, holding banner 1, is in view
    // first.
    m_currentDataIndex = count >= 2 ? 1 : 0;
    m_pageCtl->setCurrentPage(m_currentDataIndex);
    const qreal ctlW = kDotWidth * count;
    m_pageCtl->setFrame({ w - ctlW - 5, h - kPageCtlHeight + 8, ctlW, kPageCtlHeight });
    m_pageCtl->setHidden(count == 1);
    addSubview(m_pageCtl);
}

void LQBannerView::changeNextImageView()
{
    // With the flag cleared, scrollViewDidScroll does not recentre in the middle of the slide;
    // that is done once, when the slide is over.
    m_isDrag = false;
    const qreal w = screenWidth();
    m_bannerScrView->setContentOffset({ 2 * w, 0 }, true, kSlideMs);
    m_slideEnd = platform::RunLoop::main().after(kSlideMs, [this, w] {
        // Pins the offset to exactly two widths, so resetImageView is sure to take its forward
        // branch and end on the middle page.
        m_bannerScrView->setContentOffset({ 2 * w, 0 });
        resetImageView();
    });
}

void LQBannerView::resetImageView()
{
    const int count = int(m_dataSource.size());
    if (count < 2 || m_pages.size() < size_t(kBannerPageCount))
        return;
    const qreal w = screenWidth();
    const qreal x = m_bannerScrView->contentOffset().x();
    // Past half a page the index steps and the offset moves back one width, keeping the part
    // already dragged, so the picture does not jump. With w = 375 and x = 600, above 562.5, the
    // offset becomes 225, which lies between both limits and triggers no step back.
    if (x > 1.5 * w) {
        m_currentDataIndex = (m_currentDataIndex + 1) % count;
        m_bannerScrView->setContentOffset({ x - w, 0 });
    } else if (x < 0.5 * w) {
        // Adding count keeps the result from going negative: from 0 it wraps to count - 1.
        m_currentDataIndex = (m_currentDataIndex - 1 + count) % count;
        m_bannerScrView->setContentOffset({ x + w, 0 });
    } else {
        return;
    }
    m_pageCtl->setCurrentPage(m_currentDataIndex);
    show(*m_pages[0], (m_currentDataIndex - 1 + count) % count);
    show(*m_pages[1], m_currentDataIndex);
    show(*m_pages[2], (m_currentDataIndex + 1) % count);
}

QList<int> LQBannerView::pageTags() const
{
    QList<int> tags;
    for (const auto &page : m_pages)
        tags << page->tag();
    return tags;
}

void LQBannerView::tapPage(int page)
{
    if (page < 0 || size_t(page) >= m_pages.size())
        return;
    const int tag = m_pages[size_t(page)]->tag();
    // A second tap in a row on the same banner does not call the block; the tag is remembered even
    // when no block is set.
    if (tag >= 0 && tag < m_dataSource.size() && tag != lastGestureTag && tapGestureBlock) {
        const auto &banner = m_dataSource.at(tag);
        tapGestureBlock(banner->url, banner->imgurl, banner->opentype.toInt());
    }
    lastGestureTag = tag;
}

void LQBannerView::scrollViewWillBeginDragging(ui::ScrollView &)
{
    // Stays set after the finger lifts, so the strip still recentres while it coasts; the next
    // timed slide clears it.
    m_isDrag = true;
    m_changeTimer.cancel();
}

void LQBannerView::scrollViewDidScroll(ui::ScrollView &)
{
    if (m_isDrag)
        resetImageView();
}

void LQBannerView::scrollViewDidEndDragging(ui::ScrollView &, bool)
{
    // Starts a full new interval after the drag; a single banner has no timer to restart.
    if (m_dataSource.size() >= 2)
        startTimer();
}
