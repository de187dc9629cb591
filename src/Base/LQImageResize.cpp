/*
 * Resizes, crops, rounds and compares pictures. The fitting method only works out a size and
 * leaves the scaling to resizedImageToSize, which counts in bitmap pixels, while the square
 * methods count in points and draw at the screen's scale.
 */
#include "LQImageResize.h"

#include "RoundedImageDrawer.h"
#include "Screen.h"

#include <QBuffer>
#include <QPainter>

namespace
{
bool swapsSides(ui::Image::Orientation o)
{
    using O = ui::Image::Orientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

QByteArray png(const ui::Image &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.bitmap().save(&buffer, "PNG");
    return data;
}
} // namespace

ui::Image LQImageResize::resizedImageToSize(const ui::Image &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // The picture comes back untouched here, with its orientation still set and not applied.
    if (QSizeF(image.bitmap().size()) == size)
        return image;
    // Scale the bitmap in its own orientation, then stand it upright.
    const QImage scaled
        = image.bitmap().scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Since size applies before turning, a Left or Right picture asked for at 100 x 200 comes out
    // 200 x 100.
    return ui::Image(
        ui::Image(scaled, image.scale(), image.orientation()).uprightBitmap(), image.scale());
}

ui::Image LQImageResize::resizedImageToFitSize(
    const ui::Image &image, const QSizeF &bounds, bool isScale)
{
    if (image.isNull())
        return {};
    const qreal w = image.bitmap().width();
    const qreal h = image.bitmap().height();
    // The bitmap's sides are measured before turning, so for a sideways picture the box is turned
    // as well; the upright result then fits the original bounds.
    const QSizeF box = swapsSides(image.orientation()) ? bounds.transposed() : bounds;
    QSizeF size(w, h);
    // Without isScale a picture smaller than the box on both sides keeps its size.
    if (isScale || w >= box.width() || h >= box.height()) {
        // The side with the smaller ratio decides. For 4000 x 3000 in 1000 x 1000, 0.25 is below
        // 0.33, so the width becomes 1000 and the height 750.
        if (box.width() / w >= box.height() / h)
            size = QSizeF(std::floor(float(w * box.height() / h)), box.height());
        else
            size = QSizeF(box.width(), std::floor(float(h * box.width() / w)));
    }
    return resizedImageToSize(image, size);
}

ui::Image LQImageResize::resizedSquareImage(const ui::Image &image)
{
    const QSizeF s = image.size();
    // The shorter side is used, so the square does not enlarge the picture in points.
    return resizedSquareImageToSize(image, std::min(s.width(), s.height()));
}

ui::Image LQImageResize::resizedSquareImageToSize(const ui::Image &image, qreal side)
{
    if (image.isNull() || side <= 0)
        return {};
    const qreal scale = ui::Screen::main().scale();
    // A side of 50 points at scale 3 needs 150 pixels. The format has no alpha, so clear areas
    // show the black fill.
    QImage canvas(QSizeF(side * scale, side * scale).toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // Filling keeps the proportions: 200 x 100 for a side of 50 is drawn 100 x 50, and the canvas
    // edge cuts the overhang.
    image.draw(painter,
        ui::contentRect(ui::ContentMode::ScaleAspectFill, image.size(), QRectF(0, 0, side, side)));
    painter.end();
    return ui::Image(canvas, scale);
}

ui::Image LQImageResize::imageWithRoundedCornersAndSize(
    const ui::Image &image, const QSizeF &size, qreal cornerRadius, ui::ContentMode mode)
{
    return ui::RoundedImageDrawer::draw(
        image, { .size = size, .cornerRadius = cornerRadius, .contentMode = mode });
}

ui::Image LQImageResize::fixOrientation(const ui::Image &image)
{
    if (image.isNull() || image.orientation() == ui::Image::Orientation::Up)
        return image;
    // The turned copy gets scale 1, so its size is in pixels, whereas a picture already upright
    // keeps its own scale.
    return ui::Image(image.uprightBitmap(), 1.0);
}

bool LQImageResize::isEqualWithImage(const ui::Image &image, const ui::Image &reference)
{
    // Two null images do not count as equal.
    if (image.isNull() || reference.isNull())
        return false;
    // Only the bitmaps are encoded, so pictures that differ just in their orientation value
    // compare as equal. Both are encoded in full on each call, which is slow for large pictures.
    return png(image) == png(reference);
}
