/*
 * Paints background, picture and border, in that order, through one rounded clip, and returns the
 * canvas as an Image that carries its scale.
 */
#include "RoundedImageDrawer.h"

#include "MappedPixels.h"
#include "Screen.h"

#include <QPainter>
#include <QPainterPath>

namespace ui
{

Image RoundedImageDrawer::draw(const Image &image, const Options &o)
{
    if (o.size.isEmpty())
        return {};
    const qreal scale = o.scale > 0 ? o.scale : Screen::main().scale();
    // The canvas is in pixels, the painter below works in points: a size of 40 x 40 at scale 2
    // gives 80 x 80 pixels.
    QImage canvas = blankImage((o.size * scale).toSize());
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    const QRectF rect(QPointF(0, 0), o.size);
    QPainterPath shape;
    shape.addRoundedRect(rect, o.cornerRadius, o.cornerRadius);
    painter.setClipPath(shape);
    if (o.backgroundColor.isValid())
        painter.fillRect(rect, o.backgroundColor);
    if (!image.isNull())
        image.draw(painter, contentRect(o.contentMode, image.size(), rect));
    if (o.borderColor.isValid() && o.borderWidth > 0) {
        painter.setPen(QPen(o.borderColor, o.borderWidth * 2)); // half falls outside the clip
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    // The painter has to let go of the canvas before the image is built from it.
    painter.end();
    return Image(canvas, scale);
}

} // namespace ui
