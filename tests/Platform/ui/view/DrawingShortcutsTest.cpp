// The renderer's shortcuts (banded blends, covered backgrounds left unfilled,
// views that cannot reach the device skipped, rounded clips cut by a mask,
// rounded fills from kept pictures, pictures pre-scaled once) must not change
// what is drawn.
#include "UiTestSupport.h"

#include "Font.h"
#include "GradientLayer.h"
#include "Image.h"
#include "ImageView.h"
#include "NavigationBar.h"
#include "PrescaledImages.h"
#include "RowBands.h"
#include "Snapshot.h"
#include "TextLayout.h"
#include "ViewRenderer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>

using namespace uitest;
using ui::View;

namespace
{

class DrawingShortcutsTest : public UiTest
{
};

// Counts its own drawing.
class DrawCountingView : public View
{
public:
    using View::View;
    int draws = 0;

protected:
    void draw(QPainter &, const QRectF &) override { ++draws; }
};

int largestChannelDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest
                = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

// A picture that fades out towards its edges, as drawn pictures mostly do,
// with colour running across it.
QImage fadingPicture(QSize size, bool warm)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const qreal bump = std::sin(M_PI * (x + 0.5) / size.width())
                * std::sin(M_PI * (y + 0.5) / size.height());
            const int a = int(255 * bump);
            const int r = warm ? 255 : 40, g = 255 * x / size.width(),
                      b = warm ? 60 : 255 * y / size.height();
            picture.setPixel(x, y, qRgba(r * a / 255, g * a / 255, b * a / 255, a));
        }
    }
    return picture;
}

// Every background filled whole, then each view's own drawing and its
// subviews, placed by translation: the drawing with nothing left out.
void drawEverything(QPainter &painter, View &view)
{
    const ui::LayerState &state = view.presentationLayer();
    if (state.hidden)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * state.alpha);
    if (state.backgroundColor.isValid())
        painter.fillRect(state.bounds, state.backgroundColor);
    painter.save();
    painter.translate(state.bounds.topLeft());
    view.draw(painter, QRectF(QPointF(0, 0), state.bounds.size()));
    painter.restore();
    if (view.clipsToBounds())
        painter.setClipRect(state.bounds, Qt::IntersectClip);
    for (const auto &subview : view.subviews()) {
        painter.save();
        painter.setTransform(subview->presentationLayer().toSuperview(), true);
        drawEverything(painter, *subview);
        painter.restore();
    }
    painter.restore();
}

// A backdrop with colour running across it, so a wrong blend shows.
QImage roundedFillBackdrop(QSize size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / image.width(), 90, 255 * y / image.height()));
    return image;
}

// A device that keeps, for every picture drawn on it, whether the painter
// asked for smooth scaling then.
class HintRecordingDevice : public QPaintDevice
{
public:
    HintRecordingDevice(QSize size, qreal dpr)
        : m_size(size)
        , m_dpr(dpr)
    {
    }
    std::vector<bool> smoothDraws() const { return m_engine.smoothDraws; }
    // The size of every picture drawn on it.
    std::vector<QSize> imageSizes() const { return m_engine.imageSizes; }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDevicePixelRatio:
            return int(m_dpr);
        case PdmDevicePixelRatioScaled:
            return int(m_dpr * devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        default:
            return 100;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        std::vector<bool> smoothDraws;
        std::vector<QSize> imageSizes;
        bool smooth = false;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyHints)
                smooth = state.renderHints().testFlag(QPainter::SmoothPixmapTransform);
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawImage(
            const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
        {
            smoothDraws.push_back(smooth);
            imageSizes.push_back(image.size());
        }
        // Fills and outlines leave no record.
        void drawRects(const QRectF *, int) override { }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        Type type() const override { return User; }
    };
    QSize m_size;
    qreal m_dpr;
    mutable Engine m_engine;
};

} // namespace

// A background is filled only where it shows: opaque subviews, and an opaque
// picture that fills its image view, hide the rest; anything less than
// opaque hides nothing. The frame is the drawing with every background
// filled whole, pixel for pixel; at a scale that puts the covers' edges
// between pixels, the frame with the root's background filled whole by a
// view of its own behind it.
TEST_F(DrawingShortcutsTest, ABackgroundIsFilledOnlyWhereItShows)
{
    QImage opaque(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(6 * x, 8 * y, 90));
    QImage holed = opaque.copy();
    holed.setPixel(39, 29, qRgba(0, 0, 0, 128));
    const auto picture = [](const QImage &bitmap, ui::ContentMode mode, const QRectF &frame) {
        auto view = std::make_shared<ui::ImageView>(frame);
        view->setImage(ui::Image(bitmap));
        view->setContentMode(mode);
        view->setClipsToBounds(true);
        view->setBackgroundColor(Qt::green);
        return view;
    };
    const QRectF top(0, 0, 200, 100), whole(0, 0, 200, 200);
    const struct {
        const char *name;
        std::function<View::Ptr()> cover;
        std::vector<QRectF> shown; // of the root's background (an image view's own hides it)
        std::vector<QRectF> coverShown; // of the cover's own background, in its bounds
    } cases[] = {
        { "an opaque top half",
            [&] {
                auto half = std::make_shared<View>(top);
                half->setBackgroundColor(Qt::white);
                return half;
            },
            { QRectF(0, 100, 200, 100) }, { top } },
        { "a faded top half",
            [&] {
                auto half = std::make_shared<View>(top);
                half->setBackgroundColor(Qt::white);
                half->setAlpha(0.5);
                return half;
            },
            { whole }, { top } },
        { "an opaque picture filling the top half",
            [&] { return picture(opaque, ui::ContentMode::ScaleToFill, top); },
            { QRectF(0, 100, 200, 100) }, {} },
        { "an opaque picture filling all, cut to the view",
            [&] { return picture(opaque, ui::ContentMode::ScaleAspectFill, whole); }, {}, {} },
        { "a picture with one translucent pixel",
            [&] { return picture(holed, ui::ContentMode::ScaleAspectFill, whole); }, {},
            { whole } },
        { "an opaque navigation bar",
            [&] {
                auto bar = std::make_shared<ui::NavigationBar>();
                bar->setFrame(top);
                bar->setTranslucent(false);
                bar->setBarTintColor(QColor(0x22, 0x22, 0x22));
                return bar;
            },
            { QRectF(0, 100, 200, 100) }, {} },
        { "a translucent navigation bar",
            [&] {
                auto bar = std::make_shared<ui::NavigationBar>();
                bar->setFrame(top);
                return bar;
            },
            { whole }, { top } },
        { "an opaque picture fitted inside",
            [&] { return picture(opaque, ui::ContentMode::ScaleAspectFit, whole); }, {},
            { whole } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>(whole);
        root->setBackgroundColor(Qt::red);
        const View::Ptr cover = c.cover();
        root->addSubview(cover);
        QImage device(400, 400, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&device);
            p.scale(2, 2);
            EXPECT_EQ(
                ui::ViewRenderer::shownBackground(p, *root, root->presentationLayer()), c.shown);
            p.setTransform(cover->presentationLayer().toSuperview(), true);
            EXPECT_EQ(ui::ViewRenderer::shownBackground(p, *cover, cover->presentationLayer()),
                c.coverShown);
        }
        QImage expected(400, 400, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(2);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            drawEverything(p, *root);
        }
        EXPECT_EQ(largestChannelDifference(ui::snapshot(*root, 2), expected), 0);

        const qreal between = 449.0 / 375;
        const QImage drawn = ui::snapshot(*root, between);
        auto apart = std::make_shared<View>(whole);
        auto behind = std::make_shared<View>(whole);
        behind->setBackgroundColor(Qt::red);
        apart->addSubview(behind);
        auto uncovered = std::make_shared<View>(whole);
        uncovered->addSubview(c.cover());
        apart->addSubview(uncovered);
        EXPECT_EQ(largestChannelDifference(drawn, ui::snapshot(*apart, between)), 0)
            << "between pixels";
    }
}

// An opaque picture that fills its image view hides the view's background at
// any opacity and scale, as one layer would: faded, or drawn at a scale whose
// edges fall between pixels, the view shows the picture over what is behind
// it and nothing of its background. A fitted picture leaves it showing.
TEST_F(DrawingShortcutsTest, APictureFillingItsViewHidesItsBackgroundAtAnyOpacityAndScale)
{
    QImage opaque(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(6 * x, 8 * y, 90));
    const struct {
        ui::ContentMode mode;
        bool hides;
    } modes[]
        = { { ui::ContentMode::ScaleToFill, true }, { ui::ContentMode::ScaleAspectFit, false } };
    for (const auto &m : modes) {
        for (const qreal alpha : { 1.0, 0.6 }) {
            for (const qreal scale : { 2.0, 449.0 / 375 }) {
                SCOPED_TRACE(QStringLiteral("mode %1, alpha %2, scale %3")
                                 .arg(int(m.mode))
                                 .arg(alpha)
                                 .arg(scale)
                                 .toStdString());
                const auto drawn = [&](bool withBackground) {
                    auto root = std::make_shared<View>(QRectF(0, 0, 200, 200));
                    root->setBackgroundColor(Qt::red);
                    auto view = std::make_shared<ui::ImageView>(QRectF(10, 10, 180, 180));
                    view->setImage(ui::Image(opaque));
                    view->setContentMode(m.mode);
                    view->setAlpha(alpha);
                    if (withBackground)
                        view->setBackgroundColor(Qt::green);
                    root->addSubview(view);
                    return ui::snapshot(*root, scale);
                };
                const int difference = largestChannelDifference(drawn(true), drawn(false));
                if (m.hides)
                    EXPECT_EQ(difference, 0);
                else
                    EXPECT_GT(difference, 100);
            }
        }
    }
}

// A picture drawn upright at a size of its own again is resampled and kept,
// then blitted (a size drawn once keeps nothing); drawn anywhere else it takes the scaled drawing.
// Either way it looks as the scaled drawing does: the same on whole pixels, at most half a pixel
// off the grid elsewhere.
TEST_F(DrawingShortcutsTest, PrescaledPicturesDrawWhatTheScaledDrawingDraws)
{
    const ui::Image cool(fadingPicture(QSize(30, 24), false), 2),
        warm(fadingPicture(QSize(30, 24), true), 2);
    const struct {
        const char *name;
        const ui::Image &image;
        QTransform transform;
        QRectF target;
        qreal opacity = 1;
        qreal dpr = 1;
        bool prescaled = true;
        int tolerance = 1;
    } cases[] = {
        { "grown on whole pixels", cool, QTransform::fromScale(2, 2), QRectF(5, 4, 40, 32) },
        { "the same picture at another size", cool, QTransform::fromScale(2, 2),
            QRectF(5, 4, 25, 20) },
        { "another picture of the same size", warm, QTransform::fromScale(2, 2),
            QRectF(5, 4, 25, 20) },
        { "shrunk, half seen", cool, QTransform(), QRectF(7, 3, 20, 16), 0.5 },
        { "on a device of two pixels a point", cool, QTransform::fromTranslate(3, 2),
            QRectF(1, 1, 22, 18), 1, 2 },
        { "off the grid", cool,
            QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(0.3, 0.7),
            QRectF(2.2, 3.1, 27.3, 21.9), 1, 1, true, 12 },
        { "turned", cool, QTransform().rotate(20), QRectF(10, 0, 30, 24), 1, 1, false },
        { "mirrored", cool, QTransform::fromScale(-2, 2) * QTransform::fromTranslate(90, 0),
            QRectF(2, 2, 30, 24), 1, 1, false },
        { "one to one", cool, QTransform::fromScale(2, 2), QRectF(3, 3, 15, 12), 1, 1, false },
    };
    ui::PrescaledImages::clear();
    qsizetype keptBefore = 0;
    for (const auto &c : cases) {
        QImage direct(QSize(100, 80) * c.dpr, QImage::Format_ARGB32_Premultiplied),
            shortcut = direct;
        for (QImage *image : { &direct, &shortcut }) {
            image->setDevicePixelRatio(c.dpr);
            image->fill(QColor(30, 30, 60));
            QPainter p(image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.setTransform(c.transform);
            p.setOpacity(c.opacity);
            if (image == &direct)
                p.drawImage(c.target, c.image.bitmap());
            else
                c.image.draw(p, c.target);
        }
        EXPECT_LE(largestChannelDifference(direct, shortcut), c.tolerance) << c.name;
        EXPECT_EQ(ui::PrescaledImages::cachedCount(), keptBefore)
            << c.name << ": a size drawn once is not kept";
        // A second draw keeps its copy, a third blits it: the same pixels each time.
        const auto drawAgain = [&] {
            QImage again(direct.size(), QImage::Format_ARGB32_Premultiplied);
            again.setDevicePixelRatio(c.dpr);
            again.fill(QColor(30, 30, 60));
            QPainter p(&again);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.setTransform(c.transform);
            p.setOpacity(c.opacity);
            c.image.draw(p, c.target);
            p.end();
            return again;
        };
        EXPECT_EQ(drawAgain(), shortcut) << c.name;
        const qsizetype kept = ui::PrescaledImages::cachedCount();
        EXPECT_EQ(drawAgain(), shortcut) << c.name;
        EXPECT_EQ(ui::PrescaledImages::cachedCount(), kept) << c.name;
        EXPECT_EQ(kept > keptBefore, c.prescaled) << c.name;
        keptBefore = kept;
    }
    // A tinted template is made anew on every draw: it is never kept.
    QImage tinted(60, 48, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    QPainter p(&tinted);
    p.setRenderHints(QPainter::SmoothPixmapTransform);
    const qsizetype kept = ui::PrescaledImages::cachedCount();
    cool.withRenderingMode(ui::Image::RenderingMode::Template)
        .draw(p, QRectF(0, 0, 60, 48), Qt::red);
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), kept);
    EXPECT_EQ(tinted.pixelColor(30, 24).red(), 255);
    EXPECT_EQ(tinted.pixelColor(30, 24).green(), 0);
}

// A picture view with nothing else to draw is placed on the device without
// the painter being saved and moved for it, and finds its pre-scaled copy on
// itself: it draws what the painter placed view by view draws, on devices of
// one and two pixels a point, whatever it shows (a copy, a fallback to the
// plain drawing), inside a clip or cut by it, and when its picture changes or
// the kept copies go.
TEST_F(DrawingShortcutsTest, PictureViewsPlacedDirectlyDrawWhatThePlacedPainterDraws)
{
    const ui::Image cool(fadingPicture(QSize(30, 24), false), 2),
        warm(fadingPicture(QSize(30, 24), true), 2);
    auto root = std::make_shared<View>(QRectF(0, 0, 120, 100));
    root->setBackgroundColor(QColor(30, 30, 60));
    // A page's rectangular clip: pictures wholly inside it and some cut by it.
    auto page = std::make_shared<View>(QRectF(2, 1, 100, 90));
    page->setClipsToBounds(true);
    root->addSubview(page);
    auto rain = std::make_shared<View>(QRectF(2.3, 1.6, 110, 90));
    rain->setTransform(QTransform::fromScale(1.3, 1.3));
    page->addSubview(rain);
    const struct {
        QRectF frame;
        const ui::Image &image;
        ui::ContentMode mode = ui::ContentMode::ScaleToFill;
        qreal alpha = 1;
        qreal scale = 1;
    } pictures[] = {
        { QRectF(3.3, 4.1, 22.7, 18.2), cool },
        { QRectF(30, 10, 40, 20), warm, ui::ContentMode::ScaleAspectFit, 0.45 },
        { QRectF(10, 40, 30, 24), cool, ui::ContentMode::ScaleToFill, 0.8, 0.6 }, // growing
        { QRectF(-12, 60, 30, 24), warm }, // partly off the device
        { QRectF(60, 50, 15, 12), warm, ui::ContentMode::Center }, // its own size
    };
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (const auto &p : pictures) {
        auto view = std::make_shared<ui::ImageView>(p.frame);
        view->setImage(p.image);
        view->setContentMode(p.mode);
        view->setAlpha(p.alpha);
        view->setTransform(QTransform::fromScale(p.scale, p.scale));
        rain->addSubview(view);
        views.push_back(view);
    }
    // Pictures drawn the plain way: a tinted template, one stretched by its caps.
    auto tinted = std::make_shared<ui::ImageView>(QRectF(70, 20, 20, 16));
    tinted->setImage(cool.withRenderingMode(ui::Image::RenderingMode::Template));
    tinted->setTintColor(Qt::red);
    auto stretched = std::make_shared<ui::ImageView>(QRectF(40, 70, 50, 14));
    stretched->setImage(warm.resizableImage({ 4, 4, 4, 4 }));
    rain->addSubview(tinted);
    rain->addSubview(stretched);

    const auto device = [&](qreal dpr) {
        QImage image((root->bounds().size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(dpr);
        return image;
    };
    // A snapshot's painter scales by two; a device of two pixels a point does so itself.
    const auto expected = [&](qreal dpr) {
        QImage image = device(dpr);
        QPainter p(&image);
        p.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.scale(2 / dpr, 2 / dpr);
        drawEverything(p, *root);
        return image;
    };
    const auto rendered = [&](qreal dpr) {
        QImage image = device(dpr);
        QPainter p(&image);
        p.scale(2 / dpr, 2 / dpr);
        ui::ViewRenderer::render(p, *root);
        return image;
    };
    ui::PrescaledImages::clear();
    for (const qreal dpr : { 1.0, 2.0 }) {
        // Drawn once (nothing kept), again (kept), then from each view's own slot.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(rendered(dpr), expected(dpr)) << "dpr " << dpr << ", frame " << frame;
        views[0]->setImage(warm);
        views[1]->setImage(cool);
        EXPECT_EQ(rendered(dpr), expected(dpr)) << "dpr " << dpr << ": pictures swapped";
        ui::PrescaledImages::clear();
        EXPECT_EQ(rendered(dpr), expected(dpr)) << "dpr " << dpr << ": copies let go";
        views[0]->setImage(cool);
        views[1]->setImage(warm);
    }
    EXPECT_GT(ui::PrescaledImages::cachedCount(), 0);
}

// Scaled to within half a pixel of its own size (a spring settling), a
// picture is copied as it is at the whole pixel nearest its centre: no
// scaled blend, nothing kept.
TEST_F(DrawingShortcutsTest, APictureScaledToNearlyItsOwnSizeIsCopiedAsItIs)
{
    const ui::Image picture(fadingPicture(QSize(60, 48), true), 2);
    ui::PrescaledImages::clear();
    QImage drawn(200, 160, QImage::Format_ARGB32_Premultiplied), expected = drawn;
    drawn.fill(Qt::black);
    expected.fill(Qt::black);
    {
        QPainter p(&drawn);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setTransform(QTransform::fromScale(2 * 0.993, 2 * 0.993));
        picture.draw(p, QRectF(20, 20, 30, 24)); // 59.6 x 47.7 pixels, centred at (69.5, 63.6)
    }
    QPainter p(&expected);
    p.drawImage(QPoint(40, 40), picture.bitmap());
    p.end();
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 0);
}

// Copies not drawn since a mark go (a screen that is gone, a snapshot's
// scale); the ones drawn since stay and draw the same pixels.
TEST_F(DrawingShortcutsTest, CopiesNotDrawnSinceAMarkAreLetGo)
{
    const ui::Image shown(fadingPicture(QSize(30, 24), false), 2),
        gone(fadingPicture(QSize(30, 24), true), 2);
    ui::PrescaledImages::clear();
    const auto drawAt = [](const ui::Image &image, qreal scale) {
        QImage device(200, 160, QImage::Format_ARGB32_Premultiplied);
        device.fill(Qt::black);
        QPainter p(&device);
        p.setRenderHints(QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        image.draw(p, QRectF(5, 4, 40, 32));
        p.end();
        return device;
    };
    for (int i = 0; i < 2; ++i) {
        drawAt(shown, 1);
        drawAt(gone, 1);
        drawAt(shown, 2); // a snapshot's scale
    }
    ASSERT_EQ(ui::PrescaledImages::cachedCount(), 3);
    const QImage before = drawAt(shown, 1);
    const quint64 mark = ui::PrescaledImages::drawMark();
    drawAt(shown, 1);
    ui::PrescaledImages::dropNotDrawnSince(mark);
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 1);
    EXPECT_EQ(drawAt(shown, 1), before);
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 1);
    // Nothing drawn since a later mark: nothing stays.
    ui::PrescaledImages::dropNotDrawnSince(ui::PrescaledImages::drawMark());
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 0);
}

// Copies not drawn for a while go as another is kept (a banner's slide read
// again is a new picture: its old copy would never be drawn again); those
// drawn since stay and one drawn again is copied again, drawing the same.
TEST_F(DrawingShortcutsTest, CopiesLongNotDrawnGoAsAnotherIsKept)
{
    static qint64 nowMs = 0;
    ui::PrescaledImages::setClock([] { return nowMs; });
    const auto restoreClock = qScopeGuard([] { ui::PrescaledImages::setClock(nullptr); });
    const ui::Image shown(fadingPicture(QSize(30, 24), false), 2),
        idle(fadingPicture(QSize(30, 24), true), 2), later(fadingPicture(QSize(24, 30), true), 2),
        fresh(fadingPicture(QSize(24, 30), false), 2);
    ui::PrescaledImages::clear();
    const auto drawTwice = [](const ui::Image &image) {
        QImage device(100, 80, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 2; ++i) {
            device.fill(Qt::black);
            QPainter p(&device);
            p.setRenderHints(QPainter::SmoothPixmapTransform);
            image.draw(p, QRectF(5, 4, 40, 32));
        }
        return device;
    };
    const QImage idleDrawn = drawTwice(idle);
    drawTwice(shown);
    ASSERT_EQ(ui::PrescaledImages::cachedCount(), 2);
    nowMs += ui::PrescaledImages::kIdleMs - 1;
    drawTwice(shown);
    drawTwice(later); // kept: nothing has been idle long enough
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 3);
    nowMs += ui::PrescaledImages::kIdleMs;
    drawTwice(shown);
    drawTwice(fresh); // kept: the copies of idle and later go
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 2);
    EXPECT_EQ(drawTwice(idle), idleDrawn);
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 3);
}

TEST_F(DrawingShortcutsTest, BandedBlendsDrawWhatOneCallDraws)
{
    QImage picture(60, 150, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, y, 255 - y, 255));
    const QImage mask = fadingPicture(QSize(60, 150), false);
    const struct {
        const char *name;
        QTransform transform;
    } placements[] = {
        { "unit", QTransform() },
        { "two pixels a point", QTransform::fromScale(2, 2) },
        { "a pixel and a half, off the grid",
            QTransform::fromScale(1.5, 1.5) * QTransform::fromTranslate(0.3, 0.7) },
    };
    const struct {
        const char *name;
        std::function<void(QPainter &)> direct, banded;
    } drawings[] = {
        { "translucent fill",
            [](QPainter &p) { p.fillRect(QRectF(3.5, 2.25, 90, 170), QColor(0, 0, 255, 90)); },
            [](QPainter &p) {
                ui::RowBands::fillRect(p, QRectF(3.5, 2.25, 90, 170), QColor(0, 0, 255, 90));
            } },
        { "scaled picture", [&](QPainter &p) { p.drawImage(QRectF(5, 4, 80, 180), picture); },
            [&](QPainter &p) { ui::RowBands::drawImage(p, QRectF(5, 4, 80, 180), picture); } },
        { "part of a picture",
            [&](QPainter &p) {
                p.drawImage(QRectF(1, 1, 40, 120), picture, QRectF(10, 20, 30, 110));
            },
            [&](QPainter &p) {
                ui::RowBands::drawImage(p, QRectF(1, 1, 40, 120), picture, QRectF(10, 20, 30, 110));
            } },
        { "short picture with edges between pixels",
            [&](QPainter &p) { p.drawImage(QRectF(2.3, 3.6, 31.4, 41.7), picture); },
            [&](QPainter &p) {
                ui::RowBands::drawImage(p, QRectF(2.3, 3.6, 31.4, 41.7), picture);
            } },
        { "picture at a device position",
            [&](QPainter &p) {
                p.resetTransform();
                p.drawImage(QPointF(7, 9), picture);
            },
            [&](QPainter &p) { ui::RowBands::drawDeviceImage(p, QPointF(7, 9), picture); } },
        { "mask cutting what is there",
            [&](QPainter &p) {
                p.resetTransform();
                p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                p.drawImage(QPointF(7, 9), mask);
            },
            [&](QPainter &p) {
                p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                ui::RowBands::drawDeviceImage(p, QPointF(7, 9), mask);
            } },
    };
    for (const auto &placement : placements) {
        for (const auto &drawing : drawings) {
            QImage direct(200, 400, QImage::Format_ARGB32_Premultiplied), banded = direct;
            for (auto [image, draw] : { std::pair { &direct, &drawing.direct },
                     std::pair { &banded, &drawing.banded } }) {
                image->fill(Qt::white);
                QPainter p(image);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                p.setTransform(placement.transform);
                (*draw)(p);
            }
            EXPECT_LE(largestChannelDifference(direct, banded), 1)
                << drawing.name << ", " << placement.name;
        }
    }
    // A picture of two pixels a point on a device of as many, whole and in
    // part, on and off the device's pixels, and one of half as many pixels.
    QImage sharp = picture;
    sharp.setDevicePixelRatio(2);
    const struct {
        const char *name;
        QPointF at;
        QRect part;
        const QImage &image;
    } blits[] = {
        { "whole", QPointF(7, 9.5), sharp.rect(), sharp },
        { "a part", QPointF(3.5, 20), QRect(5, 10, 40, 131), sharp },
        { "between pixels", QPointF(3.25, 20.75), QRect(5, 10, 40, 131), sharp },
        { "half as many pixels", QPointF(7, 9.5), QRect(0, 3, 60, 140), picture },
    };
    for (const auto &blit : blits) {
        QImage direct(200, 400, QImage::Format_ARGB32_Premultiplied), banded = direct;
        for (QImage *image : { &direct, &banded }) {
            image->setDevicePixelRatio(2);
            image->fill(Qt::white);
            QPainter p(image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            if (image == &banded)
                ui::RowBands::drawDeviceImage(p, blit.at, blit.image, { blit.part });
            else
                p.drawImage(blit.at + QPointF(blit.part.topLeft()) / blit.image.devicePixelRatio(),
                    blit.image, blit.part);
        }
        EXPECT_LE(largestChannelDifference(direct, banded), 1) << blit.name;
    }
}

// A mask composed in (destination-in) leaves what lies under its wholly
// opaque pixels as it is: it is drawn only over the parts it changes, with
// the same result as the whole mask.
TEST_F(DrawingShortcutsTest, AMaskIsDrawnOnlyOverThePartsItChanges)
{
    const auto edgeFade = [](int fadeRows, int alphaInside) {
        QImage mask(40, 100, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < mask.height(); ++y) {
            const int edge = std::min(y, mask.height() - 1 - y);
            const int a = edge < fadeRows ? 255 * edge / fadeRows : alphaInside;
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixel(x, y, qRgba(a, a, a, a));
        }
        return mask;
    };
    QImage faintPixel = edgeFade(0, 255);
    faintPixel.setPixel(20, 50, qRgba(200, 200, 200, 200));
    // Its right edge between two pixels, as a list a fraction of a pixel narrower.
    QImage halfEdge = edgeFade(5, 255);
    for (int y = 0; y < halfEdge.height(); ++y)
        halfEdge.setPixel(39, y, qRgba(100, 100, 100, 100));
    // Every row a span of its own, as a round corner's.
    QImage ramp(40, 40, QImage::Format_ARGB32_Premultiplied);
    ramp.fill(Qt::white);
    for (int y = 0; y < ramp.height(); ++y)
        ramp.setPixel(y, y, qRgba(50, 50, 50, 50));
    const struct {
        const char *name;
        QImage mask;
        std::vector<QRect> parts;
    } cases[] = {
        { "faded at both edges", edgeFade(5, 255), { QRect(0, 0, 40, 5), QRect(0, 95, 40, 5) } },
        { "wholly opaque", edgeFade(0, 255), {} },
        { "translucent throughout", edgeFade(5, 128), { QRect(0, 0, 40, 100) } },
        { "one faint pixel", faintPixel, { QRect(20, 50, 1, 1) } },
        { "an edge between pixels", halfEdge,
            { QRect(0, 0, 40, 5), QRect(39, 5, 1, 90), QRect(0, 95, 40, 5) } },
        { "too many parts", ramp, { ramp.rect() } },
        { "not premultiplied", edgeFade(0, 255).convertToFormat(QImage::Format_ARGB32),
            { QRect(0, 0, 40, 100) } },
    };
    for (const auto &c : cases) {
        const auto parts = ui::RowBands::partsNotOpaque(c.mask);
        EXPECT_EQ(parts, c.parts) << c.name;
        QImage whole = fadingPicture(QSize(60, 120), true), cut = whole;
        for (auto [image, drawn] :
            { std::pair { &whole, std::vector { c.mask.rect() } }, std::pair { &cut, parts } }) {
            QPainter p(image);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            ui::RowBands::drawDeviceImage(p, QPointF(7, 9), c.mask, drawn);
        }
        EXPECT_EQ(largestChannelDifference(whole, cut), 0) << c.name;
    }
}

// A picture that changes frame after frame (a list scrolling under its edge
// fade) is drawn without one, a mask's opaque middle straight to the device;
// frame by frame it looks as its picture does.
TEST_F(DrawingShortcutsTest, APictureChangingEveryFrameLooksAsThePicture)
{
    struct Scene {
        std::shared_ptr<View> root = std::make_shared<View>(QRectF(0, 0, 90, 120));
        std::shared_ptr<View> list = std::make_shared<View>(QRectF(0, 0, 60.25, 90));

        explicit Scene(bool masked)
        {
            root->setBackgroundColor(QColor(30, 60, 90));
            // Its right edge between two pixels, as the room chat's.
            auto faded = std::make_shared<View>(QRectF(10, 15, 60.25, 90));
            faded->setShouldRasterize(true);
            auto fade = std::make_shared<ui::GradientLayer>(faded->bounds());
            fade->setStartPoint(QPointF(0, 0));
            fade->setEndPoint(QPointF(0, 1));
            fade->setColors({ Qt::transparent, Qt::black, Qt::black, Qt::transparent });
            fade->setLocations({ 0, 0.1, 0.9, 1 });
            if (masked)
                faded->setMaskView(fade);
            for (int i = 0; i < 8; ++i) {
                auto row = std::make_shared<View>(QRectF(2 + i % 3, 4 + i * 22, 50, 18));
                row->setBackgroundColor(QColor(40 * i % 255, 200, 255 - 30 * i, 160 + 10 * i));
                row->setCornerRadius(i % 2 ? 6 : 0);
                list->addSubview(row);
            }
            faded->addSubview(list);
            root->addSubview(faded);
        }
        void scroll(qreal offset)
        {
            list->setBounds(QRectF(QPointF(0, offset), list->bounds().size()));
        }
    };
    for (const bool masked : { true, false }) {
        Scene changing(masked), pictured(masked);
        // Scrolled every frame, then still for two; scrolled again, once on
        // its own, and still.
        for (const qreal offset : { 0.0, 7.0, 19.5, 33.0, 41.0, 41.0, 41.0, 52.5, 60.0, 60.0, 60.0,
                 66.0, 66.0, 66.0, 71.5, 71.5 }) {
            changing.scroll(offset);
            pictured.scroll(offset);
            ui::snapshot(*pictured.root, 2); // its picture made, to be drawn next
            EXPECT_LE(largestChannelDifference(
                          ui::snapshot(*changing.root, 2), ui::snapshot(*pictured.root, 2)),
                1)
                << (masked ? "masked" : "plain") << ", scrolled by " << offset;
        }
    }
}

// A list places its rows again whenever rows come or go, and puts them back
// after a reload: a row drawn from its picture keeps it while it only moves
// or comes back; a new size makes a new one. Either way it looks as a row
// drawn afresh.
TEST_F(DrawingShortcutsTest, ARowMovedOrPutBackKeepsItsPicture)
{
    struct Row {
        std::shared_ptr<View> root = std::make_shared<View>(QRectF(0, 0, 120, 100));
        std::shared_ptr<View> row = std::make_shared<View>(QRectF(10, 10, 80, 20));
        Row()
        {
            root->setBackgroundColor(QColor(30, 60, 90));
            row->setShouldRasterize(true);
            auto pill = std::make_shared<View>(QRectF(4, 4, 30, 12));
            pill->setBackgroundColor(QColor(200, 120, 40, 180));
            pill->setCornerRadius(5);
            row->addSubview(pill);
            root->addSubview(row);
        }
    };
    const struct {
        const char *name;
        void (*change)(Row &);
        quint64 made;
    } cases[] = {
        { "moved by its frame", [](Row &r) { r.row->setFrame(QRectF(10, 40.5, 80, 20)); }, 0 },
        { "moved by its centre", [](Row &r) { r.row->setCenter(QPointF(50, 50.5)); }, 0 },
        { "taken out and put back",
            [](Row &r) {
                r.row->removeFromSuperview();
                r.root->addSubview(r.row);
            },
            0 },
        { "resized", [](Row &r) { r.row->setFrame(QRectF(10, 40, 90, 20)); }, 1 },
    };
    for (const auto &c : cases) {
        Row scene;
        ui::snapshot(*scene.root, 2); // its picture made
        ui::snapshot(*scene.root, 2); // and drawn: it stays still
        c.change(scene);
        const quint64 before = ui::ViewRenderer::picturesMade();
        const QImage drawn = ui::snapshot(*scene.root, 2);
        EXPECT_EQ(ui::ViewRenderer::picturesMade() - before, c.made) << c.name;
        Row fresh;
        c.change(fresh);
        EXPECT_LE(largestChannelDifference(drawn, ui::snapshot(*fresh.root, 2)), 1) << c.name;
    }
}

// A list under an edge fade, its rows in its middle, scrolled by a frame's
// offset: the fade's picture is made only when it stays still.
struct FadedList {
    static constexpr qreal kFade = 0.1; // of the height, at each edge
    std::shared_ptr<View> root = std::make_shared<View>(QRectF(0, 0, 80, 130));
    std::shared_ptr<View> faded = std::make_shared<View>(QRectF(10, 15, 60, 100));
    std::shared_ptr<View> list = std::make_shared<View>(QRectF(0, 0, 60, 100));

    FadedList()
    {
        root->setBackgroundColor(QColor(30, 60, 90));
        faded->setShouldRasterize(true);
        auto fade = std::make_shared<ui::GradientLayer>(faded->bounds());
        fade->setStartPoint(QPointF(0, 0));
        fade->setEndPoint(QPointF(0, 1));
        fade->setColors({ Qt::transparent, Qt::black, Qt::black, Qt::transparent });
        fade->setLocations({ 0, kFade, 1 - kFade, 1 });
        faded->setMaskView(fade);
        for (int i = 0; i < 3; ++i) {
            auto row = std::make_shared<View>(QRectF(4, 30 + i * 14, 50, 10));
            row->setBackgroundColor(QColor(60 * i, 200, 255 - 50 * i, 180));
            list->addSubview(row);
        }
        faded->addSubview(list);
        root->addSubview(faded);
    }
    void scroll(qreal offset)
    {
        list->setBounds(QRectF(QPointF(0, offset), list->bounds().size()));
    }
};

// A picture whose changes come in runs (a list scrolling after each batch of
// rows) is drawn without one from the start of its next run, and made once
// the run is over; a change on its own after that is awaited as one again.
// Frame by frame it looks as a picture made afresh.
TEST_F(DrawingShortcutsTest, APictureChangingInRunsIsMadeOnlyWhenTheRunEnds)
{
    FadedList scene;
    const struct {
        qreal offset;
        quint64 made; // pictures made for the frame
    } frames[] = {
        { 0, 1 }, { 0, 0 }, // first drawn
        { 2, 1 }, { 4, 0 }, { 6, 0 }, // a first run: its start not known to run on
        { 6, 1 }, { 6, 0 }, // still
        { 8, 0 }, { 10, 0 }, { 12, 0 }, // the next run
        { 12, 1 }, { 12, 0 }, { 14, 0 }, { 14, 1 }, { 14, 0 }, // a change on its own
        { 16, 1 }, { 16, 0 }, // the next one too
    };
    for (const auto &frame : frames) {
        scene.scroll(frame.offset);
        const quint64 before = ui::ViewRenderer::picturesMade();
        const QImage drawn = ui::snapshot(*scene.root, 2);
        EXPECT_EQ(ui::ViewRenderer::picturesMade() - before, frame.made)
            << "scrolled by " << frame.offset;
        FadedList fresh;
        fresh.scroll(frame.offset);
        EXPECT_LE(largestChannelDifference(drawn, ui::snapshot(*fresh.root, 2)), 1)
            << "scrolled by " << frame.offset;
    }
}

// Letting the pictures of gone views go keeps those of views still shown:
// the next frame is drawn from them, the same pixels.
TEST_F(DrawingShortcutsTest, PicturesOfGoneViewsGoAndShownOnesStay)
{
    FadedList shown;
    {
        FadedList gone;
        ui::snapshot(*gone.root, 2);
    }
    const QImage before = ui::snapshot(*shown.root, 2);
    ui::ViewRenderer::dropGonePictures();
    const quint64 made = ui::ViewRenderer::picturesMade();
    EXPECT_EQ(ui::snapshot(*shown.root, 2), before);
    EXPECT_EQ(ui::ViewRenderer::picturesMade(), made);
}

// Drawn without its picture, a faded list composes an edge of its fade only
// where its rows reach it: an edge with nothing under it would change no
// pixel. It looks as its picture does either way.
TEST_F(DrawingShortcutsTest, AFadeIsComposedOnlyAtTheEdgesRowsReach)
{
    const QSize edge(120, 20); // a fade's edge in pixels at 2x
    const struct {
        const char *name;
        qreal offset;
        int edges;
    } cases[] = {
        { "rows in the middle", 4, 0 },
        { "a row under the top edge", 25, 1 },
        { "a row under the bottom edge", -30, 1 },
    };
    for (const auto &c : cases) {
        FadedList scene;
        // Changing frame after frame, so that it is drawn without its picture.
        for (const qreal offset : { c.offset - 2, c.offset - 1 }) {
            scene.scroll(offset);
            ui::snapshot(*scene.root, 2);
        }
        scene.scroll(c.offset);
        HintRecordingDevice device(QSize(160, 260), 2);
        {
            QPainter p(&device);
            ui::ViewRenderer::render(p, *scene.root);
        }
        const auto sizes = device.imageSizes();
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), edge), c.edges) << c.name;
        FadedList pictured;
        pictured.scroll(c.offset + 1);
        ui::snapshot(*pictured.root, 2);
        scene.scroll(c.offset + 1);
        EXPECT_LE(
            largestChannelDifference(ui::snapshot(*scene.root, 2), ui::snapshot(*pictured.root, 2)),
            1)
            << c.name;
    }
}

// A picture that lands within a sixteenth of a pixel of its own pixels is
// copied as it is, at the nearest whole pixel; further off, turned or
// mirrored it is drawn as Qt draws it.
TEST_F(DrawingShortcutsTest, APictureOnItsOwnPixelsIsCopiedUnscaled)
{
    QImage picture(60, 150, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(
                x, y, (x + y / 3) % 2 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 90, 200));
    const QTransform half = QTransform::fromScale(1.5, 1.5);
    const struct {
        const char *name;
        QTransform transform;
        QRectF target;
        QPoint copiedAt; // (-1, -1): drawn as Qt draws it
        qreal devicePixelRatio = 1;
    } cases[] = {
        { "exactly", half, QRectF(2, 4, 40, 100), QPoint(3, 6) },
        { "a hair narrow, tall and off the grid", half, QRectF(2.01, 4, 39.98, 100.02),
            QPoint(3, 6) },
        { "on a device of 1.25 pixels a point", QTransform::fromScale(1.2, 1.2),
            QRectF(2, 4, 40, 100), QPoint(3, 6), 1.25 },
        { "a tenth of a pixel narrow", half, QRectF(2, 4, 39.93, 100), QPoint(-1, -1) },
        { "a third of a pixel off the grid", half, QRectF(2.2, 4, 40, 100), QPoint(-1, -1) },
        { "mirrored", QTransform(-1.5, 0, 0, 1.5, 120, 0), QRectF(2, 4, 40, 100), QPoint(-1, -1) },
        { "turned", QTransform().rotate(90).scale(1.5, 1.5) * QTransform::fromTranslate(190, 0),
            QRectF(2, 4, 40, 100), QPoint(-1, -1) },
    };
    for (const auto &c : cases) {
        QImage drawn(200, 200, QImage::Format_ARGB32_Premultiplied), expected = drawn;
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        drawn.setDevicePixelRatio(c.devicePixelRatio);
        {
            QPainter p(&drawn);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.setTransform(c.transform);
            ui::RowBands::drawImage(p, c.target, picture);
        }
        drawn.setDevicePixelRatio(1);
        QPainter p(&expected);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (c.copiedAt.x() >= 0) {
            p.drawImage(c.copiedAt, picture);
            p.end();
            EXPECT_EQ(drawn, expected) << c.name;
        } else {
            p.setTransform(c.transform);
            p.drawImage(c.target, picture);
            p.end();
            EXPECT_LE(largestChannelDifference(drawn, expected), 1) << c.name;
        }
    }
}

// A kept picture that lands between device pixels (a row mid-scroll) is
// blitted at the nearest whole pixel: it draws what the layer drawn there
// draws. One stretched more one way than the other is drawn at the size it
// takes, not at its own pixels.
TEST_F(DrawingShortcutsTest, AKeptPictureBetweenDevicePixelsIsBlittedAtTheNearestOne)
{
    const auto scene = [](QPointF at, bool rasterized, QTransform transform = {}) {
        auto root = std::make_shared<View>(QRectF(0, 0, 80, 50));
        root->setBackgroundColor(QColor(30, 60, 90));
        auto layer = std::make_shared<View>(QRectF(at, QSizeF(40, 20)));
        layer->setShouldRasterize(rasterized);
        auto pill = std::make_shared<View>(QRectF(3, 4, 30, 12));
        pill->setBackgroundColor(QColor(200, 120, 40, 180));
        pill->setCornerRadius(5);
        layer->addSubview(pill);
        auto square = std::make_shared<View>(QRectF(34, 2, 4, 16));
        square->setBackgroundColor(Qt::white);
        layer->addSubview(square);
        layer->setTransform(transform);
        root->addSubview(layer);
        return root;
    };
    const struct {
        const char *name;
        QPointF at;
        QPointF nearest; // at 2 pixels a point
    } cases[] = {
        { "a fifth of a pixel right and down", QPointF(10.1, 6.1), QPointF(10, 6) },
        { "most of a pixel up", QPointF(10, 5.6), QPointF(10, 5.5) },
        { "on whole pixels", QPointF(10.5, 6), QPointF(10.5, 6) },
    };
    for (const auto &c : cases) {
        const auto kept = scene(c.at, true);
        ui::snapshot(*kept, 2); // its picture made
        EXPECT_LE(largestChannelDifference(
                      ui::snapshot(*kept, 2), ui::snapshot(*scene(c.nearest, false), 2)),
            1)
            << c.name;
    }
    // Twice as wide as high: the square's white column spans what it spans
    // in the plain drawing.
    const QTransform wide = QTransform::fromScale(1.5, 0.75);
    const auto kept = scene(QPointF(20, 15), true, wide);
    ui::snapshot(*kept, 2);
    const QImage drawn = ui::snapshot(*kept, 2);
    const QImage plain = ui::snapshot(*scene(QPointF(20, 15), false, wide), 2);
    const auto whiteColumns = [](const QImage &image) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x)
            columns += image.pixelColor(x, image.height() / 2).lightness() > 160;
        return columns;
    };
    EXPECT_GT(whiteColumns(plain), 0);
    EXPECT_NEAR(whiteColumns(drawn), whiteColumns(plain), 1);
}

// A new picture of a layer that had stayed as it was (a new or reused row)
// is blended by its visible parts from its first frame on; one of a layer
// that changes frame after frame is drawn whole, as it is not kept (faded,
// it is made every frame rather than drawn without a picture).
TEST_F(DrawingShortcutsTest, ANewPictureOfAStillLayerIsBlendedByItsPartsAtOnce)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 200, 100));
    auto layer = std::make_shared<View>(QRectF(0, 0, 200, 100));
    layer->setShouldRasterize(true);
    layer->setAlpha(0.5);
    auto dot = std::make_shared<View>(QRectF(10, 10, 8, 8));
    dot->setBackgroundColor(Qt::red);
    layer->addSubview(dot);
    root->addSubview(layer);
    const qint64 whole = 200 * 100 * 4; // at 2x
    const auto blended = [&] {
        const quint64 before = ui::ViewRenderer::picturePixelsDrawn();
        ui::snapshot(*root, 2);
        return qint64(ui::ViewRenderer::picturePixelsDrawn() - before);
    };
    EXPECT_LT(blended(), whole / 10) << "first frame";
    EXPECT_LT(blended(), whole / 10) << "drawn again";
    dot->setBackgroundColor(Qt::green); // changed after still frames
    EXPECT_LT(blended(), whole / 10) << "made again";
    dot->setBackgroundColor(Qt::blue); // and again at once
    EXPECT_EQ(blended(), whole) << "changing every frame";
}

// A kept picture is blended by its pieces' inked runs, straight into the
// image, where the painter's clip is known to be a rectangle on whole pixels
// (a list's bounds) or there is none: it leaves the pixels the painter's own
// blend leaves. The same scene clipped by a path of the same rectangle takes
// the painter's blend, and is the reference.
TEST_F(DrawingShortcutsTest, AKeptPictureBlendedByItsRunsLooksAsThePaintersBlend)
{
    const auto scene = [](const QRectF &listFrame, QPointF rowAt, qreal alpha, bool byPath) {
        auto root = std::make_shared<View>(QRectF(0, 0, 120, 80));
        root->setBackgroundColor(QColor(30, 60, 90));
        auto list = std::make_shared<View>(listFrame);
        if (byPath) {
            QPainterPath rect;
            rect.addRect(list->bounds());
            list->setMaskPath(rect);
        } else {
            list->setClipsToBounds(true);
        }
        auto row = std::make_shared<View>(QRectF(rowAt, QSizeF(100, 30)));
        row->setShouldRasterize(true);
        row->setAlpha(alpha);
        // Two pills far apart and a faint dot: pieces with clear runs around them.
        const struct {
            QRectF frame;
            QColor colour;
            qreal radius;
        } marks[] = { { QRectF(3.25, 4, 30, 12), QColor(200, 120, 40, 180), 5 },
            { QRectF(70, 14.5, 26, 13), QColor(250, 250, 250), 6 },
            { QRectF(50, 27, 1, 1), QColor(0, 0, 0, 3), 0 } };
        for (const auto &m : marks) {
            auto mark = std::make_shared<View>(m.frame);
            mark->setBackgroundColor(m.colour);
            mark->setCornerRadius(m.radius);
            row->addSubview(mark);
        }
        list->addSubview(row);
        root->addSubview(list);
        return root;
    };
    const struct {
        const char *name;
        QRectF list;
        QPointF row;
        qreal alpha;
    } cases[] = {
        { "wholly inside the list", QRectF(5, 5, 110, 70), QPointF(2, 3), 1 },
        { "cut by the list's top and left", QRectF(10, 20, 100, 50), QPointF(-7, -9.5), 1 },
        { "cut by the list's bottom, faded", QRectF(10, 20, 100, 25.5), QPointF(0, 5), 0.6 },
        { "a list between device pixels", QRectF(10.25, 20, 100, 40), QPointF(-1, 2), 1 },
    };
    for (const qreal scale : { 1.0, 2.0 })
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scale == 1 ? " at 1x" : " at 2x"));
            // The runs stand for the blend where the list's clip lands on whole pixels.
            const auto whole = [scale](qreal v) { return v * scale == std::round(v * scale); };
            const bool byRunsHere = whole(c.list.left()) && whole(c.list.top())
                && whole(c.list.right()) && whole(c.list.bottom());
            const auto kept = scene(c.list, c.row, c.alpha, false);
            const auto reference = scene(c.list, c.row, c.alpha, true);
            ui::snapshot(*kept, scale); // the pictures made and their runs found
            ui::snapshot(*reference, scale);
            quint64 before = ui::ViewRenderer::picturePixelsDrawn();
            const QImage drawn = ui::snapshot(*kept, scale);
            const quint64 byRuns = ui::ViewRenderer::picturePixelsDrawn() - before;
            before = ui::ViewRenderer::picturePixelsDrawn();
            const QImage expected = ui::snapshot(*reference, scale);
            const quint64 byPainter = ui::ViewRenderer::picturePixelsDrawn() - before;
            EXPECT_EQ(drawn, expected);
            if (byRunsHere)
                EXPECT_LT(byRuns, byPainter) << "blended by its runs";
            else
                EXPECT_EQ(byRuns, byPainter) << "left to the painter";
        }
}

// A background under opaque subviews is left unfilled only where they hide
// it; wherever they let it through it is drawn as before.
TEST_F(DrawingShortcutsTest, BackgroundShowsWhereverItsSubviewsLetItThrough)
{
    const struct {
        const char *name;
        std::function<void(View &)> cover;
        QPoint probe;
        QColor expected;
    } cases[] = {
        { "opaque halves hide it", [](View &) {}, QPoint(10, 10), Qt::white },
        { "a rounded corner", [](View &half) { half.setCornerRadius(20); }, QPoint(1, 1), Qt::red },
        { "a rounded corner of a clipping parent",
            [](View &half) {
                half.setBackgroundColor(QColor());
                auto inner = std::make_shared<View>(half.bounds());
                inner->setBackgroundColor(Qt::white);
                half.addSubview(inner);
                half.setCornerRadius(20);
                half.setClipsToBounds(true);
            },
            QPoint(1, 1), Qt::red },
        { "half transparent", [](View &half) { half.setAlpha(0.5); }, QPoint(10, 10),
            QColor(255, 128, 128) },
        { "hidden", [](View &half) { half.setHidden(true); }, QPoint(10, 10), Qt::red },
    };
    for (const auto &c : cases) {
        for (const qreal scale : { 1.0, 2.0, 1.5 }) {
            auto root = std::make_shared<View>(QRectF(0, 0, 200, 200));
            root->setBackgroundColor(Qt::red);
            for (const qreal x : { 0, 100 }) {
                auto half = std::make_shared<View>(QRectF(x, 0, 100, 200));
                half->setBackgroundColor(Qt::white);
                root->addSubview(half);
            }
            c.cover(*root->subviews().front());
            const QImage image = ui::snapshot(*root, scale);
            const QColor got = image.pixelColor(c.probe * scale);
            EXPECT_LE(std::abs(got.red() - c.expected.red())
                    + std::abs(got.green() - c.expected.green())
                    + std::abs(got.blue() - c.expected.blue()),
                6)
                << c.name << " at scale " << scale << ": " << got.name().toStdString();
            // Where the halves meet, nothing of the red shows.
            EXPECT_EQ(image.pixelColor(QPoint(100, 150) * scale), QColor(Qt::white))
                << c.name << " at " << scale;
        }
    }
}

TEST_F(DrawingShortcutsTest, ViewsOffTheDeviceAreSkippedUnlessSomethingOfThemReachesIt)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    const auto offDevice = [&root](const QRectF &frame) {
        auto view = std::make_shared<DrawCountingView>(frame);
        root->addSubview(view);
        return view;
    };
    auto away = offDevice(QRectF(-300, 0, 50, 50));
    auto reaching = offDevice(QRectF(-60, 10, 50, 20)); // its subview comes back on
    auto back = std::make_shared<View>(QRectF(70, 0, 20, 20));
    back->setBackgroundColor(Qt::green);
    reaching->addSubview(back);
    auto clipped = offDevice(QRectF(-60, 40, 50, 20)); // its subview would, but is cut off
    clipped->setClipsToBounds(true);
    auto cut = std::make_shared<View>(QRectF(70, 0, 20, 20));
    cut->setBackgroundColor(Qt::red);
    clipped->addSubview(cut);
    auto casting = offDevice(QRectF(-60, 70, 55, 20)); // its shadow falls on the device
    casting->setShadow(Qt::black, 1, 4, QPointF(12, 0));
    auto deepRoot = offDevice(QRectF(-300, 0, 10, 10)); // deeper than the renderer follows: drawn
    View *deep = deepRoot.get();
    for (int level = 0; level < 10; ++level) {
        auto next = std::make_shared<View>(QRectF(0, 0, 10, 10));
        deep->addSubview(next);
        deep = next.get();
    }
    deep->setFrame(QRectF(345, 2, 5, 5));
    deep->setBackgroundColor(Qt::blue);

    const QImage image = ui::snapshot(*root, 1);
    EXPECT_EQ(away->draws, 0) << "wholly off the device";
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::green));
    EXPECT_EQ(reaching->draws, 1);
    EXPECT_EQ(image.pixelColor(47, 4), QColor(Qt::blue));
    EXPECT_EQ(clipped->draws, 0);
    EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::white));
    EXPECT_LT(image.pixelColor(2, 80).lightness(), 200) << "the shadow reaches the device";
    EXPECT_EQ(casting->draws, 1);
}

// A round-clipped view is drawn apart and cut by a mask: at any scale it
// looks as a clip would cut it, with its shadow outside and its subviews inside.
TEST_F(DrawingShortcutsTest, RoundClippedViewKeepsItsShadowAndCutsItsSubviews)
{
    for (const qreal scale : { 1.0, 2.0, 1.5 }) {
        auto root = std::make_shared<View>(QRectF(0, 0, 120, 120));
        root->setBackgroundColor(Qt::white);
        auto card = std::make_shared<View>(QRectF(20, 20, 80, 80));
        card->setBackgroundColor(Qt::blue);
        card->setCornerRadius(30);
        card->setClipsToBounds(true);
        card->setShadow(Qt::black, 1, 3, QPointF(-8, 8));
        auto overflow = std::make_shared<View>(QRectF(40, 40, 80, 80));
        overflow->setBackgroundColor(Qt::green);
        card->addSubview(overflow);
        root->addSubview(card);

        const QImage image = ui::snapshot(*root, scale);
        const auto at
            = [&](qreal x, qreal y) { return image.pixelColor(QPointF(x, y).toPoint() * scale); };
        EXPECT_EQ(at(40, 40), QColor(Qt::blue)) << scale;
        EXPECT_EQ(at(70, 70), QColor(Qt::green)) << scale;
        EXPECT_EQ(at(97, 97), QColor(Qt::white)) << "the green is cut at the corner, at " << scale;
        EXPECT_LT(at(60, 104).lightness(), 128) << "the shadow under the card, at " << scale;
    }
}

// A round-clipped view is drawn from its kept picture while its subtree and
// its place stay, the same pixel for pixel; a change inside draws it anew,
// and so does every frame a view inside that moves without telling it.
TEST_F(DrawingShortcutsTest, ARoundClippedViewIsDrawnFromItsPictureUntilItChanges)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    root->setBackgroundColor(Qt::white);
    auto card = std::make_shared<View>(QRectF(20, 20, 60, 60));
    card->setBackgroundColor(Qt::blue);
    card->setCornerRadius(15);
    card->setClipsToBounds(true);
    auto inside = std::make_shared<DrawCountingView>(QRectF(30, 30, 40, 40));
    inside->setBackgroundColor(Qt::green);
    card->addSubview(inside);
    root->addSubview(card);

    const QImage first = ui::snapshot(*root, 2);
    const QImage again = ui::snapshot(*root, 2);
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first.pixelColor(QPoint(40, 40) * 2), QColor(Qt::blue));
    EXPECT_EQ(first.pixelColor(QPoint(78, 78) * 2), QColor(Qt::white)) << "cut at the corner";

    inside->setBackgroundColor(Qt::red);
    const QImage changed = ui::snapshot(*root, 2);
    EXPECT_EQ(inside->draws, 2);
    EXPECT_EQ(changed.pixelColor(QPoint(60, 60) * 2), QColor(Qt::red));
    ui::snapshot(*root, 3);
    EXPECT_EQ(inside->draws, 3) << "another scale";

    inside->setDrawnOverAncestorPictures(true);
    ui::snapshot(*root, 2);
    ui::snapshot(*root, 2);
    EXPECT_EQ(inside->draws, 5);
}

// A round-clipped view inside something that moves (a row of a scrolling
// list) keeps its picture while it moves by whole pixels, and is drawn
// exactly as it would be drawn afresh there; a move to another sub-pixel
// place, or out to the edge where the device cuts it, draws it anew.
TEST_F(DrawingShortcutsTest, ARoundClippedViewMovedByWholePixelsKeepsItsPicture)
{
    constexpr qreal kScale = 2;
    struct Scene {
        std::shared_ptr<View> root, row;
        std::shared_ptr<DrawCountingView> face;
        explicit Scene(QPointF at)
        {
            root = std::make_shared<View>(QRectF(0, 0, 100, 100));
            root->setBackgroundColor(Qt::white);
            row = std::make_shared<View>(QRectF(at, QSizeF(50, 50)));
            auto card = std::make_shared<View>(QRectF(5, 5, 40, 40));
            card->setBackgroundColor(Qt::blue);
            card->setCornerRadius(20);
            card->setClipsToBounds(true);
            face = std::make_shared<DrawCountingView>(QRectF(10, 10, 30, 30));
            face->setBackgroundColor(Qt::green);
            card->addSubview(face);
            row->addSubview(card);
            root->addSubview(row);
        }
    };
    Scene moving(QPointF(10, 10));
    ui::snapshot(*moving.root, kScale);
    const struct {
        QPointF at;
        bool drawnAgain;
        const char *why;
    } moves[] = {
        { { 30, 20 }, false, "whole points" },
        { { 31.5, 20 }, false, "whole pixels at twice the scale" },
        { { 31.75, 20 }, true, "half a pixel" },
        { { 40.75, 33 }, false, "whole pixels from there" },
        { { 70.75, 33 }, true, "out over the edge" },
        { { 40.75, 33 }, true, "back from a picture the edge cut" },
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(move.why);
        const int before = moving.face->draws;
        moving.row->setFrame(QRectF(move.at, QSizeF(50, 50)));
        const QImage image = ui::snapshot(*moving.root, kScale);
        EXPECT_EQ(moving.face->draws - before, move.drawnAgain ? 1 : 0);
        Scene fresh(move.at);
        EXPECT_EQ(image, ui::snapshot(*fresh.root, kScale));
    }
}

// Text keeps its shaped glyphs and its colour's palette between draws: a
// layout drawn again, in any of several colours in turn, looks as a fresh
// layout of its text and colour.
TEST_F(DrawingShortcutsTest, TextDrawnAgainLooksAsFreshlyLaidOut)
{
    const ui::AttributedString text(QStringLiteral("热门主播 Hot 3520\n今晚八点不见不散"));
    const auto drawn = [&](const ui::TextLayout &layout) {
        QImage image(240, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        layout.draw(p, QPointF(4, 4));
        return image;
    };
    std::vector<std::pair<QColor, ui::TextLayout>> layouts;
    for (const QColor color : { QColor(Qt::red), QColor(Qt::blue), QColor(0, 160, 0) }) {
        ui::TextStyle style;
        style.font = ui::Font::system(17);
        style.color = color;
        style.numberOfLines = 0;
        layouts.emplace_back(color, ui::TextLayout(text, style, 230));
    }
    for (int round = 0; round < 2; ++round) {
        for (const auto &[color, layout] : layouts) {
            SCOPED_TRACE(color.name().toStdString() + " round " + std::to_string(round));
            ui::TextStyle style;
            style.font = ui::Font::system(17);
            style.color = color;
            style.numberOfLines = 0;
            const QImage image = drawn(layout);
            EXPECT_EQ(image, drawn(ui::TextLayout(text, style, 230)));
            // The darkest pixel is the text's own colour.
            QColor darkest = Qt::white;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = image.pixelColor(x, y);
            EXPECT_EQ(darkest, color);
        }
    }
}

// A cached picture is drawn by its visible parts: they hold every pixel that
// is not wholly clear, spare wide clear strips, and over any background at
// any opacity draw exactly what the whole picture draws.
TEST_F(DrawingShortcutsTest, APictureDrawnByItsVisiblePartsLooksAsTheWhole)
{
    const QSize size(300, 120);
    const auto picture = [&](const std::function<void(QPainter &)> &paint,
                             QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
        QImage image(size, format);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return image;
    };
    const struct {
        const char *name;
        QImage image;
        int mostParts; // -1: the whole picture, as one
        qreal mostShare; // of the picture's pixels the parts may cover
    } cases[] = {
        { "wholly clear", picture([](QPainter &) {}), 0, 0 },
        { "two buttons far apart, one barely visible", picture([](QPainter &p) {
             p.setBrush(QColor(200, 40, 40));
             p.drawEllipse(QRectF(4.5, 10.3, 40, 40));
             p.fillRect(QRectF(250, 70, 30, 30), QColor(0, 0, 255, 1));
         }),
            4, 0.2 },
        { "lines of text with a wide gap between them", picture([](QPainter &p) {
             p.setPen(Qt::white);
             p.drawText(QPointF(10, 20), QStringLiteral("first line of text"));
             p.drawText(QPointF(30, 110), QStringLiteral("last"));
         }),
            4, 0.5 },
        // Too close for a clear strip between them: the short line's band
        // is trimmed to it.
        { "a long line of text over a short one", picture([](QPainter &p) {
             QFont font = p.font();
             font.setPixelSize(24);
             p.setFont(font);
             p.setPen(Qt::white);
             p.drawText(QPointF(4, 30), QStringLiteral("MWMWMWMWMWMWMWMWMWMWMWMWMWMW"));
             p.drawText(QPointF(4, 56), QStringLiteral("MW"));
         }),
            4, 0.3 },
        { "a single faint pixel in a corner",
            picture([](QPainter &p) { p.fillRect(QRect(299, 119, 1, 1), QColor(0, 0, 0, 1)); }), 1,
            0.01 },
        { "opaque all over",
            picture([](QPainter &p) { p.fillRect(QRect(0, 0, 300, 120), Qt::gray); }), 1, 1 },
        { "not premultiplied",
            picture([](QPainter &p) { p.fillRect(QRect(0, 0, 10, 10), Qt::red); },
                QImage::Format_ARGB32),
            -1, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRect> parts = ui::RowBands::visibleParts(c.image);
        if (c.mostParts < 0) {
            ASSERT_EQ(parts.size(), 1U);
            EXPECT_EQ(parts.front(), c.image.rect());
        } else {
            EXPECT_LE(int(parts.size()), c.mostParts);
        }
        qint64 covered = 0;
        for (const QRect &part : parts) {
            EXPECT_TRUE(c.image.rect().contains(part));
            covered += qint64(part.width()) * part.height();
        }
        EXPECT_LE(covered, c.mostShare * size.width() * size.height());
        const QImage premultiplied = c.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (qAlpha(premultiplied.pixel(x, y)) > 0)
                    ASSERT_TRUE(std::any_of(parts.begin(), parts.end(),
                        [&](const QRect &part) { return part.contains(x, y); }))
                        << x << ", " << y;
        for (const qreal opacity : { 1.0, 0.6 }) {
            const QImage background = fadingPicture(QSize(320, 150), true);
            QImage whole = background, byParts = background;
            for (const bool inParts : { false, true }) {
                QPainter p(inParts ? &byParts : &whole);
                p.setOpacity(opacity);
                if (inParts)
                    ui::RowBands::drawDeviceImage(p, QPointF(7, 11), c.image, parts);
                else
                    ui::RowBands::drawDeviceImage(p, QPointF(7, 11), c.image);
            }
            EXPECT_EQ(byParts, whole) << "opacity " << opacity;
        }
    }
}

// A rounded fill drawn from a kept picture looks as the path fill does,
// wherever the shape lands within a pixel, at one and two pixels a point,
// whatever picture was kept before it.
TEST_F(DrawingShortcutsTest, ARoundedFillFromAKeptPictureLooksAsThePathFill)
{
    const QColor timePill(0, 0, 0, 26), opaque(250, 80, 120), translucent(40, 200, 90, 160);
    const struct {
        const char *name;
        QRectF rect;
        qreal radius;
        QColor color;
        QTransform transform;
        qreal dpr = 1;
        qreal opacity = 1;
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
        QImage path = roundedFillBackdrop(QSize(100, 80), c.dpr), picture = path;
        for (QImage *image : { &path, &picture }) {
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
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
        EXPECT_LE(largestChannelDifference(path, picture), 2) << c.name;
        // The kept picture, drawn again, draws the same.
        QImage again = roundedFillBackdrop(QSize(100, 80), c.dpr);
        {
            QPainter p(&again);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(c.transform);
            p.setOpacity(c.opacity);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            ui::RowBands::fillRoundedRect(p, c.rect, c.radius, c.color);
        }
        EXPECT_EQ(again, picture) << c.name;
    }
}

// A picture copied one to one onto whole device pixels is drawn without
// smooth scaling, which there changes no pixel but sends it through Qt's
// texture fetch, several times slower than its direct blend. Off whole
// pixels, or at another pixel ratio, it stays smooth; the painter's hints
// are as before afterwards.
TEST_F(DrawingShortcutsTest, APictureCopiedOntoWholePixelsIsDrawnWithoutSmoothing)
{
    QImage picture = fadingPicture(QSize(40, 30), true);
    picture.setDevicePixelRatio(2);
    QImage unscaled = picture;
    unscaled.setDevicePixelRatio(1);
    const std::vector<QRect> parts { QRect(0, 0, 20, 30), QRect(24, 4, 16, 20) };
    const struct {
        const char *name;
        std::function<void(QPainter &)> draw;
        bool smooth;
    } cases[] = {
        { "at a device position on whole pixels",
            [&](QPainter &p) { ui::RowBands::drawDeviceImage(p, QPointF(3.5, 7), picture); },
            false },
        { "by parts on whole pixels",
            [&](QPainter &p) { ui::RowBands::drawDeviceImage(p, QPointF(3.5, 7), picture, parts); },
            false },
        { "onto its own pixels",
            [&](QPainter &p) {
                p.scale(1.5, 1.5);
                ui::RowBands::drawImage(p, QRectF(3, 4, 40 / 3.0, 10), unscaled);
            },
            false },
        { "between pixels",
            [&](QPainter &p) { ui::RowBands::drawDeviceImage(p, QPointF(3.25, 7), picture); },
            true },
        { "of another pixel ratio",
            [&](QPainter &p) { ui::RowBands::drawDeviceImage(p, QPointF(3.5, 7), unscaled); },
            true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HintRecordingDevice device(QSize(200, 100), 2);
        QPainter p(&device);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        c.draw(p);
        EXPECT_TRUE(p.testRenderHint(QPainter::SmoothPixmapTransform));
        p.end();
        const std::vector<bool> draws = device.smoothDraws();
        ASSERT_FALSE(draws.empty());
        EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [&](bool s) { return s == c.smooth; }));
    }
    // And it is the same picture.
    QImage smooth(100, 60, QImage::Format_ARGB32_Premultiplied), plain = smooth;
    smooth.setDevicePixelRatio(2);
    for (QImage *image : { &smooth, &plain })
        image->fill(Qt::darkCyan);
    {
        QPainter p(&smooth);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        ui::RowBands::drawDeviceImage(p, QPointF(3.5, 7), picture, parts);
    }
    QPainter p(&plain);
    for (const QRect &part : parts)
        p.drawImage(QPoint(7, 14) + part.topLeft(), unscaled, part);
    p.end();
    smooth.setDevicePixelRatio(1);
    EXPECT_EQ(smooth, plain);
}
