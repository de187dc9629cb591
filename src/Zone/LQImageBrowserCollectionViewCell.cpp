/*
 * Shows one photo inside a scroll view that does the zooming, with this cell as its delegate.
 * showPhoto resets the zoom and starts the image load, layoutSubviews fits the photo to the page
 * as long as it is not zoomed, and the two tap handlers switch between zoom levels. The minimum
 * zoom scale serves as the mark for an unzoomed photo throughout.
 */
#include "LQImageBrowserCollectionViewCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQZoneStyle.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"

#include <cmath>

LQImageBrowserCollectionViewCell::LQImageBrowserCollectionViewCell()
{
    contentView().setBackgroundColor(Qt::black);
    m_scrollView = std::make_shared<ui::ScrollView>();
    m_scrollView->setMinimumZoomScale(1);
    m_scrollView->setMaximumZoomScale(kMaximumZoom);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    contentView().addSubview(m_scrollView);
    m_imageView = std::make_shared<ui::ImageView>();
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_imageView->setUserInteractionEnabled(true);
    m_scrollView->addSubview(m_imageView);
    auto twice = std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &g) { fingerTapTwice(g.locationInView(m_scrollView.get())); });
    twice->setNumberOfTapsRequired(2);
    auto once = std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { fingerTapOnce(); });
    // The single tap waits until a double tap is ruled out. Otherwise the first tap of a double
    // tap on a zoomed photo would already zoom it out.
    once->requireGestureRecognizerToFail(twice);
    m_scrollView->addGestureRecognizer(once);
    m_scrollView->addGestureRecognizer(twice);
}

LQImageBrowserCollectionViewCell::~LQImageBrowserCollectionViewCell()
{
    m_scrollView->setDelegate(nullptr);
}

void LQImageBrowserCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    // Runs only when the page size has changed, so an ordinary layout pass keeps the user's zoom.
    // The scale returns to 1 first, so that the new frame is set on an unzoomed view.
    if (m_scrollView->frame().size() != contentView().bounds().size()) {
        m_scrollView->setZoomScale(1);
        m_scrollView->setFrame(contentView().bounds());
    }
    // While zoomed, the photo's frame is the result of the zoom, and fitting it again would undo
    // that.
    if (!isZoomed())
        adjustFrame();
}

void LQImageBrowserCollectionViewCell::showPhoto(const QString &key)
{
    // A reused cell may still be zoomed from its earlier photo. The zoom goes first, so that the
    // frame below is set at normal scale.
    resetZoom();
    m_imageView->setFrame(QRectF(QPointF(), m_scrollView->frame().size()));
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_imageView, key, ui::Image::named(QString::fromLatin1(LQZoneStyle::kPhotoPlaceholder)));
}

ui::View *LQImageBrowserCollectionViewCell::viewForZoomingInScrollView(ui::ScrollView &)
{
    return m_imageView.get();
}

bool LQImageBrowserCollectionViewCell::isZoomed() const
{
    // An exact comparison works here because zooming out sets this very minimum value.
    return m_scrollView->zoomScale() != m_scrollView->minimumZoomScale();
}

void LQImageBrowserCollectionViewCell::resetZoom()
{
    m_scrollView->setZoomScale(m_scrollView->minimumZoomScale(), false);
}

void LQImageBrowserCollectionViewCell::fingerTapOnce()
{
    if (isZoomed())
        m_scrollView->setZoomScale(m_scrollView->minimumZoomScale(), true);
}

void LQImageBrowserCollectionViewCell::fingerTapTwice(const QPointF &point)
{
    // The target is a square of 0.7 points, so filling a page 375 wide with it would take a scale
    // of over 500. The maximum of 3 is therefore the real limit, and a photo pinched to 2 goes on
    // to 3 before a further double tap takes it back.
    if (m_scrollView->zoomScale() < m_scrollView->maximumZoomScale())
        m_scrollView->zoomToRect(QRectF(point, QSizeF(kZoomRectSide, kZoomRectSide)), true);
    else
        m_scrollView->setZoomScale(m_scrollView->minimumZoomScale(), true);
}

void LQImageBrowserCollectionViewCell::adjustFrame()
{
    const QSizeF photo = m_imageView->image().size();
    const QSizeF page = m_scrollView->frame().size();
    // An empty size, as before an image is there, must leave here because the height below divides
    // by the width. Landscape and square photos take the whole page, and the aspect-fit mode
    // centres them in it.
    if (photo.isEmpty() || photo.height() <= photo.width()) {
        m_imageView->setFrame(QRectF(QPointF(), page));
        return;
    }
    // On a page of 300 by 600, a photo of 400 by 600 becomes 450 high and starts at 75. One of 200
    // by 800 becomes 1200 high, starts at 0 and is scrolled.
    const qreal height = page.width() * photo.height() / photo.width();
    const qreal top = height >= page.height() ? 0 : std::floor((page.height() - height) / 2);
    m_imageView->setFrame(QRectF(0, top, page.width(), height));
    // A content width of 0 leaves nothing to scroll sideways, so the photo moves up and down only.
    m_scrollView->setContentSize(QSizeF(0, height));
}
