// A sprite blended by its rows' inked runs, straight into the painter's
// image, must leave every pixel as the painter's own blend of the whole
// picture does, and must leave the drawing to the painter wherever it cannot
// stand for it.
#include "InkSpans.h"
#include "Image.h"
#include "PrescaledImages.h"

#include <QPainter>
#include <QPicture>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace
{

// A heart-like sprite: clear margins of uneven width, a clear hole inside the
// ink, an opaque core and a soft rim, and a few lone pixels (runs of one), so
// runs start and end at every offset the wide blends step by.
QImage sprite(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QPointF centre(size.width() * 0.45, size.height() * 0.55);
    const qreal radius = std::min(size.width(), size.height()) * 0.4;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const qreal d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) / radius;
            int a = d < 0.15 ? 0 : d < 0.6 ? 255 : d < 1 ? int(255 * (1 - d) / 0.4) : 0;
            if (x == size.width() - 1 && y % 3 == 0)
                a = 90; // a lone pixel at the far edge
            const int r = 255 * a / 255, g = (40 + 200 * x / size.width()) * a / 255,
                      b = (30 + 200 * y / size.height()) * a / 255;
            picture.setPixel(x, y, qRgba(r, g, b, a));
        }
    }
    return picture;
}

// Colour and some transparency running across it, so a wrong blend shows.
QImage backdrop(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = format == QImage::Format_RGB32 ? 255 : 120 + (x * 7 + y * 3) % 136;
            image.setPixel(x, y,
                qRgba(
                    (x * 5) % 256 * a / 255, (y * 9) % 256 * a / 255, (x * y) % 256 * a / 255, a));
        }
    return image.convertToFormat(format);
}

TEST(InkSpansTest, ABlendByRunsLeavesThePixelsThePaintersBlendLeaves)
{
    const QImage pictures[] = { sprite(QSize(37, 33)), sprite(QSize(8, 5)), sprite(QSize(64, 70)) };
    const qreal opacities[] = { 1, 0.999, 0.7, 0.5, 0.31, 0.02, 0.003 };
    const QPoint places[] = { { 10, 12 }, { -9, -7 }, { 70, 55 }, { -40, 20 }, { 0, 0 } };
    for (const QImage::Format format :
        { QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32 })
        for (const QImage &picture : pictures) {
            const ui::InkSpans ink(picture);
            ASSERT_FALSE(ink.isEmpty());
            for (const qreal opacity : opacities)
                for (const QPoint &at : places) {
                    QImage expected = backdrop(QSize(90, 80), format), blended = expected;
                    {
                        QPainter painter(&expected);
                        painter.setOpacity(opacity);
                        painter.drawImage(at, picture);
                    }
                    {
                        QPainter painter(&blended);
                        painter.setOpacity(opacity);
                        EXPECT_TRUE(ink.blend(painter, at, picture));
                    }
                    EXPECT_EQ(blended, expected)
                        << "format " << format << ", " << picture.width() << " px wide, opacity "
                        << opacity << ", at " << at.x() << "," << at.y();
                }
        }
}

TEST(InkSpansTest, OnlyTheRunsBetweenEachRowsFirstAndLastInkAreBlended)
{
    QImage picture(10, 3, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setPixel(2, 0, qRgba(0, 0, 50, 50));
    picture.setPixel(7, 0, qRgba(50, 0, 0, 50));
    picture.setPixel(9, 2, 0xff00ff00);
    EXPECT_EQ(ui::InkSpans(picture).pixels(), 6 + 0 + 1);
    EXPECT_TRUE(ui::InkSpans(picture.convertToFormat(QImage::Format_ARGB32)).isEmpty());
}

// The runs of a part of a picture, within a clip the caller vouches for,
// leave what the painter leaves drawing that part under that clip.
TEST(InkSpansTest, APartBlendedWithinAKnownClipLeavesThePaintersPixels)
{
    const QImage picture = sprite(QSize(64, 70));
    const QRect parts[] = { QRect(0, 0, 64, 70), QRect(10, 12, 30, 40), QRect(50, 0, 14, 9) };
    const QRect clips[] = { QRect(0, 0, 90, 80), QRect(20, 18, 40, 30), QRect(-5, 30, 200, 3),
        QRect(85, 75, 10, 10) };
    const QPoint at(9, 7);
    for (const QRect &part : parts) {
        const ui::InkSpans ink(picture, part);
        EXPECT_EQ(
            ink.bounds(), ui::InkSpans(picture.copy(part)).bounds().translated(part.topLeft()));
        for (const QRect &clip : clips)
            for (const qreal opacity : { 1.0, 0.45 }) {
                QImage expected = backdrop(QSize(90, 80), QImage::Format_ARGB32_Premultiplied),
                       blended = expected;
                {
                    QPainter painter(&expected);
                    painter.setOpacity(opacity);
                    painter.setClipRect(clip);
                    painter.drawImage(at, picture, part);
                }
                {
                    QPainter painter(&blended);
                    painter.setOpacity(opacity);
                    EXPECT_TRUE(ink.blendClipped(painter, at, picture, clip));
                }
                EXPECT_EQ(blended, expected)
                    << "part " << part.x() << "," << part.y() << " " << part.width() << "x"
                    << part.height() << ", clip " << clip.x() << "," << clip.y() << ", opacity "
                    << opacity;
            }
    }
    // Runs of a part do not stand for another picture too small to hold it.
    const ui::InkSpans corner(picture, QRect(50, 60, 14, 10));
    QImage image = backdrop(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(corner.blend(painter, QPoint(0, 0), sprite(QSize(30, 30))));
}

// A clip, another blend, another engine: the painter draws, and the runs
// touch nothing.
TEST(InkSpansTest, WherePlainBlendingCannotStandForThePainterItDrawsNothing)
{
    const QImage picture = sprite(QSize(30, 30));
    const ui::InkSpans ink(picture);
    const struct {
        const char *name;
        std::function<void(QPainter &)> setUp;
    } cases[] = {
        { "clipped", [](QPainter &p) { p.setClipRect(QRect(5, 5, 20, 20)); } },
        { "another blend",
            [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Plus); } },
    };
    for (const auto &c : cases) {
        QImage image = backdrop(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
        const QImage before = image.copy();
        QPainter painter(&image);
        c.setUp(painter);
        EXPECT_FALSE(ink.blend(painter, QPoint(3, 3), picture)) << c.name;
        painter.end();
        EXPECT_EQ(image, before) << c.name;
    }
    QPicture recording; // drawn later, by another engine
    QPainter painter(&recording);
    EXPECT_FALSE(ink.blend(painter, QPoint(3, 3), picture));
}

// A widget rendered into a picture at an offset draws through a redirected
// painter clipped to the region asked for: a pre-scaled sprite must land and
// be cut as on a plain image.
class SpriteWidget : public QWidget
{
public:
    explicit SpriteWidget(const ui::Image &image)
        : m_image(image)
    {
        resize(60, 50);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        ui::PrescaledImages::draw(painter, QRectF(4, 6, 45, 40), m_image.bitmap());
    }

private:
    ui::Image m_image;
};

TEST(InkSpansTest, ASpriteDrawnInAWidgetRenderedElsewhereLandsWhereTheWidgetDoes)
{
    const ui::Image image(sprite(QSize(30, 27)), 1);
    SpriteWidget widget(image);
    const QPoint offset(7, 5);
    const QRegion part(QRect(0, 0, 40, 30));
    const auto rendered = [&] {
        QImage target = backdrop(QSize(80, 70), QImage::Format_ARGB32_Premultiplied);
        widget.render(&target, offset, part, QWidget::RenderFlags());
        return target;
    };
    QImage expected = backdrop(QSize(80, 70), QImage::Format_ARGB32_Premultiplied);
    {
        QImage plain(widget.size(), QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::transparent);
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(4, 6, 45, 40), image.bitmap());
        painter.end();
        QPainter onto(&expected);
        onto.drawImage(offset, plain.copy(part.boundingRect()));
    }
    const QImage first = rendered();
    EXPECT_EQ(rendered(), first) << "drawn again from the kept copy";
    // The sprite is resampled by the painter and placed on whole pixels, as
    // on a plain image: within a step of rounding of the scaled drawing.
    int largest = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = expected.pixel(x, y);
            largest
                = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    EXPECT_LE(largest, 1);
}

// Blended into a picture inside a rectangle of its pixels, a sprite leaves
// what the painter leaves with that rectangle as its clip.
TEST(InkSpansTest, ABlendInsideAClipRectangleLeavesThePaintersClippedPixels)
{
    const QImage picture = sprite(QSize(37, 33));
    const ui::InkSpans ink(picture);
    const QRect clips[]
        = { { 0, 0, 90, 80 }, { 20, 15, 17, 9 }, { -5, 30, 200, 7 }, { 50, 0, 3, 3 } };
    for (const QImage::Format format :
        { QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32 })
        for (const QRect &clip : clips)
            for (const QPoint at : { QPoint(10, 12), QPoint(-9, 40), QPoint(60, 55) }) {
                QImage expected = backdrop(QSize(90, 80), format), blended = expected;
                {
                    QPainter painter(&expected);
                    painter.setClipRect(clip);
                    painter.drawImage(at, picture);
                }
                EXPECT_TRUE(ink.blendInto(blended, clip, at, picture));
                EXPECT_EQ(blended, expected) << clip.x() << "," << clip.y() << " " << at.x();
            }
    QImage indexed(10, 10, QImage::Format_Indexed8);
    EXPECT_FALSE(ink.blendInto(indexed, indexed.rect(), QPoint(), picture));
    // Onto a clear picture, copying the runs leaves what blending leaves.
    for (const QRect &clip : clips) {
        QImage expected(90, 80, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QImage copied = expected;
        {
            QPainter painter(&expected);
            painter.setClipRect(clip);
            painter.drawImage(QPoint(-9, 40), picture);
        }
        EXPECT_TRUE(ink.copyInto(copied, clip, QPoint(-9, 40), picture));
        EXPECT_EQ(copied, expected) << clip.x() << "," << clip.y();
    }
}

// Two sprites meet only where inked runs of a row overlap; a picture is clear
// (or translucent) beneath a sprite only where every pixel its runs cover is.
TEST(InkSpansTest, RunsMeetWhereTheyShareAPixelAndFindWhetherAPictureIsClearBeneath)
{
    QImage dot(4, 3, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixel(1, 1, qRgba(9, 9, 9, 9));
    dot.setPixel(3, 1, qRgba(9, 9, 9, 9)); // the run holds the clear pixel between
    const ui::InkSpans ink(dot);
    const struct {
        QPoint other;
        bool meets;
    } pairs[] = { { { 0, 0 }, true }, { { 2, 0 }, true }, { { 3, 0 }, false }, { { -2, 0 }, true },
        { { -3, 0 }, false }, { { 0, 1 }, false }, { { 1, -1 }, false } };
    for (const auto &pair : pairs) {
        EXPECT_EQ(ink.meets(QPoint(5, 5), ink, QPoint(5, 5) + pair.other), pair.meets)
            << pair.other.x() << "," << pair.other.y();
        EXPECT_EQ(ink.meets(QPoint(5, 5) + pair.other, ink, QPoint(5, 5)), pair.meets);
    }
    QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setPixel(7, 6, qRgba(0, 0, 0, 1));
    EXPECT_TRUE(ink.isClearIn(picture, QPoint(0, 0)));
    EXPECT_FALSE(ink.isClearIn(picture, QPoint(5, 5))); // beneath the run's clear middle too
    EXPECT_TRUE(ink.isClearIn(picture, QPoint(3, 5)));
    EXPECT_TRUE(ink.isClearIn(picture, QPoint(18, 8))); // partly outside the picture
    EXPECT_FALSE(ink.isClearIn(picture.convertToFormat(QImage::Format_RGB32), QPoint(0, 0)));
    EXPECT_TRUE(ink.isTranslucentIn(picture, QPoint(5, 5))); // not clear, nowhere opaque
    picture.setPixel(10, 7, qRgba(0, 0, 0, 255));
    EXPECT_FALSE(ink.isTranslucentIn(picture, QPoint(7, 6)));
    EXPECT_FALSE(ink.isTranslucentIn(picture, QPoint(8, 6))); // beneath the run's clear middle
    EXPECT_TRUE(ink.isTranslucentIn(picture, QPoint(10, 6)));
}

// Rows of every length up to a few times the widest register, the marked
// pixel at each place along and just beyond the run.
TEST(InkSpansTest, APictureIsClearOrTranslucentBeneathRunsOfEveryLength)
{
    constexpr int kLongest = 37;
    const QPoint at(3, 2);
    for (int length = 1; length <= kLongest; ++length) {
        QImage stamp(length, 1, QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        stamp.setPixel(0, 0, qRgba(9, 9, 9, 9));
        stamp.setPixel(length - 1, 0, qRgba(9, 9, 9, 9));
        const ui::InkSpans ink(stamp);
        for (int x = at.x() - 1; x <= at.x() + length; ++x) {
            const bool beneath = x >= at.x() && x < at.x() + length;
            QImage picture(kLongest + 8, 5, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            picture.setPixel(x, at.y(), qRgba(0, 0, 0, 254));
            EXPECT_EQ(ink.isClearIn(picture, at), !beneath) << length << " at " << x;
            EXPECT_TRUE(ink.isTranslucentIn(picture, at)) << length << " at " << x;
            picture.setPixel(x, at.y(), qRgba(0, 0, 0, 255));
            EXPECT_EQ(ink.isTranslucentIn(picture, at), !beneath) << length << " at " << x;
        }
    }
}

} // namespace

// A buffer cut by a mask's coverage and blended in one pass leaves what the
// engine's two steps leave: a destination-in draw of the coverage's part onto
// the buffer, then the buffer drawn at the same place, clipped or not.
TEST(InkSpansTest, ABufferCutByACoverageInOnePassLeavesTheEnginesTwoSteps)
{
    const QImage buffer = sprite(QSize(45, 21));
    // A fade's edge: alpha running from clear to opaque, with colour in it.
    QImage coverage(60, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x) {
            const int a = std::min(255, (y * 255) / 30 + (x % 7));
            coverage.setPixel(x, y, qRgba(a / 3, a / 2, a, a));
        }
    const struct {
        QPoint at;
        QPoint coverageAt;
        std::optional<QRect> clip;
    } cases[] = {
        { { 10, 12 }, { 0, 0 }, {} }, { { 30, 50 }, { 15, 19 }, {} }, // partly off the image
        { { -7, -3 }, { 3, 2 }, {} }, { { 10, 12 }, { 5, 5 }, QRect(20, 15, 17, 9) },
        { { 10, 12 }, { 5, 5 }, QRect(0, 0, 5, 5) }, // clipped away
    };
    for (const QImage::Format format :
        { QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32 })
        for (const auto &c : cases) {
            QImage expected = backdrop(QSize(70, 60), format), blended = expected;
            {
                QImage cut = buffer;
                QPainter inner(&cut);
                inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                inner.drawImage(QPoint(), coverage, QRect(c.coverageAt, buffer.size()));
                inner.end();
                QPainter painter(&expected);
                if (c.clip)
                    painter.setClipRect(*c.clip);
                painter.drawImage(c.at, cut);
            }
            QPainter painter(&blended);
            EXPECT_TRUE(ui::blendCutByCoverage(
                painter, c.at, buffer, coverage, c.coverageAt, c.clip ? &*c.clip : nullptr));
            painter.end();
            EXPECT_EQ(blended, expected) << format << " at " << c.at.x() << "," << c.at.y();
        }
    // A coverage smaller than the buffer's place in it, or a faded painter: not taken.
    QImage device = backdrop(QSize(70, 60), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    EXPECT_FALSE(ui::blendCutByCoverage(painter, {}, buffer, coverage, QPoint(20, 0), nullptr));
    painter.setOpacity(0.5);
    EXPECT_FALSE(ui::blendCutByCoverage(painter, {}, buffer, coverage, QPoint(), nullptr));
}
