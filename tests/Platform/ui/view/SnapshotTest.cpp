#include "UiTestSupport.h"

#include "Blur.h"
#include "Snapshot.h"

#include <QPainter>

#include <functional>

using namespace uitest;
using ui::View;

namespace
{

class SnapshotTest : public UiTest
{
protected:
    // Pixels at scale 1: one pixel per point.
    QImage shot(View &view) { return ui::snapshot(view, 1.0); }
};

bool near(const QColor &a, const QColor &b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance
        && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

#define EXPECT_PIXEL(image, x, y, color)                                                           \
    EXPECT_TRUE(near((image).pixelColor(x, y), color))                                             \
        << "at " << (x) << "," << (y) << " got "                                                   \
        << (image).pixelColor(x, y).name(QColor::HexArgb).toStdString()

TEST_F(SnapshotTest, RoundedClippedBorderedView)
{
    auto card = std::make_shared<View>(QRectF(0, 0, 100, 100));
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(20);
    card->setClipsToBounds(true);
    card->setBorderWidth(4);
    card->setBorderColor(Qt::blue);
    auto overflow = std::make_shared<View>(QRectF(50, 50, 100, 100));
    overflow->setBackgroundColor(Qt::red);
    card->addSubview(overflow);

    const QImage image = shot(*card);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_PIXEL(image, 1, 1, QColor(Qt::transparent)); // cut corner
    EXPECT_PIXEL(image, 30, 30, QColor(Qt::white));
    EXPECT_PIXEL(image, 50, 1, QColor(Qt::blue)); // border over the background
    EXPECT_PIXEL(image, 75, 75, QColor(Qt::red)); // the subview, clipped...
    EXPECT_PIXEL(image, 98, 98, QColor(Qt::transparent)); // ...by the rounded corner
    EXPECT_PIXEL(image, 98, 70, QColor(Qt::blue)); // and the border drawn over it
}

TEST_F(SnapshotTest, AlphaAppliesToTheWholeGroup)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 40, 20));
    root->setBackgroundColor(Qt::white);
    auto group = std::make_shared<View>(QRectF(0, 0, 40, 20));
    group->setAlpha(0.5);
    root->addSubview(group);
    auto a = std::make_shared<View>(QRectF(0, 0, 30, 20));
    a->setBackgroundColor(Qt::black);
    auto b = std::make_shared<View>(QRectF(10, 0, 30, 20));
    b->setBackgroundColor(Qt::black);
    group->addSubview(a);
    group->addSubview(b);

    const QImage image = shot(*root);
    // Overlapping children do not darken each other: one grey everywhere.
    EXPECT_PIXEL(image, 5, 10, QColor(128, 128, 128));
    EXPECT_PIXEL(image, 20, 10, QColor(128, 128, 128));
    EXPECT_PIXEL(image, 35, 10, QColor(128, 128, 128));
}

TEST_F(SnapshotTest, RotatedView)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    auto bar = std::make_shared<View>(QRectF(10, 45, 80, 10)); // horizontal bar
    bar->setBackgroundColor(Qt::black);
    bar->setTransform(QTransform().rotate(90)); // now vertical
    root->addSubview(bar);

    const QImage image = shot(*root);
    EXPECT_PIXEL(image, 50, 15, QColor(Qt::black));
    EXPECT_PIXEL(image, 50, 85, QColor(Qt::black));
    EXPECT_PIXEL(image, 15, 50, QColor(Qt::white));
    EXPECT_PIXEL(image, 85, 50, QColor(Qt::white));
}

TEST_F(SnapshotTest, MaskPathAndMaskView)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 50));
    auto left = std::make_shared<View>(QRectF(0, 0, 50, 50));
    left->setBackgroundColor(Qt::green);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 50, 50));
    left->setMaskPath(circle);
    auto right = std::make_shared<View>(QRectF(50, 0, 50, 50));
    right->setBackgroundColor(Qt::green);
    auto maskView = std::make_shared<View>(QRectF(0, 0, 50, 25)); // opaque top half
    maskView->setBackgroundColor(Qt::black);
    right->setMaskView(maskView);
    root->addSubview(left);
    root->addSubview(right);

    const QImage image = shot(*root);
    EXPECT_PIXEL(image, 25, 25, QColor(Qt::green));
    EXPECT_PIXEL(image, 2, 2, QColor(Qt::transparent));
    EXPECT_PIXEL(image, 75, 10, QColor(Qt::green));
    EXPECT_PIXEL(image, 75, 40, QColor(Qt::transparent));
}

// A mask view cuts the whole view, drawn as a group or from its cached
// picture alike, and a mask moved between frames cuts where it now is.
TEST_F(SnapshotTest, MaskViewCutsGroupsAndRasterizedLayersAlike)
{
    for (const bool rasterized : { false, true }) {
        SCOPED_TRACE(rasterized ? "rasterized" : "group");
        auto root = std::make_shared<View>(QRectF(0, 0, 50, 50));
        auto masked = std::make_shared<View>(QRectF(0, 0, 50, 50));
        masked->setShouldRasterize(rasterized);
        auto inner = std::make_shared<View>(QRectF(0, 0, 50, 50));
        inner->setBackgroundColor(Qt::green);
        masked->addSubview(inner);
        auto maskView = std::make_shared<View>(QRectF(0, 0, 50, 25)); // opaque top half
        maskView->setBackgroundColor(Qt::black);
        masked->setMaskView(maskView);
        root->addSubview(masked);
        QImage image = shot(*root);
        EXPECT_PIXEL(image, 25, 10, QColor(Qt::green));
        EXPECT_PIXEL(image, 25, 40, QColor(Qt::transparent));
        inner->setBackgroundColor(Qt::blue); // redrawn under the same mask
        image = shot(*root);
        EXPECT_PIXEL(image, 25, 10, QColor(Qt::blue));
        EXPECT_PIXEL(image, 25, 40, QColor(Qt::transparent));
        if (rasterized)
            continue; // a rasterized layer is drawn anew when its own subtree changes
        maskView->setFrame(QRectF(0, 25, 50, 25)); // now the bottom half
        image = shot(*root);
        EXPECT_PIXEL(image, 25, 10, QColor(Qt::transparent));
        EXPECT_PIXEL(image, 25, 40, QColor(Qt::blue));
    }
}

TEST_F(SnapshotTest, ShadowFallsOutsideTheViewAndHiddenViewsDrawNothing)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    auto card = std::make_shared<View>(QRectF(20, 20, 40, 40));
    card->setBackgroundColor(Qt::white);
    card->setShadow(Qt::black, 1.0, 2, QPointF(10, 10));
    root->addSubview(card);
    auto hidden = std::make_shared<View>(QRectF(0, 0, 10, 10));
    hidden->setBackgroundColor(Qt::red);
    hidden->setHidden(true);
    root->addSubview(hidden);

    const QImage image = shot(*root);
    EXPECT_LT(image.pixelColor(65, 65).lightness(), 60); // under the shadow
    EXPECT_PIXEL(image, 40, 40, QColor(Qt::white)); // the card covers its own shadow
    EXPECT_PIXEL(image, 90, 30, QColor(Qt::white));
    EXPECT_PIXEL(image, 5, 5, QColor(Qt::white));
}

TEST_F(SnapshotTest, ScrolledBoundsMoveSubviewsButNotTheBackground)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 50, 100));
    root->setBackgroundColor(Qt::white);
    auto content = std::make_shared<View>(QRectF(0, 50, 50, 20));
    content->setBackgroundColor(Qt::black);
    root->addSubview(content);
    root->setBounds(QRectF(0, 40, 50, 100));

    const QImage image = shot(*root);
    EXPECT_PIXEL(image, 25, 15, QColor(Qt::black));
    EXPECT_PIXEL(image, 25, 50, QColor(Qt::white));
}

// Counts its own drawing.
class CountingView : public View
{
public:
    using View::View;
    int draws = 0;

protected:
    void draw(QPainter &, const QRectF &) override { ++draws; }
};

TEST_F(SnapshotTest, RasterizedLayerIsDrawnFromItsPictureUntilItsSubtreeChanges)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    auto layer = std::make_shared<View>(QRectF(10, 10, 40, 40));
    layer->setShouldRasterize(true);
    auto inner = std::make_shared<CountingView>(QRectF(0, 0, 40, 40));
    inner->setBackgroundColor(Qt::red);
    layer->addSubview(inner);
    root->addSubview(layer);

    EXPECT_PIXEL(shot(*root), 30, 30, QColor(Qt::red));
    EXPECT_PIXEL(shot(*root), 30, 30, QColor(Qt::red));
    EXPECT_EQ(inner->draws, 1) << "the second frame comes from the picture";

    layer->setCenter(QPointF(60, 60)); // moving the layer keeps its picture
    QImage image = shot(*root);
    EXPECT_PIXEL(image, 60, 60, QColor(Qt::red));
    EXPECT_PIXEL(image, 20, 20, QColor(Qt::white));
    EXPECT_EQ(inner->draws, 1);

    inner->setBackgroundColor(Qt::blue); // a change inside draws it anew
    EXPECT_PIXEL(shot(*root), 60, 60, QColor(Qt::blue));
    EXPECT_EQ(inner->draws, 2);
    auto added = std::make_shared<View>(QRectF(0, 0, 10, 10));
    added->setBackgroundColor(Qt::green);
    layer->addSubview(added);
    EXPECT_PIXEL(shot(*root), 45, 45, QColor(Qt::green));
    EXPECT_EQ(inner->draws, 3);
    added->removeFromSuperview();
    EXPECT_PIXEL(shot(*root), 45, 45, QColor(Qt::blue));
    EXPECT_EQ(ui::snapshot(*root, 2).pixelColor(120, 120), QColor(Qt::blue))
        << "a new scale draws it anew";
    EXPECT_EQ(inner->draws, 5);
}

// The pictures of rasterized layers are swept of dropped views' once there
// are many; a sweep while a rasterized layer draws its rasterized subviews
// keeps the picture being made.
TEST_F(SnapshotTest, RasterizedLayersInsideARasterizedLayerSurviveASweep)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    for (int i = 0; i < 80; ++i) {
        auto dot = std::make_shared<View>(QRectF(i, 0, 1, 1));
        dot->setShouldRasterize(true);
        dot->setBackgroundColor(Qt::black);
        root->addSubview(dot);
    }
    shot(*root);
    auto outer = std::make_shared<View>(QRectF(0, 10, 60, 60));
    outer->setShouldRasterize(true);
    outer->setBackgroundColor(Qt::blue);
    auto inner = std::make_shared<View>(QRectF(20, 20, 20, 20));
    inner->setShouldRasterize(true);
    inner->setBackgroundColor(Qt::green);
    outer->addSubview(inner);
    root->addSubview(outer);
    const QImage image = shot(*root);
    EXPECT_PIXEL(image, 5, 15, QColor(Qt::blue));
    EXPECT_PIXEL(image, 30, 40, QColor(Qt::green));
}

// A picture-like backdrop, a badge with text or a scrolling mark, drawn by
// hand so that they stand for what a room draws under and in its header.
// (Text blended over a picture or over the window differs at its edges by
// more than rounding, in the drawing engine itself: the moving one has none.)
class ShadedView : public CountingView
{
public:
    ShadedView(const QRectF &frame, bool withText = true)
        : CountingView(frame)
        , m_withText(withText)
    {
    }

protected:
    void draw(QPainter &painter, const QRectF &rect) override
    {
        CountingView::draw(painter, rect);
        QLinearGradient shade(rect.topLeft(), rect.bottomRight());
        shade.setColorAt(0, QColor(30, 90, 160));
        shade.setColorAt(1, QColor(200, 120, 40, 160));
        painter.fillRect(rect, shade);
        if (m_withText) {
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("line 直播 42"));
        } else {
            painter.setBrush(QColor(255, 255, 255, 200));
            painter.drawEllipse(rect.adjusted(rect.width() / 3, 2.3, -rect.width() / 3, -2.3));
        }
    }

private:
    bool m_withText;
};

// Pixels of two pictures of one size that differ by more than tolerance in a channel.
int pixelsApart(const QImage &a, const QImage &b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > tolerance
                || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance
                || std::abs(qAlpha(p) - qAlpha(q)) > tolerance;
        }
    }
    return count;
}

// A header drawn from its picture while a line scrolls across its clipped
// strip: the line is drawn over the picture, which is made once, and the
// frame is the plain drawing's wherever the line stands and however the views
// between them are faded or moved: pixel for pixel, but for the rounding of
// blending in another order (by which any picture and the plain drawing differ).
TEST_F(SnapshotTest, ViewDrawnOverItsRasterizedAncestorsLooksAsDrawnInThem)
{
    constexpr int kRounding = 1;
    struct Scene {
        std::shared_ptr<View> root = std::make_shared<ShadedView>(QRectF(0, 0, 200, 100));
        std::shared_ptr<View> header = std::make_shared<View>(QRectF(10, 10, 180, 70));
        std::shared_ptr<CountingView> badge = std::make_shared<ShadedView>(QRectF(120, 4, 50, 30));
        std::shared_ptr<View> strip = std::make_shared<View>(QRectF(0, 40, 180, 20));
        std::shared_ptr<View> content = std::make_shared<View>(QRectF(5.5, 0, 170, 20));
        std::shared_ptr<View> line = std::make_shared<ShadedView>(QRectF(40, 2, 120, 16), false);

        Scene(bool rasterized, bool drawnOver)
        {
            header->setBackgroundColor(QColor(0, 0, 0, 90));
            header->addSubview(badge);
            content->setClipsToBounds(true);
            content->addSubview(std::make_shared<ShadedView>(QRectF(0, 0, 20, 20)));
            line->setShadow(Qt::gray, 1, 1, { 0.5, 0.5 });
            content->addSubview(line);
            strip->addSubview(content);
            header->addSubview(strip);
            root->addSubview(header);
            header->setShouldRasterize(rasterized);
            content->setShouldRasterize(rasterized); // a picture inside a picture
            line->setDrawnOverAncestorPictures(drawnOver);
        }
    };
    Scene drawnOver(true, true);
    Scene plain(false, false);
    const auto scenes = { &drawnOver, &plain };
    const auto expectSame = [&](const char *what) {
        EXPECT_EQ(
            pixelsApart(ui::snapshot(*drawnOver.root, 2), ui::snapshot(*plain.root, 2), kRounding),
            0)
            << what;
    };
    for (const qreal x : { 40.0, 12.25, -30.5, -95.75, 150.0 }) {
        for (Scene *scene : scenes)
            scene->line->setCenter({ x, 10 });
        expectSame("scrolled");
    }
    EXPECT_EQ(drawnOver.badge->draws, 1) << "the header's picture stays while the line moves";

    const std::vector<std::pair<const char *, std::function<void(Scene &)>>> changes {
        { "hidden line", [](Scene &s) { s.line->setHidden(true); } },
        { "line back, strip moved",
            [](Scene &s) {
                s.line->setHidden(false);
                s.strip->setCenter({ 90, 52 });
            } },
        { "strip faded", [](Scene &s) { s.strip->setAlpha(0.5); } },
        { "header faded",
            [](Scene &s) {
                s.strip->setAlpha(1);
                s.header->setAlpha(0.6);
            } },
        { "line gone", [](Scene &s) { s.line->removeFromSuperview(); } },
    };
    for (const auto &[what, change] : changes) {
        for (Scene *scene : scenes)
            change(*scene);
        expectSame(what);
        expectSame(what); // and from the pictures kept
    }
}

// A rectangle's shadow comes from pieces of one small blurred tile; the
// same rectangle given as a shadow path is blurred whole. Both look alike.
TEST_F(SnapshotTest, ShadowOfBoundsMatchesTheShadowOfTheSamePath)
{
    const auto draw = [](bool asPath) {
        auto root = std::make_shared<View>(QRectF(0, 0, 120, 100));
        root->setBackgroundColor(Qt::white);
        auto card = std::make_shared<View>(QRectF(20, 20, 70, 50));
        card->setBackgroundColor(QColor(0, 0, 0, 0)); // clear: the whole shadow shows
        card->setCornerRadius(6);
        card->setShadow(QColor(0, 0, 200), 0.7, 4, QPointF(3, 5));
        if (asPath) {
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, 70, 50), 6, 6);
            card->setShadowPath(path);
        }
        root->addSubview(card);
        return ui::snapshot(*root, 2);
    };
    const QImage pieces = draw(false);
    const QImage whole = draw(true);
    int differing = 0;
    for (int y = 0; y < pieces.height(); ++y) {
        for (int x = 0; x < pieces.width(); ++x)
            differing += near(pieces.pixelColor(x, y), whole.pixelColor(x, y), 3) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(pieces.pixelColor(110, 100).blue() - pieces.pixelColor(110, 100).red(), 100)
        << "under the shadow";
    EXPECT_PIXEL(pieces, 230, 190, QColor(Qt::white));
}

TEST_F(SnapshotTest, BlurTreatsRowsAndColumnsAlike)
{
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.fillRect(QRect(5, 3, 20, 9), QColor(200, 40, 90));
        p.fillRect(QRect(28, 14, 6, 6), QColor(10, 120, 250, 180));
    }
    const QTransform turn = QTransform().rotate(90);
    QImage rows = image;
    ui::Blur::apply(rows, 6);
    QImage columns = image.transformed(turn);
    ui::Blur::apply(columns, 6);
    // The same premultiplied pixels, up to the rounding of the other order of passes.
    const QImage back = columns.transformed(turn.inverted());
    ASSERT_EQ(back.size(), rows.size());
    for (int y = 0; y < rows.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(back.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(rows.constScanLine(y));
        for (int x = 0; x < rows.width(); ++x) {
            for (const int shift : { 0, 8, 16, 24 })
                ASSERT_LE(std::abs(int(a[x] >> shift & 0xff) - int(b[x] >> shift & 0xff)), 2)
                    << x << "," << y;
        }
    }
    EXPECT_GT(qAlpha(rows.pixel(3, 7)), 0) << "spreads past the edge";
    EXPECT_LT(qAlpha(rows.pixel(15, 7)), 255) << "and softens it";
}

} // namespace
