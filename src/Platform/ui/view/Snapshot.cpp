/*
 * Paints a view's tree off screen through ViewRenderer, with the painter set so that the view's
 * coordinates land on the image's pixels.
 */
#include "Snapshot.h"

#include "MappedPixels.h"
#include "Screen.h"
#include "View.h"
#include "ViewRenderer.h"

#include <QPainter>

#include <cmath>

namespace ui
{

QImage snapshot(View &view, qreal scale)
{
    if (scale <= 0)
        scale = Screen::main().scale();
    view.layoutIfNeeded();
    const QRectF bounds = view.bounds();
    const QSize pixels(
        int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
    // Even an empty view gets one pixel, as QPainter cannot draw on a null image.
    QImage image = blankImage(pixels.expandedTo(QSize(1, 1)));
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    ViewRenderer::render(painter, view);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace ui
