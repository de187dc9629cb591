// A rounded fill drawn from a kept picture must look as the path fill does,
// wherever the shape lands within a pixel, at one and two pixels a point,
// whatever picture was kept before it.
#include "RowBands.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace
{

// The largest difference in any one channel of any pixel, so a single bad pixel is not averaged
// away. It walks the first picture's size, and both must share it.
int roundedFillDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest
                = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

// A backdrop with colour running across it, so a wrong blend shows.
QImage roundedFillBackdrop(QSize size, qreal dpr)
{
    // Sized in device pixels: 100 by 80 at a ratio of 2 gives 200 by 160. The loops below fill
    // those pixels directly, while painters opened later work in points.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / image.width(), 90, 255 * y / image.height()));
    return image;
}

} // namespace

TEST(RoundedRectFillTest, DrawsWhatThePathFillDraws)
{
    // The time pill is black at alpha 26, about a tenth, where rounding in the blend weighs most
    // against the result.
    const QColor timePill(0, 0, 0, 26), opaque(250, 80, 120), translucent(40, 200, 90, 160);
    // Neighbouring cases share a shape and differ in colour or opacity, so a picture kept for one
    // must not show through in the next. With radius 30 in a 50 by 20 rectangle, the path limits
    // each axis by itself, giving corners 25 wide and 10 high. The last case covers 760 by 600
    // device pixels, far beyond the image.
    const struct {
        const char *name;
        QRectF rect;
        qreal radius;
        QColor color;
        QTransform transform;
        // Multiplies with the transform's scale, so 2x can come from either one, and the last case
        // reaches 8x from both.
        qreal dpr = 1;
        qreal opacity = 1;
        // Left empty, it means no clip is set.
        QRectF clip = QRectF();
    } cases[] = {
        { "a pill on whole pixels", QRectF(10, 10, 60, 15), 7.5, opaque, QTransform() },
        { "the same pill, translucent", QRectF(10, 10, 60, 15), 7.5, translucent, QTransform() },
        { "the same pill off the grid", QRectF(10.3, 10.6, 60, 15), 7.5, translucent,
            QTransform() },
        { "a time pill at 2x by the painter", QRectF(12.37, 20.5, 48.6, 15.5), 7.75, timePill,
            QTransform::fromScale(2, 2) },
        { "a time pill at 2x by the device", QRectF(12.37, 20.5, 48.6, 15.5), 7.75, timePill,
            QTransform(), 2 },
        { "small opaque corners at 2x by the device", QRectF(5.5, 4.25, 70, 40), 4, opaque,
            QTransform::fromTranslate(0.5, 0.25), 2 },
        { "small corners, faded", QRectF(5.5, 4.25, 70, 40), 4, opaque,
            QTransform::fromTranslate(0.5, 0.25), 2, 0.6 },
        { "radius beyond half the height", QRectF(3, 3, 50, 20), 30, opaque, QTransform() },
        { "clipped across its middle", QRectF(10, 10, 60, 30), 10, translucent,
            QTransform::fromScale(2, 2), 1, 1, QRectF(0, 0, 40, 22) },
        { "mirrored", QRectF(10, 10, 40, 16), 8, opaque,
            QTransform::fromScale(-1, 1) * QTransform::fromTranslate(90, 0) },
        { "turned", QRectF(20, 5, 40, 16), 8, opaque, QTransform().rotate(15) },
        { "larger than any kept picture", QRectF(0, 0, 95, 75), 12, translucent,
            QTransform::fromScale(4, 4), 2 },
    };
    for (const auto &c : cases) {
        // The two share pixels until a painter opens on one, which parts them, so both start from
        // the same backdrop.
        QImage path = roundedFillBackdrop(QSize(100, 80), c.dpr), picture = path;
        for (QImage *image : { &path, &picture }) {
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
            // Set before the clip, which is read through the transform in force: 40 by 22 at
            // double scale cuts at 80 by 44 pixels.
            p.setTransform(c.transform);
            p.setOpacity(c.opacity);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            if (image == &path) {
                QPainterPath shape;
                shape.addRoundedRect(c.rect, c.radius, c.radius);
                p.fillPath(shape, c.color);
            } else {
                ui::RowBands::fillRoundedRect(p, c.rect, c.radius, c.color);
            }
        }
        // Two steps of 255 are allowed in a channel, as the edges may round differently from the
        // path's.
        EXPECT_LE(roundedFillDifference(path, picture), 2) << c.name;
        // The kept picture, drawn again, draws the same.
        QImage again = roundedFillBackdrop(QSize(100, 80), c.dpr);
        {
            // The same settings and a fresh backdrop, in a block of its own so that painting has
            // ended before the comparison.
            QPainter p(&again);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(c.transform);
            p.setOpacity(c.opacity);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            ui::RowBands::fillRoundedRect(p, c.rect, c.radius, c.color);
        }
        // Exact this time, since both pictures come from the same fill with the same arguments.
        EXPECT_EQ(again, picture) << c.name;
    }
}
