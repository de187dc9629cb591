/*
 * Opens and closes a DrawerController by pans, taps, Escape and direct calls, and checks its
 * state, the fractions it reports and the appearance events of its left controller. The fixture
 * collects events in log and fractions in fractions, so a test can judge the course of a slide as
 * well as its end. Later tests compare pictures of the window: against stored references, with and
 * without the shadow, and with and without content outside the centre. Slides take time, so
 * advance() must run for the full slide duration and one more frame before a final state is read.
 */
#include "ScreensTestSupport.h"

#include "DrawerController.h"
#include "Label.h"
#include "Snapshot.h"

#include <QKeyEvent>

using namespace uitest;
using ui::DrawerController;

namespace
{

// Builds a fresh drawer for each test around two controllers that write their events to the shared
// log, "C" for the centre and "L" for the left one.
class DrawerControllerTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        centre = std::make_shared<RecordingController>("C", log);
        left = std::make_shared<RecordingController>("L", log);
        drawer = std::make_shared<DrawerController>(centre, left);
        drawer->setVisualStateCallback(
            [this](DrawerController &, qreal f) { fractions.push_back(f); });
        window->setRootViewController(drawer);
        // Making the drawer the root brings the centre on screen and logs its events; they are
        // dropped so that the tests see what follows.
        log.clear();
    }
    // Drags horizontally at y 300 and then waits until the slide that follows the release is over.
    // The callback lets time pass during the drag, so more steps for the same distance make a
    // slower pan.
    void pan(qreal fromX, qreal byX, int steps = 10)
    {
        drag(*window, QPointF(fromX, 300), QPointF(byX, 0), steps,
            [this](qint64 ms) { advance(ms); });
        advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    }

    QStringList log;
    std::vector<qreal> fractions;
    std::shared_ptr<RecordingController> centre;
    std::shared_ptr<RecordingController> left;
    std::shared_ptr<DrawerController> drawer;
};

TEST_F(DrawerControllerTest, DrawerIsTwoThirdsOfTheScreen)
{
    // Two thirds of the window's 375 points.
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 250);
}

TEST_F(DrawerControllerTest, PanFromTheBezelOpensAndTheFractionEndsAtExactlyOne)
{
    // The finger covers 200 of 250 points, and the slide after the release does the rest. The last
    // fraction must be exactly 1.0, with no rounding left over, and reported a single time.
    pan(10, 200);
    EXPECT_TRUE(drawer->isOpen());
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 1)
        << "full open is reported once";
    EXPECT_EQ(centre->view()->superview()->transform().dx(), 250) << "no stretch beyond the drawer";
    // The left view is loaded when it is first needed, and the centre logs nothing, since it stays
    // on screen while it moves.
    EXPECT_EQ(log, QStringList({ "L.didLoad", "L.willAppear", "L.didAppear" }));
}

TEST_F(DrawerControllerTest, PanStartingOutsideTheBezelDoesNotOpen)
{
    pan(60, 200);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_TRUE(fractions.empty());
    // The first pan fails for its start at 60. With opening by gesture switched off, even a start
    // at 10, which opened the drawer in the test above, has no effect.
    drawer->setOpenGestureMode(DrawerController::OpenNone);
    pan(10, 200);
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(DrawerControllerTest, ShortPullSpringsBackWithoutReachingOne)
{
    // 60 of 250 points is a fraction of 0.24, and without speed that is too little to open.
    pan(10, 60, 40); // slowly: no flick
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 0);
    EXPECT_EQ(fractions.back(), 0.0);
    EXPECT_EQ(left->appearState(), ui::ViewController::AppearState::Disappeared);
    // After springing back the left view is taken out of the tree, not merely covered.
    EXPECT_EQ(left->view()->superview(), nullptr);
}

TEST_F(DrawerControllerTest, TapOnTheCentreOrAPanBackCloses)
{
    drawer->openDrawer(false);
    // With the drawer open the centre begins at 250, so x 300 is on the strip of it still in
    // sight. The pan further down starts there too.
    window->tap(QPointF(300, 300));
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    EXPECT_FALSE(drawer->isOpen());

    drawer->openDrawer(false);
    pan(300, -200);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({ "L.willDisappear", "L.didDisappear" }));
}

TEST_F(DrawerControllerTest, EscapeClosesAnOpenDrawer)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A closed drawer must leave the key unused, so that it stays available to others.
    EXPECT_FALSE(window->sendKeyPress(&escape)) << "nothing to close";
    drawer->openDrawer(false);
    EXPECT_TRUE(window->sendKeyPress(&escape));
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(DrawerControllerTest, ToggleAnimatesAndCallsItsCompletionOnce)
{
    int done = 0;
    drawer->toggleDrawer(true, [&] { ++done; });
    advance(DrawerController::kFullSlideDurationMs / 2);
    // Reads the drawn position from the presentation layer, as the slide is half over; the view's
    // own transform is what the other tests read at the end.
    const qreal drawnOffset = centre->view()->superview()->presentationLayer().transform.dx();
    EXPECT_GT(drawnOffset, 0);
    EXPECT_LT(drawnOffset, drawer->maximumLeftDrawerWidth());
    EXPECT_EQ(done, 0);
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    // The completion runs when the slide is over, not when it starts, and the count of 2 after the
    // second toggle shows one call per toggle.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(drawer->visibleFraction(), 1.0);
    drawer->toggleDrawer(true, [&] { ++done; });
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(DrawerControllerTest, CentreCastsTheShadowItIsGiven)
{
    drawer->setCentreShadow(Qt::lightGray, 0.8, 5);
    const ui::LayerState &layer = centre->view()->superview()->layer();
    EXPECT_EQ(layer.shadowRadius, 5);
    EXPECT_EQ(layer.shadowOpacity, 0.8);
    EXPECT_EQ(layer.shadowColor, QColor(Qt::lightGray));
}

} // namespace

namespace
{

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // One 32-bit format for both, so that a row can be read as QRgb values whatever format the
    // pictures came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    // The loops follow the first picture's size alone, so the second must be as large; the caller
    // asserts equal sizes beforehand.
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            largest = std::max({ largest, std::abs(qRed(p[col]) - qRed(q[col])),
                std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col])),
                std::abs(qAlpha(p[col]) - qAlpha(q[col])) });
        }
    }
    return largest;
}

// A screen with a bar, a title and a line of text, as the main interface's tabs and menu have.
std::shared_ptr<ui::ViewController> screenOf(
    const QColor &background, const QColor &bar, const QString &title)
{
    auto screen = std::make_shared<ui::ViewController>();
    ui::View &root = *screen->view();
    root.setBackgroundColor(background);
    auto top = std::make_shared<ui::View>(QRectF(0, 0, 375, 64));
    top->setBackgroundColor(bar);
    root.addSubview(top);
    // Placed in the bar's coordinates, while the line further down is placed in the screen's.
    auto heading = std::make_shared<ui::Label>(QRectF(20, 20, 200, 40));
    heading->setText(title);
    heading->setTextColor(Qt::white);
    top->addSubview(heading);
    auto line = std::make_shared<ui::Label>(QRectF(20, 300, 330, 30));
    line->setText(QStringLiteral("包房 rooms 12345"));
    root.addSubview(line);
    return screen;
}

} // namespace

// The drawer with the main interface's centre shadow, closed and open, two
// pixels a point, as the reference pictures show it; the shadow falls on the
// open drawer beside the centre and nowhere else.
TEST_F(DrawerControllerTest, CentreShadowLooksAsTheReferenceWhereTheOpenDrawerShowsIt)
{
    // Largest allowed difference in a colour channel, out of 255.
    constexpr int kTolerance = 4;
    auto shadowed
        = std::make_shared<DrawerController>(screenOf(Qt::white, QColor("#FF6600"), "Rooms"),
            screenOf(QColor("#2B2B2B"), QColor("#3949AB"), "Menu"));
    shadowed->setCentreShadow(Qt::lightGray, 0.8, 5);
    window->setRootViewController(shadowed);
    // Closed comes first and the drawer then stays open, which the pictures after the loop rely
    // on.
    for (const bool open : { false, true }) {
        if (open)
            shadowed->openDrawer(false);
        advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
        const QString name = QStringLiteral("drawer-%1").arg(open ? "open" : "closed");
        const QImage shot = ui::snapshot(*window, 2);
        keep(shot, name);
        const QImage reference
            = QImage::fromData(lqtest::readTestData("Platform/ui/" + name + ".png"));
        // Stops the test on unequal sizes, since the comparison below reads both pictures by the
        // same coordinates. Data that cannot be decoded gives an empty image and ends here as
        // well.
        ASSERT_EQ(shot.size(), reference.size()) << name.toStdString();
        EXPECT_LE(largestDifference(shot, reference), kTolerance) << name.toStdString();
    }
    // Left of the centre's edge (250 points) the shadow lightens the dark drawer; the centre is
    // untouched.
    const QImage withShadow = ui::snapshot(*window, 2);
    // Zero opacity removes the shadow and leaves the rest as it was, so differences between the
    // two pictures come from the shadow.
    shadowed->setCentreShadow(Qt::lightGray, 0, 5);
    const QImage withoutShadow = ui::snapshot(*window, 2);
    // At two pixels a point the centre's edge is at pixel 500. Pixel 497 is 1.5 points left of it,
    // inside the shadow; 470 is 15 points away, out of its reach; 510 is 5 points within the
    // centre. The three heights cover the top, middle and bottom of the 1334 pixels.
    for (const int y : { 100, 667, 1300 }) {
        EXPECT_GT(qGray(withShadow.pixel(497, y)), qGray(withoutShadow.pixel(497, y)) + 20) << y;
        EXPECT_EQ(withShadow.pixel(470, y), withoutShadow.pixel(470, y)) << y;
        EXPECT_EQ(withShadow.pixel(510, y), withoutShadow.pixel(510, y)) << y;
    }
}

// A centre whose content reaches out of its screen on the left, as a pager's
// page scrolled out of sight does: once open, the drawer shows nothing of it.
TEST_F(DrawerControllerTest, NothingOfTheCentreOutsideItsScreenShowsOverTheDrawer)
{
    auto pager = screenOf(Qt::white, QColor("#FF6600"), "Rooms");
    // Lies just left of the centre's screen. When the centre moves right by 250, this page would
    // span -125 to 250 and cover the drawer if it were not cut off.
    auto hiddenPage = std::make_shared<ui::View>(QRectF(-375, 0, 375, 667));
    hiddenPage->setBackgroundColor(QColor("#00C853"));
    pager->view()->addSubview(hiddenPage);
    auto plain = screenOf(Qt::white, QColor("#FF6600"), "Rooms");
    // Both pictures are made the same way with equal menus, so the hidden page is the one thing
    // that can make them differ.
    const auto drawerWith = [this](std::shared_ptr<ui::ViewController> centre) {
        auto shown = std::make_shared<DrawerController>(
            centre, screenOf(QColor("#2B2B2B"), QColor("#3949AB"), "Menu"));
        window->setRootViewController(shown);
        shown->openDrawer(false);
        advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
        return ui::snapshot(*window, 1);
    };
    const QImage withHiddenPage = drawerWith(pager);
    keep(withHiddenPage, "drawer-over-hidden-page");
    const QImage without = drawerWith(plain);
    // Ends 10 points before the centre's edge at 250, so the comparison covers the drawer alone.
    const QImage drawerPart = withHiddenPage.copy(0, 0, 240, 667);
    EXPECT_EQ(drawerPart, without.copy(0, 0, 240, 667))
        << "the drawer (its first 240 points) looks as beside a centre without the hidden page";
    // Point (100, 400) is where the page would show its green if it were drawn.
    EXPECT_NE(withHiddenPage.pixelColor(100, 400), QColor("#00C853"));
}
