/*
 * Checks how a host window turns mouse, key and wheel events into input for the view window it
 * shows, and how it chooses its size and place on the screen. The sizing rules are tried first as
 * plain arithmetic through static functions, then on live widgets, and at several device scales in
 * a separate program whose saved picture is read back. Events are sent synchronously, so their
 * effect is checked on the next line; a resized window settles later, so those tests wait for it.
 * The expected sizes all derive from a window of 375 x 667 points.
 */
#include "UiTestSupport.h"

#include "HostWindow.h"
#include "ScrollView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

using namespace uitest;

namespace
{

class HostWindowTest : public UiTest
{
protected:
    // The argument held is the set of buttons down after the event: the left one for a press or a
    // drag, none for a release or hovering.
    void mouse(ui::HostWindow &host, QEvent::Type type, const QPointF &pos, Qt::MouseButtons held)
    {
        QMouseEvent event(type, pos, host.mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &event);
    }
};

TEST_F(HostWindowTest, MouseDragIsOneFingerInPoints)
{
    QStringList log;
    auto view = add<RecordingView>(QRectF(0, 0, 50, 50));
    view->name = "v";
    view->log = &log;
    ui::HostWindow host(window, 2.0);
    EXPECT_EQ(host.size(), QSize(750, 1334));

    mouse(host, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton); // (20, 20) pt
    // At zoom 2 this is (150, 150) in points, far outside the 50 x 50 view, yet the view still
    // gets the move and the end: a touch stays with the view it began in.
    mouse(host, QEvent::MouseMove, QPointF(300, 300), Qt::LeftButton);
    mouse(host, QEvent::MouseButtonRelease, QPointF(300, 300), Qt::NoButton);
    mouse(host, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton); // hovering is no touch
    EXPECT_EQ(log, QStringList({ "v:began", "v:moved", "v:ended" }));
    EXPECT_EQ(window->touchDispatcher().activeTouchCount(), 0);
}

TEST_F(HostWindowTest, KeysReachTheFirstResponder)
{
    // A minimal view that accepts the first responder role and keeps the text of the keys it
    // receives.
    class Field : public ui::View
    {
    public:
        using View::View;
        QString typed;
        bool canBecomeFirstResponder() const override { return true; }
        void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
    };
    auto field = add<Field>(QRectF(0, 0, 100, 30));
    ui::HostWindow host(window);
    // This must come before the key is sent, since the key goes to whichever view is first
    // responder at that moment.
    field->becomeFirstResponder();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(&host, &key);
    EXPECT_EQ(field->typed, "b");
}

TEST_F(HostWindowTest, TheLargestZoomAtWhichTheWholeScreenFits)
{
    // The zoom is the smaller of width / 375 and height / 667. For 1280 x 1024 that is 1.54 by
    // height against 3.41 by width; only the narrow 300 x 1200 area is limited by its width, at
    // 0.8.
    const struct {
        QSizeF area;
        qreal zoom;
    } cases[] = { { { 1280, 1024 }, 1024.0 / 667 }, { { 1920, 1080 }, 1080.0 / 667 },
        { { 800, 600 }, 600.0 / 667 }, { { 300, 1200 }, 300.0 / 375 } };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ui::HostWindow::fittingZoom({ 375, 667 }, c.area), c.zoom)
            << c.area.width();
    ui::HostWindow host(window, 1024.0 / 667);
    // 375 * 1024 / 667 is 575.7, which is cut to 575 and not rounded to 576.
    EXPECT_EQ(host.size(), QSize(575, 1024)) << "whole pixels, never more than fits";

    // Without frame margins (no window manager) the window takes the screen's
    // available area, not a pixel more.
    host.fitToScreen();
    const QSize area = host.screen()->availableGeometry().size();
    EXPECT_LE(host.width(), area.width());
    EXPECT_LE(host.height(), area.height());
    EXPECT_TRUE(host.width() == area.width() || host.height() == area.height())
        << host.width() << "x" << host.height();
}

// Qt reports a screen's area in pixels divided by the device scale, rounded,
// and gives a widget its size times the scale, rounded, in device pixels.
TEST_F(HostWindowTest, AtEachDeviceScaleTheFittedWindowStaysOnTheScreen)
{
    const QSize screen(1280, 1024);
    const QSizeF points(375, 667);
    for (const qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
        // Rounding can go up: 1024 / 1.5 is reported as 683, and a window 683 high would take
        // 1024.5 pixels, rounded to 1025, one more than the screen has. This is why fittingZoom is
        // also given the ratio.
        const QSize reported = screen / ratio;
        const QSize size = ui::HostWindow::sizeAtZoom(
            points, ui::HostWindow::fittingZoom(points, reported, ratio));
        const QSize device = size * ratio;
        EXPECT_LE(device.width(), screen.width()) << ratio;
        EXPECT_LE(device.height(), screen.height()) << ratio;
        // One unit of widget height is ratio device pixels, so whole sizes can miss the screen's
        // height by about that much, plus one for rounding. At 1.5 a height of 682 gives 1023.
        EXPECT_GT(device.height(), screen.height() - ratio - 1)
            << "as tall as the screen, but for a pixel's rounding, at " << ratio;
    }
}

// A window shown at each scale on a 1280 x 1024 screen, in a process of its own.
TEST_F(HostWindowTest, AtEachDeviceScaleTheWindowFitsAndEveryPixelIsPainted)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The screen's own ratio stays 1, so the scale under test comes from QT_SCALE_FACTOR alone.
    file.write(R"({ "windowFrameMargins": false, "screens": [ { "name": "screen", "x": 0,
        "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1 } ] })");
    // Closing flushes the configuration to disk before the first program reads it.
    file.close();
    const QColor painted(0x33, 0x66, 0xcc);
    for (const char *scale : { "1", "1.25", "1.5", "1.75", "2" }) {
        const QString shot = dir.filePath(QStringLiteral("window-%1.png").arg(scale));
        // Qt reads QT_SCALE_FACTOR when the application object is created, so this process cannot
        // change its own scale between rounds.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        program.setProcessEnvironment(env);
        // QApplication removes -platform and its value from the arguments, which leaves the
        // picture's path as the program's first one.
        program.start(QStringLiteral(LQ_FITTED_WINDOW),
            { shot, QStringLiteral("-platform"),
                QStringLiteral("offscreen:configfile=") + config });
        ASSERT_TRUE(program.waitForFinished(60000)) << scale;
        // The program returns 2 without a path and 1 when the picture could not be saved.
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        // RGB32 has no alpha, so the comparison with the opaque colour below depends on red, green
        // and blue only. A file that did not load stays a null image through the conversion.
        const QImage window = QImage(shot).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(window.isNull()) << scale;
        EXPECT_LE(window.width(), 1280) << scale;
        EXPECT_LE(window.height(), 1024) << scale;
        int unpainted = 0;
        QPoint first;
        // The counter is raised only for a pixel that differs, so first keeps the earliest one in
        // row order while the count goes on.
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                if (window.pixelColor(x, y) != painted && unpainted++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(unpainted, 0) << "at " << scale << " of " << window.width() << "x"
                                << window.height() << " pixels, the first at " << first.x() << ","
                                << first.y();
    }
}

TEST_F(HostWindowTest, ContentFillsTheWidgetAndTouchesFollowItsScale)
{
    QStringList log;
    // The last 10 points at the bottom right, so only a touch mapped to the very corner of the
    // content reaches this view.
    auto corner = add<RecordingView>(QRectF(365, 657, 10, 10));
    corner->name = "corner";
    corner->log = &log;
    ui::HostWindow host(window, 1.5);
    // 562.5 x 1000.5 points round down to whole pixels; the content stretches
    // over the part pixel instead of leaving a column unpainted.
    EXPECT_EQ(host.size(), QSize(562, 1000));
    EXPECT_EQ(host.contentRect(), QRectF(0, 0, 562, 1000));
    // The last pixel in both directions: 561 * 375 / 562 is about 374.3 and 999 * 667 / 1000 about
    // 666.3, both inside the corner view.
    mouse(host, QEvent::MouseButtonPress, QPointF(561, 999), Qt::LeftButton);
    mouse(host, QEvent::MouseButtonRelease, QPointF(561, 999), Qt::NoButton);
    EXPECT_EQ(log, QStringList({ "corner:began", "corner:ended" }));

    // Wider than the shape while the frame is dragged: centred at the zoom that fits.
    host.resize(700, 1000);
    // The height limits the zoom to 1000 / 667, so the content is about 562.2 wide and leaves
    // equal strips on both sides of the 700.
    EXPECT_DOUBLE_EQ(host.contentRect().width(), 375 * 1000.0 / 667);
    EXPECT_DOUBLE_EQ(host.contentRect().center().x(), 350);
}

TEST_F(HostWindowTest, AResizedWindowSettlesBackToThePhoneShape)
{
    ui::HostWindow host(window);
    host.show();
    host.resize(300, 667); // the width was dragged
    // A width of 300 means zoom 0.8, and 667 * 0.8 = 533.6 is cut to 533. The window corrects
    // itself some time after the resize, hence the wait.
    EXPECT_TRUE(lqtest::waitUntil([&] { return host.size() == QSize(300, 533); }, 2000))
        << host.width() << "x" << host.height();

    // Dragged wider than the screen can show at that shape: as large as fits,
    // frame and all.
    const QRect area = host.screen()->availableGeometry();
    // The frame takes room on the screen too, so it is subtracted from the available area before
    // the zoom is worked out.
    const QSize frame = host.frameGeometry().size() - host.size();
    host.resize(area.width() * 2, host.height());
    const QSize fits
        = host.sizeAtZoom(ui::HostWindow::fittingZoom({ 375, 667 }, area.size() - frame));
    EXPECT_TRUE(lqtest::waitUntil([&] { return host.size() == fits; }, 2000))
        << host.width() << "x" << host.height() << " in " << area.width() << "x" << area.height();
    // The right size is not enough: the window must also have been moved so that its frame lies
    // inside the area.
    EXPECT_TRUE(area.contains(host.frameGeometry()));
}

// The side that was dragged sets the zoom, the opposite edge stays in place, and the screen has
// the last word on both size and position.
TEST_F(HostWindowTest, ADraggedFrameKeepsTheShapeInsideTheScreen)
{
    const QSizeF points(375, 667);
    const QRect screen(0, 0, 1280, 1024);
    const QRect before(100, 100, 375, 667);
    struct Case {
        const char *edge;
        QRect now;
        QRect settled;
    };
    // A width of 450 is zoom 1.2 and gives 667 * 1.2 = 800. A width of 800 would need a height of
    // 1422, so the screen's 1024 limits it to 575 x 1024, moved up to y 0. With the top edge
    // dragged, 767 / 667 * 375 gives 431 and the bottom stays at 767. The least zoom is 0.5: 187 x
    // 333.
    const Case cases[] = {
        { "right edge a little", QRect(100, 100, 450, 667), QRect(100, 100, 450, 800) },
        { "right edge far: as tall as the screen, moved up into it", QRect(100, 100, 800, 667),
            QRect(100, 0, 575, 1024) },
        { "bottom edge far", QRect(100, 100, 375, 1400), QRect(100, 0, 575, 1024) },
        { "left edge keeps the right one", QRect(25, 100, 450, 667), QRect(25, 100, 450, 800) },
        { "top edge keeps the bottom one", QRect(100, 0, 375, 767), QRect(100, 0, 431, 767) },
        { "top-left past the screen's corner", QRect(-300, -300, 775, 1067),
            QRect(0, 0, 575, 1024) },
        { "smaller than the least zoom", QRect(100, 100, 100, 667), QRect(100, 100, 187, 333) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::HostWindow::settledGeometry(before, c.now, points, screen), c.settled)
            << c.edge;
    // A window manager's frame counts against the screen.
    EXPECT_EQ(ui::HostWindow::settledGeometry(
                  before, QRect(100, 100, 375, 1400), points, screen, QMargins(2, 30, 2, 2)),
        QRect(100, 30, 557, 992));
}

TEST_F(HostWindowTest, WheelNotchesAndTouchpadPixelsBecomePoints)
{
    struct Case {
        const char *name;
        QPoint pixels;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPointF points;
    };
    // An angle of 120 is one notch, worth 20 points for each line the platform scrolls; with three
    // lines that is 60 points.
    const qreal notch = QGuiApplication::styleHints()->wheelScrollLines() * 20.0;
    // The sign flips, since a negative wheel angle means a growing content offset. Where pixels
    // are given they win over the angle and are divided by the zoom: (-10, -40) at zoom 2 becomes
    // (5, 20).
    const Case cases[] = {
        { "a notch down", {}, { 0, -120 }, Qt::NoModifier, { 0, notch } },
        { "half a notch up", {}, { 0, 60 }, Qt::NoModifier, { 0, -notch / 2 } },
        { "shift turns it sideways", {}, { 0, -120 }, Qt::ShiftModifier, { notch, 0 } },
        { "a touchpad's pixels at zoom 2", { -10, -40 }, { 0, -120 }, Qt::NoModifier, { 5, 20 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::HostWindow::wheelDelta(c.pixels, c.angle, 2.0, c.modifiers), c.points)
            << c.name;

    auto list = add<ui::ScrollView>(QRectF(0, 0, 375, 667));
    // Content much taller than the 667-point view leaves room for the offset to move.
    list->setContentSize(QSizeF(375, 3000));
    ui::HostWindow host(window, 2.0);
    // The event carries both pixels and an angle, as a touchpad's does, so an offset of 20 also
    // shows that the angle was not added on top.
    QWheelEvent wheel(QPointF(100, 100), host.mapToGlobal(QPointF(100, 100)), QPoint(0, -40),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(&host, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(list->contentOffset().y(), 20) << "the touchpad's 40 pixels are 20 points";
}

} // namespace
