// A text shadow is drawn with the text from the text's own glyphs: a hard
// shadow is the text in the shadow's colour at the shadow's offset, a blurred
// one spreads a little past it, and a layout keeps no picture for either.
#include "UiTestSupport.h"

#include "Font.h"
#include "ProcessMemory.h"
#include "ShadowStamps.h"
#include "TextLayout.h"

#include <QPainter>
#include <QPainterPath>

#include <malloc.h>

namespace
{

const ui::TextStyle kStyle { .font = ui::Font::system(16),
    .color = Qt::white,
    .numberOfLines = 0,
    .lineBreakMode = ui::LineBreakMode::WordWrap };
constexpr qreal kWidth = 278; // the room chat's text width
const QPointF kTopLeft(4, 4);

ui::AttributedString styled(
    const QString &text, const QColor &color, std::optional<ui::TextShadow> shadow = {})
{
    ui::TextAttributes a;
    a.font = ui::Font::system(16);
    a.foregroundColor = color;
    a.shadow = shadow;
    return ui::AttributedString(text, a);
}

QImage drawnAt2x(const ui::TextLayout &layout, const QPointF &topLeft = kTopLeft)
{
    QImage image(640, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    layout.draw(painter, topLeft);
    return image;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

const struct {
    const char *name;
    QString text;
} kTexts[] = {
    { "one line", QStringLiteral("观众3：666") },
    { "wrapped lines",
        QStringLiteral("观众12：主播今天的歌真好听，再来一首吧 one more song please, again") },
    { "two paragraphs", QStringLiteral("第一段 first\n第二段 second paragraph") },
};

TEST(TextShadowTest, AHardShadowIsTheTextInTheShadowsColourAtItsOffset)
{
    const QPointF offset(1.5, 2);
    for (const auto &c : kTexts) {
        const ui::TextLayout shadowOnly(
            styled(c.text, Qt::transparent, ui::TextShadow { Qt::black, offset, 0 }), kStyle,
            kWidth);
        const ui::TextLayout blackText(styled(c.text, Qt::black), kStyle, kWidth);
        const QImage shadow = drawnAt2x(shadowOnly);
        EXPECT_GT(inkedPixels(shadow), 100) << c.name;
        EXPECT_EQ(differingPixels(shadow, drawnAt2x(blackText, kTopLeft + offset)), 0) << c.name;
    }
}

TEST(TextShadowTest, ABlurredShadowSpreadsPastTheHardOneAndStaysBeneathTheText)
{
    const QColor shadowColor(0, 0, 0, 204);
    for (const auto &c : kTexts) {
        const auto withShadow = [&](qreal blur) {
            return drawnAt2x(ui::TextLayout(
                styled(c.text, Qt::white, ui::TextShadow { shadowColor, { 0.8, 0.8 }, blur }),
                kStyle, kWidth));
        };
        const QImage hard = withShadow(0);
        const QImage blurred = withShadow(1.5);
        const QImage bare = drawnAt2x(ui::TextLayout(styled(c.text, Qt::white), kStyle, kWidth));
        EXPECT_GT(inkedPixels(blurred), inkedPixels(hard)) << c.name;
        EXPECT_LT(inkedPixels(blurred), inkedPixels(hard) * 2) << c.name;
        // Where the text is opaque, the shadow beneath does not show.
        int opaqueTextPixels = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                if (qAlpha(bare.pixel(x, y)) == 255) {
                    ++opaqueTextPixels;
                    EXPECT_EQ(blurred.pixel(x, y), bare.pixel(x, y)) << c.name;
                }
        EXPECT_GT(opaqueTextPixels, 0) << c.name;
    }
}

// The largest difference of one channel, and the pixels that differ at all.
std::pair<int, int> channelDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    int pixels = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ++pixels;
            largest
                = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return { largest, pixels };
}

// A blur is two faint hard copies spread across its radius, drawn beneath the
// text. Blended from kept stamps, the copies give their own pixels, but for a
// step of rounding where neighbouring glyphs' shadows overlap; at any place
// in the pixel grid, and drawn again from the stamps alike.
TEST(TextShadowTest, ABlurDrawnFromStampsIsItsTwoFaintCopiesBeneathTheText)
{
    const QColor color(0, 0, 0, 204);
    const QPointF offset(0.8, 0.8);
    const qreal blur = 1.5;
    const qreal spread = blur / 2 * M_SQRT1_2;
    QColor faint = color;
    faint.setAlphaF(1 - std::sqrt(1 - color.alphaF()));
    for (const QPointF topLeft : { kTopLeft, QPointF(4.3, 4.61), QPointF(10.77, 3.15) })
        for (const auto &c : kTexts) {
            const ui::TextLayout blurred(
                styled(c.text, Qt::white, ui::TextShadow { color, offset, blur }), kStyle, kWidth);
            QImage copies(640, 240, QImage::Format_ARGB32_Premultiplied);
            copies.fill(Qt::transparent);
            {
                QPainter painter(&copies);
                painter.scale(2, 2);
                for (const QPointF tap : { QPointF(spread, -spread), QPointF(-spread, spread) })
                    ui::TextLayout(
                        styled(c.text, Qt::transparent, ui::TextShadow { faint, offset + tap, 0 }),
                        kStyle, kWidth)
                        .draw(painter, topLeft);
                ui::TextLayout(styled(c.text, Qt::white), kStyle, kWidth).draw(painter, topLeft);
            }
            const QImage stamped = drawnAt2x(blurred, topLeft);
            const auto [largest, pixels] = channelDifference(stamped, copies);
            EXPECT_LE(largest, 1) << c.name;
            EXPECT_LT(pixels, inkedPixels(copies) / 50) << c.name;
            const qsizetype kept = ui::ShadowStamps::keptCount();
            EXPECT_GT(kept, 0) << c.name;
            EXPECT_EQ(drawnAt2x(blurred, topLeft), stamped) << c.name;
            EXPECT_EQ(ui::ShadowStamps::keptCount(), kept) << c.name;
        }
}

// Rows are drawn by painters that smooth scaled pictures; stamps land on
// whole pixels, so the hint changes none of a shadow's pixels.
TEST(TextShadowTest, AShadowLooksTheSameWhetherThePainterSmoothsPicturesOrNot)
{
    const ui::TextLayout blurred(styled(kTexts[1].text, Qt::white,
                                     ui::TextShadow { QColor(0, 0, 0, 204), { 0.8, 0.8 }, 1.5 }),
        kStyle, kWidth);
    for (const QPointF topLeft : { kTopLeft, QPointF(4.3, 4.61) }) {
        QImage backdrop(640, 240, QImage::Format_ARGB32_Premultiplied);
        backdrop.fill(QColor(40, 90, 160, 128));
        const auto drawn = [&](bool smooth) {
            QImage image = backdrop;
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter.scale(2, 2);
            blurred.draw(painter, topLeft);
            painter.end();
            return image;
        };
        const QImage plain = drawn(false);
        EXPECT_GT(differingPixels(plain, backdrop), 100);
        EXPECT_EQ(drawn(true), plain);
    }
}

// A chat line's shadow once cost a blurred picture of the whole line per
// layout (about 220 KB at 2x); now a layout keeps its text and glyphs alone.
TEST(TextShadowTest, ADrawnShadowedLayoutKeepsNoPicture)
{
    if (!lqtest::kResidentMemoryMeasurable)
        GTEST_SKIP() << "the heap's figures measure the sanitizer";
    constexpr int kLayouts = 40;
    const auto text = [](int i) {
        return styled(QStringLiteral("观众%1：主播今天的歌真好听，再来一首吧 one more").arg(i),
            Qt::white, ui::TextShadow { QColor(0, 0, 0, 204), { 0.8, 0.8 }, 1.5 });
    };
    drawnAt2x(ui::TextLayout(text(0), kStyle, kWidth)); // the fonts' caches
    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return qint64(heap.uordblks + heap.hblkhd);
    };
    std::vector<std::unique_ptr<ui::TextLayout>> kept;
    const qint64 before = heapInUse();
    for (int i = 1; i <= kLayouts; ++i) {
        kept.push_back(std::make_unique<ui::TextLayout>(text(i), kStyle, kWidth));
        drawnAt2x(*kept.back());
    }
    const qint64 perLayout = (heapInUse() - before) / kLayouts;
    EXPECT_LT(perLayout, 64 * 1024);
}

// Where nothing else falls on a glyph, it is blended together with its
// shadow's copies from one stamp; everywhere the text must look as when all
// copies are drawn first and the glyphs over them, each in its run's colour:
// on a clear picture and on one partly drawn on, clipped by a rectangle on
// whole pixels or off them. The reference is the same drawing clipped by a
// path larger than the picture, which copies are never stamped with glyphs under.
TEST(TextShadowTest, GlyphsBlendedWithTheirCopiesLookAsTheCopiesDrawnFirstAndTheGlyphsOver)
{
    // The chat's shadow, and one cast left over the glyph before.
    const ui::TextShadow shadows[] = { { QColor(0, 0, 0, 204), { 0.8, 0.8 }, 1.5 },
        { QColor(20, 0, 60, 230), { -2.5, 0.5 }, 3 } };
    std::vector<ui::AttributedString> texts;
    for (const ui::TextShadow &shadow : shadows) {
        ui::AttributedString colored
            = styled(QStringLiteral("观众12"), QColor(255, 200, 0), shadow);
        colored.append(styled(QStringLiteral("："), Qt::white, shadow));
        colored.append(styled(QStringLiteral("送出 丘比特 x1"), QColor(255, 80, 80), shadow));
        colored.append(
            styled(QStringLiteral(" AVAWAY ffi Ty/V//W\\ 第一行第二行"), Qt::white, shadow));
        texts.push_back(colored);
        for (const auto &c : kTexts)
            texts.push_back(styled(c.text, Qt::white, shadow));
    }
    // Clear, a band drawn translucent, a band drawn opaque (as video is).
    const QColor beneath[] = { Qt::transparent, QColor(40, 90, 160, 128), QColor(40, 90, 160) };
    const auto drawn
        = [](const ui::TextLayout &layout, const QPointF &topLeft, const QColor &drawnOn,
              const std::optional<QRectF> &clip, bool reference) {
              QImage image(640, 240, QImage::Format_ARGB32_Premultiplied);
              image.fill(Qt::transparent);
              QPainter painter(&image);
              painter.fillRect(QRect(0, 0, 640, 30), drawnOn);
              if (clip)
                  painter.setClipRect(*clip, Qt::IntersectClip);
              if (reference) {
                  QPainterPath larger;
                  larger.addRoundedRect(QRectF(-100, -100, 840, 440), 50, 50);
                  painter.setClipPath(larger, Qt::IntersectClip);
              }
              painter.scale(2, 2);
              layout.draw(painter, topLeft);
              painter.end();
              return image;
          };
    const std::optional<QRectF> clips[]
        = { std::nullopt, QRectF(30, 0, 400, 200), QRectF(30.4, 10.7, 300.2, 150.5) };
    for (const QPointF topLeft : { kTopLeft, QPointF(4.3, 4.61) })
        for (size_t t = 0; t < texts.size(); ++t) {
            const ui::TextLayout layout(texts[t], kStyle, kWidth);
            for (const QColor &drawnOn : beneath)
                for (const auto &clip : clips) {
                    const QImage expected = drawn(layout, topLeft, drawnOn, clip, true);
                    EXPECT_GT(inkedPixels(expected), 1000);
                    EXPECT_EQ(drawn(layout, topLeft, drawnOn, clip, false), expected)
                        << "text " << t << " drawn on "
                        << drawnOn.name(QColor::HexArgb).toStdString() << " clipped " << bool(clip);
                }
        }
}

} // namespace
