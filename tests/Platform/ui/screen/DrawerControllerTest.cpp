#include "ScreensTestSupport.h"

#include "DrawerController.h"

#include <QKeyEvent>

using namespace uitest;
using ui::DrawerController;

namespace {

class DrawerControllerTest : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        centre = std::make_shared<RecordingController>("C", log);
        left = std::make_shared<RecordingController>("L", log);
        drawer = std::make_shared<DrawerController>(centre, left);
        drawer->setVisualStateCallback([this](DrawerController &, qreal f) { fractions.push_back(f); });
        window->setRootViewController(drawer);
        log.clear();
    }
    void pan(qreal fromX, qreal byX, int steps = 10)
    {
        drag(*window, QPointF(fromX, 300), QPointF(byX, 0), steps, [this](qint64 ms) { advance(ms); });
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
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 250);
}

TEST_F(DrawerControllerTest, PanFromTheBezelOpensAndTheFractionEndsAtExactlyOne)
{
    pan(10, 200);
    EXPECT_TRUE(drawer->isOpen());
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 1) << "full open is reported once";
    EXPECT_EQ(centre->view()->superview()->transform().dx(), 250) << "no stretch beyond the drawer";
    EXPECT_EQ(log, QStringList({"L.didLoad", "L.willAppear", "L.didAppear"}));
}

TEST_F(DrawerControllerTest, PanStartingOutsideTheBezelDoesNotOpen)
{
    pan(60, 200);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_TRUE(fractions.empty());
    drawer->setOpenGestureMode(DrawerController::OpenNone);
    pan(10, 200);
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(DrawerControllerTest, ShortPullSpringsBackWithoutReachingOne)
{
    pan(10, 60, 40); // slowly: no flick
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 0);
    EXPECT_EQ(fractions.back(), 0.0);
    EXPECT_EQ(left->appearState(), ui::ViewController::AppearState::Disappeared);
    EXPECT_EQ(left->view()->superview(), nullptr);
}

TEST_F(DrawerControllerTest, TapOnTheCentreOrAPanBackCloses)
{
    drawer->openDrawer(false);
    window->tap(QPointF(300, 300));
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
    EXPECT_FALSE(drawer->isOpen());

    drawer->openDrawer(false);
    pan(300, -200);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({"L.willDisappear", "L.didDisappear"}));
}

TEST_F(DrawerControllerTest, EscapeClosesAnOpenDrawer)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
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
    const qreal drawnOffset = centre->view()->superview()->presentationLayer().transform.dx();
    EXPECT_GT(drawnOffset, 0);
    EXPECT_LT(drawnOffset, drawer->maximumLeftDrawerWidth());
    EXPECT_EQ(done, 0);
    advance(DrawerController::kFullSlideDurationMs + kLastFrameMs);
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
