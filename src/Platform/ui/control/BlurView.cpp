/*
 * Paints a blurred, tinted copy of the backdrop. Each draw renders the view tree from its root
 * into a temporary image, blurs that image and puts it under a tint chosen by style.
 */
#include "BlurView.h"

#include "Blur.h"
#include "MappedPixels.h"
#include "ViewRenderer.h"

#include <QPainter>

#include <cmath>

namespace ui
{

namespace
{
QColor tintFor(BlurView::Style style)
{
    switch (style) {
    case BlurView::Style::ExtraLight:
        return QColor(255, 255, 255, 200);
    case BlurView::Style::Light:
        return QColor(255, 255, 255, 110);
    case BlurView::Style::Dark:
        return QColor(20, 20, 20, 150);
    }
    return {};
}
} // namespace

BlurView::BlurView(Style style, const QRectF &frame)
    : View(frame)
    , m_style(style)
{
}

void BlurView::setStyle(Style style)
{
    m_style = style;
    setNeedsDisplay();
}

void BlurView::setBlurRadius(qreal radius)
{
    m_radius = std::max(0.0, radius);
    setNeedsDisplay();
}

void BlurView::draw(QPainter &painter, const QRectF &rect)
{
    const View *root = this;
    while (root->superview())
        root = root->superview();
    // The painter's area scale gives the image its pixel density: a determinant of 4 means 2
    // pixels per point. With radius 10, a 100 x 50 view then needs a 240 x 140 image.
    const qreal scale = std::sqrt(std::abs(painter.transform().determinant()));
    const qreal margin = m_radius; // blur reaches in from around the view
    const QRectF area = rect.adjusted(-margin, -margin, margin, margin);
    QImage backdrop = blankImage((area.size() * scale).toSize().expandedTo(QSize(1, 1)));
    {
        QPainter inner(&backdrop);
        inner.scale(scale, scale);
        inner.translate(-area.topLeft());
        // From this view's (unscrolled) coordinates into the root's.
        inner.setTransform(
            transformToRoot().inverted() * QTransform::fromTranslate(-bounds().x(), -bounds().y()),
            true);
        ViewRenderer::renderBackdrop(inner, const_cast<View &>(*root), *this);
    }
    // The radius is in points and the image in pixels, hence the scaling.
    Blur::apply(backdrop, m_radius * scale);
    painter.save();
    // The image includes the margin around the view, which must not be painted.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(area, backdrop);
    painter.fillRect(rect, tintFor(m_style));
    painter.restore();
}

} // namespace ui
