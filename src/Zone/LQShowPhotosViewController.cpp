/*
 * Pages through any number of photos with just three zoomable slots that hold the previous, the
 * current and the next one. The outer scroll view rests on the middle slot. When it is dragged
 * past half a page, scrollViewDidScroll moves m_currentPage, and reloadImageData refills the slots
 * and shifts the offset back by one width, so paging runs round without an end. The slots are made
 * on load but get their frames and images when the view has appeared. This object is the delegate
 * of the outer scroll view and of the three inner ones, so the delegate methods have to tell them
 * apart.
 */
#include "LQShowPhotosViewController.h"

#include "ActivityIndicator.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQZonePhotoActions.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"

#include <algorithm>

namespace
{
constexpr qreal kPagerBarTop = 20;
constexpr qreal kPagerButtonSide = 44;
} // namespace

LQShowPhotosViewController::LQShowPhotosViewController() = default;

LQShowPhotosViewController::~LQShowPhotosViewController()
{
    // Ended first so that callbacks holding a token see the screen as gone.
    m_guard.end();
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    // The slots are null if the view was never loaded. Those that exist hold this object as a raw
    // delegate and may outlive it.
    for (const auto &page : m_pages) {
        if (page)
            page->setDelegate(nullptr);
    }
}

void LQShowPhotosViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQShowPhotosViewController::initView()
{
    view()->setBackgroundColor(Qt::black);
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_activityIndicatorView
        = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge);
    m_activityIndicatorView->setCenter(QPointF(screen.width() / 2, screen.height() / 2));
    m_activityIndicatorView->startAnimating();
    // Added before the pager, so it lies beneath the photos.
    view()->addSubview(m_activityIndicatorView);
    m_scrollView = std::make_shared<ui::ScrollView>(QRectF(QPointF(), screen));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    view()->addSubview(m_scrollView);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i] = std::make_shared<ui::ScrollView>();
        // Each slot is a scroll view of its own, so a photo can be zoomed without affecting the
        // paging around it.
        m_pages[i]->setDelegate(this);
        m_pages[i]->setMinimumZoomScale(1);
        m_pages[i]->setMaximumZoomScale(kMaximumZoom);
        m_imageViews[i] = std::make_shared<ui::ImageView>();
        m_imageViews[i]->setContentMode(ui::ContentMode::ScaleAspectFit);
        m_pages[i]->addSubview(m_imageViews[i]);
        m_scrollView->addSubview(m_pages[i]);
    }
    m_backButton = ui::Button::create(
        ui::Button::Type::Custom, QRectF(4, kPagerBarTop, kPagerButtonSide, kPagerButtonSide));
    m_backButton->setImage(ui::Image::named(kBackArrowImage));
    m_backButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onBackButtonClickAction(); });
    m_moreButton = ui::Button::create(ui::Button::Type::Custom,
        QRectF(screen.width() - kPagerButtonSide - 4, kPagerBarTop, kPagerButtonSide,
            kPagerButtonSide));
    m_moreButton->setImage(ui::Image::named(QStringLiteral("zone_home_more")));
    m_moreButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onMoreButtonClickAction(); });
    m_pageLabel = std::make_shared<ui::Label>(
        QRectF(kPagerButtonSide, kPagerBarTop, screen.width() - 2 * kPagerButtonSide, 44));
    m_pageLabel->setTextColor(Qt::white);
    m_pageLabel->setFont(ui::Font::system(16));
    m_pageLabel->setTextAlignment(Qt::AlignCenter);
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_dataArray.size()));
    for (const ui::View::Ptr &child :
        std::initializer_list<ui::View::Ptr> { m_backButton, m_moreButton, m_pageLabel })
        view()->addSubview(child);
    // With one photo the three slots would show the same picture, so paging is off. This is
    // decided from the list as it stands when the view loads.
    m_scrollView->setScrollEnabled(m_dataArray.size() > 1);
}

void LQShowPhotosViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void LQShowPhotosViewController::viewDidAppear(bool animated)
{
    LQBaseViewController::viewDidAppear(animated);
    // Lays out the slots and loads their images on every appearance, which also puts the pager
    // back on the middle slot.
    updateViewFrame();
}

void LQShowPhotosViewController::updateViewFrame()
{
    const QSizeF page = m_scrollView->frame().size();
    // The content must be three pages wide before the offset is set, so that the middle page is
    // within range.
    m_scrollView->setContentSize(QSizeF(3 * page.width(), page.height()));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setFrame(QRectF(QPointF(qreal(i) * page.width(), 0), page));
        m_imageViews[i]->setFrame(QRectF(QPointF(), page));
    }
    m_scrollView->setContentOffset(QPointF(page.width(), 0));
    reloadImageData();
}

void LQShowPhotosViewController::reloadImageData()
{
    // Kept at 0 for an empty list, so the indexes below do not turn negative.
    const int last = std::max(int(m_dataArray.size()) - 1, 0);
    // The neighbours wrap round. With 3 photos, page 0 gives the slots 2, 0, 1 and page 2 gives 1,
    // 2, 0. The outer min keeps an index within the list if m_currentPage lies past its end.
    const int previous = std::min(m_currentPage == 0 ? last : m_currentPage - 1, last);
    const int next = std::min(m_currentPage >= last ? 0 : m_currentPage + 1, last);
    const int shown[] = { previous, std::min(m_currentPage, last), next };
    const ui::Image placeholder
        = ui::Image::named(QString::fromLatin1(LQZoneStyle::kPhotoPlaceholder));
    m_shownKeys.clear();
    for (size_t i = 0; i < m_imageViews.size(); ++i) {
        const QString key = m_dataArray.value(shown[i]);
        m_shownKeys << key;
        if (m_dataArray.isEmpty())
            m_imageViews[i]->setImage(placeholder);
        else
            LQImageViewWebImage::setWebImageWithSubURLString(*m_imageViews[i], key, placeholder);
    }
    // One photo or none leaves the counter blank.
    m_pageLabel->setText(m_dataArray.size() > 1
            ? QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_dataArray.size())
            : QString());
    const qreal width = m_scrollView->width();
    const qreal x = m_scrollView->contentOffset().x();
    // Moves the offset back by one page now that the images have moved over by one. At width 375,
    // offset 570 becomes 195, so the same photo stays under the finger.
    if (x > 1.5 * width)
        m_scrollView->setContentOffset(QPointF(x - width, 0));
    else if (x < 0.5 * width)
        m_scrollView->setContentOffset(QPointF(x + width, 0));
}

void LQShowPhotosViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    // The slots report their own scrolling here too, and that must not turn the page. An empty
    // list is stopped before it could be a divisor of 0.
    if (&scrollView != m_scrollView.get() || m_dataArray.isEmpty())
        return;
    const qreal width = scrollView.width();
    const qreal x = scrollView.contentOffset().x();
    const int count = int(m_dataArray.size());
    // Past 1.5 widths the next photo covers more than half of the screen. After the shift in
    // reloadImageData the offset lies between 0.5 and 1.5 widths again, so a scroll report caused
    // by it does not turn another page.
    if (x > 1.5 * width) {
        m_currentPage = (m_currentPage + 1) % count;
        reloadImageData();
    } else if (x < 0.5 * width) {
        // Adding count keeps the left side from going negative, as % would then give a negative
        // result: page 0 of 5 becomes (0 + 5 - 1) % 5 = 4.
        m_currentPage = (m_currentPage + count - 1) % count;
        reloadImageData();
    }
}

ui::View *LQShowPhotosViewController::viewForZoomingInScrollView(ui::ScrollView &scrollView)
{
    // Gives the image view of the slot being zoomed. The outer pager matches no slot and gets
    // null, so it does not zoom.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == &scrollView)
            return m_imageViews[i].get();
    }
    return nullptr;
}

void LQShowPhotosViewController::onBackButtonClickAction()
{
    dismissViewController(true);
}

void LQShowPhotosViewController::onMoreButtonClickAction()
{
    if (m_dataArray.isEmpty())
        return;
    const auto alive = m_guard.token();
    // Fixes the index when the menu opens, so the delete hits the photo it was opened for even if
    // the page has turned since.
    const int shown = m_currentPage;
    LQZonePhotoActions::show(
        m_isMyzone, m_dataArray.value(shown),
        [this, alive] { return alive ? m_imageViews[1]->image() : ui::Image(); }, alive,
        [this, shown] { photoDeleted(shown); });
}

void LQShowPhotosViewController::photoDeleted(int index)
{
    // An index that no longer fits the list is ignored.
    if (index < 0 || index >= m_dataArray.size())
        return;
    m_dataArray.removeAt(index);
    if (m_dataArray.isEmpty()) {
        if (ui::NavigationController *nav = navigationController())
            nav->popViewController(true);
        return;
    }
    if (m_currentPage >= m_dataArray.size() - 1)
        m_currentPage = 0;
    // The photos after the deleted one have moved down by an index, so the slots and the counter
    // are filled anew.
    reloadImageData();
}
