/*
 * Shrinks pictures in two independent steps, first by pixel size and then by JPEG quality. Each
 * step returns the input unchanged when it is null or has no usable target.
 */
#include "LQImageCompress.h"

#include "Log.h"
#include "MappedPixels.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace
{
// Being a float, this is slightly above 0.3. Seven subtractions of 0.1 from 1.0 leave a double
// just over 0.3, which would pass a comparison with a double 0.3 and cause a ninth encoding.
constexpr float kLowestQuality = 0.3f;
constexpr qreal kQualityStep = 0.1;

// Very long pictures shrink by a factor of the longer side alone.
qreal longPictureFactor(qint64 w, qint64 h)
{
    const qint64 longer = std::max(w, h);
    if (longer > 20000)
        return 0.4;
    if (longer > 10000)
        return 0.5;
    if (longer > 5000)
        return 0.6;
    if (longer > 2500)
        return 0.7;
    return 0.8;
}
} // namespace

ui::Image LQImageCompress::compressImage(
    const ui::Image &image, const QSizeF &targetSize, qint64 targetLength)
{
    // Size comes first, so that the repeated encodings work on fewer pixels.
    return compressImage(compressImage(image, targetSize), targetLength);
}

ui::Image LQImageCompress::compressImage(const ui::Image &image, const QSizeF &targetSize)
{
    if (image.isNull() || targetSize.isNull())
        return image;
    const qint64 w = qint64(image.size().width());
    const qint64 h = qint64(image.size().height());
    LQLog(QStringLiteral("原图——width = %1——height = %2").arg(w).arg(h));
    if (w <= targetSize.width() && h <= targetSize.height())
        return image;
    // Integer division makes this true only from a ratio of 4: 3900 x 1000 gives 3 and is not very
    // long.
    const bool veryLong = h > 0 && w > 0 && (w / h > 3 || h / w > 3);
    // Very long pictures ignore the target size: 12000 x 2000 takes 0.5 and becomes 6000 x 1000.
    // Others fit inside it: 4000 x 3000 into 1000 x 1000 takes the smaller of 0.25 and 0.33 and
    // becomes 1000 x 750.
    const qreal factor = veryLong
        ? longPictureFactor(w, h)
        : std::min(targetSize.width() / qreal(w), targetSize.height() / qreal(h));
    const int newW = int(w * factor);
    const int newH = int(h * factor);
    LQLog(QStringLiteral("编辑后的图片——width = %1——height = %2").arg(newW).arg(newH));
    // A side that rounds down to 0 still gets one pixel, as an empty canvas could not be painted
    // on.
    QImage canvas = ui::blankImage(QSize(std::max(1, newW), std::max(1, newH)));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    image.draw(painter, QRectF(0, 0, newW, newH));
    painter.end();
    return ui::Image(canvas, 1.0);
}

QByteArray LQImageCompress::jpegData(const ui::Image &image, qreal quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // JPEG keeps no transparency: what is clear shows white, as on a page,
    // not the black of its empty colour.
    const QImage bitmap = image.uprightBitmap();
    QImage flat(bitmap.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, bitmap);
    painter.end();
    // Maps 0 to 1 onto Qt's 0 to 100; rounding absorbs the small error left by repeated
    // subtraction.
    flat.save(&buffer, "JPEG", int(std::lround(quality * 100)));
    return data;
}

ui::Image LQImageCompress::compressImage(const ui::Image &image, qint64 targetLength)
{
    if (image.isNull() || targetLength <= 0)
        return image;
    qreal quality = 1.0;
    QByteArray data = jpegData(image, quality);
    // At most eight encodings: 1.0 down to 0.3.
    while (data.size() > targetLength && quality > kLowestQuality) {
        quality -= kQualityStep;
        data = jpegData(image, quality);
    }
    // The last attempt is returned even if it is still longer than targetLength. It is decoded
    // again, so the result carries the JPEG losses but not the encoded bytes.
    return ui::Image(QImage::fromData(data, "JPEG"), image.scale());
}
