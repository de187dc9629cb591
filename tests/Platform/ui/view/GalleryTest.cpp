/*
 * Builds one window full of labels, buttons, images, small controls and layered views, then
 * renders it to a PNG at the path the build defines as LQ_GALLERY_PNG. The test at the end calls
 * the add methods one after another. They share only the fixture's window, and their fixed
 * coordinates give each a horizontal band of its own, from y 10 down to about 586 of the window's
 * 667 points. A control that is added or enlarged must therefore stay inside its band. The
 * assertions cover the picture's size and that it was saved, not how the controls look.
 */
#include "UiTestSupport.h"

#include "ActivityIndicator.h"
#include "BlurView.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "PageControl.h"
#include "Snapshot.h"
#include "Switch.h"

#include <QLinearGradient>
#include <QPainter>

using namespace uitest;

namespace
{

// A picture drawn here, so the gallery does not depend on resources.
ui::Image swatch(const QColor &a, const QColor &b, QSize size = { 40, 40 })
{
    // The bitmap has two pixels to the point and is handed over with scale 2: the default 40 x 40
    // swatch is 80 x 80 pixels, and its corner radius of 16 pixels is 8 points.
    QImage bitmap(size * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this the corners outside the rounded
    // rectangle would show garbage.
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, bitmap.width(), bitmap.height());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(bitmap.rect(), 16, 16);
    return ui::Image(bitmap, 2);
}

class GalleryTest : public UiTest
{
protected:
    // The label is returned so that callers can refine it; a font set afterwards replaces the one
    // given by size here.
    std::shared_ptr<ui::Label> label(const QRectF &frame, const QString &text, qreal size = 14)
    {
        auto l = add<ui::Label>(frame);
        l->setFont(ui::Font::system(size));
        l->setText(text);
        return l;
    }
    void addLabels();
    void addButtons();
    void addImages();
    void addSmallControls();
    void addLayers();
};

void GalleryTest::addLabels()
{
    label(QRectF(12, 10, 351, 22), QStringLiteral("Gallery 控件一览"), 18)
        ->setFont(ui::Font::bold(18));
    // Sixteen full-width characters at 14 points need about 224 points, more than the 170 of the
    // frame, so the text has to be cut.
    auto cut = label(QRectF(12, 36, 170, 20), QStringLiteral("尾部截断的一行很长很长的文字内容"));
    auto wrap = label(QRectF(12, 58, 170, 54),
        QStringLiteral(
            "Wrapped text over three lines, then cut with an ellipsis at the end of it all"));
    wrap->setNumberOfLines(3);
    wrap->setFont(ui::Font::system(12));
    auto shrink = label(
        QRectF(192, 36, 170, 20), QStringLiteral("Shrinks to fit its width, 0.5 at least"), 16);
    // With a font of 16 points and a least factor of 0.5, the text may shrink to 8 points and no
    // further.
    shrink->setAdjustsFontSizeToFitWidth(true);
    shrink->setMinimumScaleFactor(0.5);

    // Attributes belong to the run they are appended with, so the plain pieces in between keep the
    // label's own look.
    ui::TextAttributes orange;
    orange.foregroundColor = QColor("#FF6600");
    orange.font = ui::Font::bold(16);
    ui::TextAttributes under;
    under.underline = true;
    under.foregroundColor = QColor("#1E88E5");
    ui::AttributedString rich(QStringLiteral("送出 "));
    rich.append(QStringLiteral("玫瑰"), orange);
    rich.append(
        ui::AttributedString::attachment({ swatch(Qt::red, Qt::yellow), QRectF(0, -3, 16, 16) }));
    rich.append(QStringLiteral(" x 99 "));
    rich.append(QStringLiteral("link"), under);
    auto attributed = add<ui::Label>(QRectF(192, 60, 170, 24));
    attributed->setAttributedText(rich);
    auto centered = label(QRectF(192, 88, 170, 24), QStringLiteral("Centered, shadowed"));
    centered->setTextAlignment(Qt::AlignCenter);
    centered->setTextColor(Qt::white);
    centered->setBackgroundColor(QColor("#212223"));
    centered->setShadow(QColor(0, 0, 0, 200), QPointF(1, 1));
}

// The upper row shows one picture in the normal, highlighted and disabled states. No picture is
// set for the last two states, so what differs there comes from the button's own drawing.
void GalleryTest::addButtons()
{
    const qreal y = 124;
    auto plain = add<ui::Button>(QRectF(12, y, 100, 36));
    plain->setTitle(QStringLiteral("关注"));
    plain->setBackgroundImage(
        swatch(QColor("#FF8A00"), QColor("#FF3D00")).resizableImage({ 10, 10, 10, 10 }));
    auto held = add<ui::Button>(QRectF(124, y, 100, 36));
    held->setTitle("Held");
    held->setBackgroundImage(
        swatch(QColor("#FF8A00"), QColor("#FF3D00")).resizableImage({ 10, 10, 10, 10 }));
    held->setHighlighted(true);
    auto disabled = add<ui::Button>(QRectF(236, y, 127, 36));
    disabled->setTitle("Disabled");
    disabled->setBackgroundImage(
        swatch(QColor("#FF8A00"), QColor("#FF3D00")).resizableImage({ 10, 10, 10, 10 }));
    disabled->setEnabled(false);

    auto system = add<ui::Button>(QRectF(12, y + 44, 100, 30));
    system->setTitle("System");
    // Built directly, to pass the type along with the frame, and so it has to be added to the
    // window by hand.
    auto systemImage
        = std::make_shared<ui::Button>(QRectF(124, y + 44, 100, 30), ui::Button::Type::System);
    systemImage->setTitle(" Tinted");
    systemImage->setImage(swatch(Qt::black, Qt::black, { 16, 16 }));
    window->addSubview(systemImage);
    auto selected = add<ui::Button>(QRectF(236, y + 44, 127, 30));
    selected->setTitle("Select");
    // The title and colour for Selected stand beside the normal ones and show once setSelected is
    // called below.
    selected->setTitle(QStringLiteral("已选中"), ui::Control::Selected);
    selected->setTitleColor(QColor("#212223"));
    selected->setTitleColor(QColor("#FF6600"), ui::Control::Selected);
    selected->setBorderWidth(1);
    selected->setBorderColor(QColor("#FF6600"));
    selected->setCornerRadius(15);
    selected->setSelected(true);
    system->setTitleColor(QColor("#007AFF"));
}

// The 60 x 30 picture differs in shape from the 80 x 50 views, so the modes can be told apart:
// fitting scales by 80/60 to 80 x 40, filling by 50/30 to 100 x 50, and centring leaves 60 x 30.
void GalleryTest::addImages()
{
    const qreal y = 214;
    const ui::ContentMode modes[] = { ui::ContentMode::ScaleToFill, ui::ContentMode::ScaleAspectFit,
        ui::ContentMode::ScaleAspectFill, ui::ContentMode::Center };
    const ui::Image picture = swatch(QColor("#00C853"), QColor("#2962FF"), { 60, 30 });
    for (int i = 0; i < 4; ++i) {
        auto view = add<ui::ImageView>(QRectF(12 + i * 90, y, 80, 50));
        view->setImage(picture);
        view->setContentMode(modes[i]);
        view->setBackgroundColor(QColor("#E0E0E0"));
        // Aspect fill is 20 points wider than its view and would run over the neighbour, only 10
        // points away.
        view->setClipsToBounds(true);
    }
    // The frame is 24 high, just the sum of the top and bottom insets of 12, while the width
    // stretches far beyond the picture's 40.
    auto stretched = add<ui::ImageView>(QRectF(12, y + 58, 351, 24));
    stretched->setImage(
        swatch(QColor("#AB47BC"), QColor("#7E57C2")).resizableImage({ 12, 12, 12, 12 }));
}

void GalleryTest::addSmallControls()
{
    const qreal y = 312;
    // The frames give the switches a position only; their width and height are zero.
    auto off = add<ui::Switch>(QRectF(12, y, 0, 0));
    auto on = add<ui::Switch>(QRectF(72, y, 0, 0));
    on->setOn(true);
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
    spinner->setCenter(QPointF(150, y + 15));
    window->addSubview(spinner);
    spinner->startAnimating();
    auto pagesBack = add(QRectF(180, y, 183, 31));
    pagesBack->setBackgroundColor(QColor("#212223"));
    pagesBack->setCornerRadius(8);
    // Coordinates are those of pagesBack: 37 high from -3 puts the middle at 15.5, the middle of
    // the 31-point backing.
    auto pages = add<ui::PageControl>(QRectF(0, -3, 183, 37), pagesBack.get());
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
}

void GalleryTest::addLayers()
{
    const qreal y = 360;
    auto backdrop = add(QRectF(12, y, 351, 120));
    // Stripes 30 wide every 60 points leave gaps as wide as themselves, which gives the blur views
    // sharp edges and changing hues to work on.
    for (int i = 0; i < 6; ++i) {
        auto stripe = add(QRectF(i * 60, 0, 30, 120), backdrop.get());
        stripe->setBackgroundColor(QColor::fromHsv(i * 60, 200, 240));
    }
    auto light
        = std::make_shared<ui::BlurView>(ui::BlurView::Style::Light, QRectF(10, 20, 160, 80));
    auto dark = std::make_shared<ui::BlurView>(ui::BlurView::Style::Dark, QRectF(181, 20, 160, 80));
    backdrop->addSubview(light);
    backdrop->addSubview(dark);
    dark->setCornerRadius(12);
    dark->setClipsToBounds(true);

    const qreal y2 = y + 136;
    // A radius of 45 is half the side of 90, which makes a circle. The square picture inside is
    // cut to it only because this view clips.
    auto rounded = add(QRectF(12, y2, 90, 90));
    rounded->setBackgroundColor(Qt::white);
    rounded->setCornerRadius(45);
    rounded->setClipsToBounds(true);
    rounded->setBorderWidth(3);
    rounded->setBorderColor(QColor("#FF6600"));
    auto inner = add<ui::ImageView>(QRectF(0, 0, 90, 90), rounded.get());
    inner->setImage(swatch(QColor("#26C6DA"), QColor("#3949AB")));

    auto card = add(QRectF(122, y2, 110, 90));
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(8);
    card->setShadow(Qt::black, 0.5, 4, QPointF(2, 3));
    auto cardLabel = std::make_shared<ui::Label>(QRectF(0, 30, 110, 30));
    cardLabel->setText("Shadow");
    cardLabel->setTextAlignment(Qt::AlignCenter);
    card->addSubview(cardLabel);

    // Transparency and the turn of 20 degrees are set on the parent alone, so the label inside
    // shows whether both carry over to subviews.
    auto rotated = add(QRectF(262, y2 + 15, 80, 60));
    rotated->setBackgroundColor(QColor("#FF6600"));
    rotated->setAlpha(0.8);
    rotated->setTransform(QTransform().rotate(20));
    auto rotatedLabel = std::make_shared<ui::Label>(QRectF(0, 0, 80, 60));
    rotatedLabel->setText(QStringLiteral("旋转"));
    rotatedLabel->setTextColor(Qt::white);
    rotatedLabel->setTextAlignment(Qt::AlignCenter);
    rotated->addSubview(rotatedLabel);
}

TEST_F(GalleryTest, WritesThePng)
{
    window->setBackgroundColor(QColor("#F4F4F4"));
    addLabels();
    addButtons();
    addImages();
    addSmallControls();
    addLayers();
    const QImage image = ui::snapshot(*window);
    // The 375 x 667 point window at two pixels to the point.
    ASSERT_EQ(image.size(), QSize(750, 1334));
    ASSERT_TRUE(image.save(QStringLiteral(LQ_GALLERY_PNG)));
}

} // namespace
