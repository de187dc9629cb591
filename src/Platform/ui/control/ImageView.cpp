#include "ImageView.h"

#include <QPainter>

namespace ui
{

namespace
{
// The platform's pace when no duration is given: 30 frames a second.
constexpr qint64 kDefaultFrameMs = 1000 / 30;
} // namespace

ImageView::ImageView(const QRectF &frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image &image)
    : ImageView(QRectF(QPointF(0, 0), image.size()))
{
    m_image = image;
}

void ImageView::setImage(const Image &image)
{
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image &image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(const QList<Image> &frames)
{
    stopAnimating();
    m_frames = frames;
}

void ImageView::startAnimating()
{
    if (m_frames.isEmpty())
        return;
    const qint64 total = m_durationMs > 0 ? m_durationMs : m_frames.size() * kDefaultFrameMs;
    const qint64 frameMs = std::max<qint64>(1, total / m_frames.size());
    m_frameIndex = 0;
    m_framesShown = 1;
    m_timer = platform::RunLoop::main().every(frameMs, [this] { step(); });
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    m_timer.cancel();
    m_frameIndex = -1;
    setNeedsDisplay();
}

void ImageView::step()
{
    const int count = int(m_frames.size());
    if (m_repeatCount > 0 && m_framesShown >= count * m_repeatCount) {
        m_timer.cancel();
        m_frameIndex = m_keepsLastFrame ? count - 1 : -1;
        setNeedsDisplay();
        return;
    }
    m_frameIndex = (m_frameIndex + 1) % count;
    ++m_framesShown;
    setNeedsDisplay();
}

Image ImageView::displayedImage() const
{
    return shownImage();
}

const Image &ImageView::shownImage() const
{
    if (m_frameIndex >= 0 && m_frameIndex < m_frames.size())
        return m_frames[m_frameIndex];
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

QSizeF ImageView::sizeThatFits(const QSizeF &) const
{
    const Image image = displayedImage();
    return image.isNull() ? QSizeF(0, 0) : image.size();
}

void ImageView::draw(QPainter &painter, const QRectF &rect)
{
    const Image image = displayedImage();
    if (image.isNull())
        return;
    if (image.isResizable()) {
        image.draw(painter, rect, tintColor());
        return;
    }
    const QRectF target = contentRect(m_contentMode, image.size(), rect);
    // Clipped, only the part of a picture that fills past the bounds and
    // lands inside them is drawn (a live frame cropped to the room).
    if (clipsToBounds())
        image.drawClipped(painter, target, rect, tintColor());
    else
        image.draw(painter, target, tintColor());
}

bool ImageView::drawPlaced(QPainter &painter, const QTransform &toDevice, const QRectF &rect)
{
    const Image &image = shownImage();
    if (image.isNull())
        return true;
    if (image.isResizable())
        return false;
    // Only a template picture reads the tint, found up the tree.
    const QColor tint
        = image.renderingMode() == Image::RenderingMode::Template ? tintColor() : QColor();
    return image.drawPlaced(
        painter, toDevice, contentRect(m_contentMode, image.size(), rect), m_copy, tint);
}

// An opaque picture that fills the view hides what is behind it; only the
// filling modes count (the others may leave a stray half pixel at an edge).
QRectF ImageView::opaqueContentRect(const QRectF &rect) const
{
    const bool fills = m_contentMode == ContentMode::ScaleToFill
        || m_contentMode == ContentMode::ScaleAspectFill;
    const Image image = displayedImage();
    if (!fills || image.isNull() || image.isResizable()
        || image.renderingMode() == Image::RenderingMode::Template || !image.isOpaque())
        return {};
    return rect;
}

} // namespace ui
