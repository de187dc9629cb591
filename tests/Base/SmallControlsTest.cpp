/*
 * Checks small controls and picture helpers: touch areas, drawn circles and outlines, view
 * geometry, picture compression and orientation. Each test builds what it needs on the spot, and
 * drawing is judged by rendering to an image and reading its pixels. SetUp resets the shared main
 * screen, since one test changes its size, and makes a new window for the views that must sit in
 * one.
 */
#include "TestSupport.h"

#include "Font.h"
#include "LQButton.h"
#include "LQImageCompress.h"
#include "LQImageResize.h"
#include "LQLabel.h"
#include "LQRadioButton.h"
#include "LQRoundRectLabel.h"
#include "LQViewExtend.h"
#include "Label.h"
#include "Screen.h"
#include "Snapshot.h"
#include "Window.h"

#include <QPainter>

namespace
{

class BaseViewsTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(BaseViewsTest, LQButtonGrowsItsTouchAreaToAbout44Points)
{
    auto button = std::make_shared<LQButton>(QRectF(100, 100, 30, 60));
    window->addSubview(button);
    int taps = 0;
    button->addTarget(ui::Control::TouchUpInside, [&](ui::Control &) { ++taps; });
    // The button is 30 wide and 60 high, so only its width is grown. With 11.2 points a side,
    // touches count from x = 88.8 to 141.2: 89 hits and 88 misses.
    struct Case {
        QPointF point;
        bool hits;
    } cases[] = {
        { { 89, 130 }, true }, // 11 pt left of the edge (grown by 11.2)
        { { 88, 130 }, false },
        { { 141, 130 }, true }, // 11 pt right
        { { 115, 99 }, false }, // 60 pt high: not grown vertically
        { { 115, 161 }, false },
    };
    for (const auto &c : cases) {
        taps = 0;
        advance(1000);
        window->tap(c.point);
        EXPECT_EQ(taps, c.hits ? 1 : 0) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(BaseViewsTest, RoundRectLabelAndRadioButtonDrawTheirCircles)
{
    LQRoundRectLabel badge(QRectF(0, 0, 16, 16));
    EXPECT_EQ(ui::snapshot(badge, 1.0).pixelColor(8, 8).alpha(), 0); // no colour: no circle
    badge.setCorner(Qt::red, 8);
    const QImage image = ui::snapshot(badge, 1.0);
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));
    // The circle has radius 8 around the middle (8, 8). The corner pixel is about 11 points away
    // from there, so it must stay clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);

    LQRadioButton radio(QRectF(0, 0, 40, 40));
    EXPECT_EQ(radio.radius, 15);
    // The third argument sets the radius, here with an empty colour. The next call gives a colour
    // and a radius of 0.
    radio.setTitle("1", ui::Control::Normal, 20, "");
    EXPECT_EQ(radio.radius, 20);
    const QColor before = radio.bgColor;
    radio.setTitle("1", ui::Control::Normal, 0, "#FF0000");
    EXPECT_EQ(radio.bgColor.red(), 255);
    // The colour is applied mostly transparent. The tolerance covers the rounding of the stored
    // alpha.
    EXPECT_NEAR(radio.bgColor.alphaF(), 0.28, 0.01);
    EXPECT_NE(radio.bgColor, before);
}

TEST_F(BaseViewsTest, OutlinedLabelDrawsMoreInkThanPlain)
{
    const auto ink = [](ui::Label &label) {
        const QImage image = ui::snapshot(label, 1.0);
        int count = 0;
        // Counting only pixels with an alpha above 100 leaves out the faint edges of smoothed
        // glyphs.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 100;
        return count;
    };
    LQLabel label(QRectF(0, 0, 80, 30));
    label.setText("88");
    label.setFont(ui::Font::bold(20));
    const int plain = ink(label);
    label.setTextBorderWithColor(Qt::white, 3);
    EXPECT_GT(ink(label), plain);
}

TEST_F(BaseViewsTest, GeometryAccessorsAndVisibility)
{
    auto view = std::make_shared<ui::View>(QRectF(10, 20, 30, 40));
    view->setWidth(50);
    EXPECT_EQ(view->frame(), QRectF(10, 20, 50, 40));
    // With a width of 50, a centre at 100 moves the left edge to 75. The vertical centre stays at
    // 20 + 40 / 2 = 40.
    view->setCenterX(100);
    EXPECT_EQ(view->centerY(), 40);
    EXPECT_FALSE(LQViewExtend::isDisplayedInScreen(view.get())); // no superview
    window->addSubview(view);
    EXPECT_TRUE(LQViewExtend::isDisplayedInScreen(view.get()));
    view->setHidden(true);
    EXPECT_FALSE(LQViewExtend::isDisplayedInScreen(view.get()));
    view->setHidden(false);
    view->setX(1000);
    EXPECT_FALSE(LQViewExtend::isDisplayedInScreen(view.get()));

    // The font follows the screen height relative to 667 points: 15 * 568 / 667 is about 12.77. A
    // second call on the same label, even with a taller screen, leaves the size alone, so scaling
    // does not add up.
    ui::Screen::main().setSize(QSizeF(320, 568));
    ui::Label label;
    label.setFont(ui::Font::system(15));
    label.setText("x");
    LQViewExtend::sizeToFitScreen(label);
    EXPECT_NEAR(ui::Font::pointSize(label.font()), 15 * 568.0 / 667, 0.01);
    ui::Screen::main().setSize(QSizeF(414, 736));
    LQViewExtend::sizeToFitScreen(label);
    EXPECT_NEAR(ui::Font::pointSize(label.font()), 15 * 568.0 / 667, 0.01); // kept
}

TEST_F(BaseViewsTest, CompressScalesByTheRulesOfLongPictures)
{
    // A side ratio of 3 still fits into the 500 by 500 box: 1000x3000 shrinks to a sixth, and the
    // width of 166.67 is cut to 166. At a ratio of 4 the picture counts as long and is scaled by
    // 0.7 instead, past the box. A picture that already fits keeps its size.
    struct Case {
        QSize size;
        QSize expected;
    } cases[] = {
        { { 1000, 3000 }, { 166, 500 } },
        { { 1000, 4000 }, { 700, 2800 } },
        { { 300, 200 }, { 300, 200 } },
    };
    for (const auto &c : cases) {
        QImage bitmap(c.size, QImage::Format_RGB32);
        bitmap.fill(Qt::gray);
        const ui::Image out = LQImageCompress::compressImage(ui::Image(bitmap), QSizeF(500, 500));
        EXPECT_EQ(out.size().toSize(), c.expected) << c.size.width() << "x" << c.size.height();
    }
    // Noise leaves JPEG little to save, so a limit of 1 can't be met, and the result must still be
    // a picture.
    QImage noise(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x ^ y) % 256));
    const ui::Image small = LQImageCompress::compressImage(ui::Image(noise), 1);
    EXPECT_FALSE(small.isNull()); // nothing fits: the quality-0.3 result
    EXPECT_FALSE(LQImageResize::isEqualWithImage(ui::Image(), ui::Image()));
    // The copy has pixel data of its own, so equality here is decided by content. Two null
    // pictures, in contrast, do not count as equal.
    EXPECT_TRUE(LQImageResize::isEqualWithImage(ui::Image(noise), ui::Image(noise.copy())));
}

TEST_F(BaseViewsTest, ClearPartsOfAPictureTurnWhiteNotBlackInItsJpeg)
{
    // A picture with rounded, transparent corners, as the demo's head picture has.
    QImage rounded(120, 120, QImage::Format_ARGB32_Premultiplied);
    // JPEG has no alpha channel, and a fully transparent premultiplied pixel is stored as zeros.
    // Dropping the alpha alone would turn the corners black, so the picture has to be laid on
    // white first.
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setBrush(Qt::darkGreen);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 120, 120), 30, 30);
    painter.end();
    const QImage sent
        = QImage::fromData(LQImageCompress::jpegData(ui::Image(rounded), 0.9), "JPEG");
    ASSERT_FALSE(sent.isNull());
    // The bounds leave room for JPEG loss. Dark green has a lightness of 64, well below 120.
    EXPECT_GT(sent.pixelColor(1, 1).lightness(), 240) << "the corner";
    EXPECT_LT(sent.pixelColor(60, 60).lightness(), 120) << "the picture itself";
}

TEST_F(BaseViewsTest, ResizeStandsPicturesUpright)
{
    QImage bitmap(4000, 3000, QImage::Format_RGB32);
    bitmap.fill(Qt::gray);
    // The stored bitmap is 4000x3000, but turned to the right it stands 3000 wide and 4000 high.
    // The asked size follows the stored sides, so 400x300 comes out as 300x400. fixOrientation
    // only turns the picture and keeps all its pixels.
    const ui::Image right(bitmap, 2.0, ui::Image::Orientation::Right);
    const ui::Image out = LQImageResize::resizedImageToSize(right, QSizeF(400, 300));
    EXPECT_EQ(out.bitmap().size(), QSize(300, 400));
    EXPECT_EQ(out.orientation(), ui::Image::Orientation::Up);
    EXPECT_EQ(LQImageResize::fixOrientation(right).bitmap().size(), QSize(3000, 4000));
}

} // namespace
