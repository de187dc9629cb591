/*
 * Sends finger presses, moves and lifts to a window, each with a finger id and a window position,
 * and checks what the views and their gesture recognizers make of them. Recording views write
 * "name:phase" entries into one log kept by the fixture, so the order across nested views can be
 * compared as a single list. Recognizers report through callbacks that count calls or collect
 * states. Tests move the clock with advance between touches, so time limits can be checked to the
 * millisecond.
 */
#include "UiTestSupport.h"

#include "LongPressGestureRecognizer.h"
#include "PanGestureRecognizer.h"
#include "PinchGestureRecognizer.h"
#include "SwipeGestureRecognizer.h"
#include "TapGestureRecognizer.h"
#include "Touch.h"

using namespace uitest;
using ui::GestureRecognizer;
using State = ui::GestureRecognizer::State;

namespace
{

class TouchTest : public UiTest
{
protected:
    std::shared_ptr<RecordingView> recording(
        const QString &name, const QRectF &frame, ui::View *parent = nullptr)
    {
        auto view = add<RecordingView>(frame, parent);
        view->name = name;
        view->log = &log;
        return view;
    }
    // Shared by the recording views of a test, which hold a pointer to it; entries stand in order
    // of delivery, whichever view wrote them.
    QStringList log;
};

TEST_F(TouchTest, TouchStaysWithTheViewItBeganOnAndUnhandledPhasesBubbleUp)
{
    auto outer = recording("outer", QRectF(0, 0, 200, 200));
    auto inner = recording("inner", QRectF(0, 0, 50, 50), outer.get());
    // With this set, inner logs a phase and then passes it on, which is why each inner entry below
    // is followed by the same phase in outer.
    inner->forwards = true;
    window->touchDown(1, QPointF(10, 10));
    window->touchMove(1, QPointF(150, 150)); // far outside inner: still inner's touch
    window->touchUp(1, QPointF(150, 150));
    EXPECT_EQ(log,
        QStringList({ "inner:began", "outer:began", "inner:moved", "outer:moved", "inner:ended",
            "outer:ended" }));
}

TEST_F(TouchTest, NonInteractiveViewLetsTouchesFallThrough)
{
    auto below = recording("below", QRectF(0, 0, 100, 100));
    // Added last with the same frame, so it lies in front and would take the touch if it were
    // interactive.
    auto cover = recording("cover", QRectF(0, 0, 100, 100));
    cover->setUserInteractionEnabled(false);
    window->tap(QPointF(50, 50));
    EXPECT_EQ(log, QStringList({ "below:began", "below:ended" }));
}

TEST_F(TouchTest, SecondFingerOnASingleTouchViewIsIgnored)
{
    auto view = recording("v", QRectF(0, 0, 100, 100));
    window->touchDown(1, QPointF(10, 10));
    // Multiple touch is left off here, so neither the press nor the lift of finger 2 may reach the
    // log, and its lift must not end the touch of finger 1.
    window->touchDown(2, QPointF(20, 20));
    window->touchUp(2, QPointF(20, 20));
    window->touchUp(1, QPointF(10, 10));
    EXPECT_EQ(log, QStringList({ "v:began", "v:ended" }));
}

TEST_F(TouchTest, RecognisedTapCancelsTheTouchInTheView)
{
    auto view = recording("v", QRectF(0, 0, 100, 100));
    int taps = 0;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([&](GestureRecognizer &) { ++taps; });
    view->addGestureRecognizer(tap);
    // The view hears of the press at once, but the tap is recognised only on the lift, so the view
    // gets "cancelled" in place of "ended".
    window->tap(QPointF(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log, QStringList({ "v:began", "v:cancelled" }));

    log.clear();
    // The recognizer still fires with this off; the difference is that the view now sees its touch
    // end normally.
    tap->setCancelsTouchesInView(false);
    advance(1000);
    window->tap(QPointF(10, 10));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(log, QStringList({ "v:began", "v:ended" }));
}

TEST_F(TouchTest, TapFailsWhenTheFingerWanders)
{
    auto view = add(QRectF(0, 0, 100, 100));
    int taps = 0;
    view->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](GestureRecognizer &) { ++taps; }));
    window->touchDown(1, QPointF(10, 10));
    // A drift of 30 points is too far for a tap, while the 6 points in the parent and child test
    // further down are still within its tolerance.
    window->touchMove(1, QPointF(40, 10));
    window->touchUp(1, QPointF(40, 10));
    EXPECT_EQ(taps, 0);
    advance(1000);
    window->tap(QPointF(10, 10)); // and recovers for the next touch
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, SingleTapWaitsForTheDoubleTapToFail)
{
    auto view = add(QRectF(0, 0, 100, 100));
    QStringList fired;
    auto single = std::make_shared<ui::TapGestureRecognizer>(
        [&](GestureRecognizer &) { fired << "single"; });
    auto twice = std::make_shared<ui::TapGestureRecognizer>(
        [&](GestureRecognizer &) { fired << "double"; });
    twice->setNumberOfTapsRequired(2);
    // Both recognizers see the same touches. This link holds back the single tap until the double
    // tap has failed, otherwise the first tap of a pair would fire it.
    single->requireGestureRecognizerToFail(twice);
    view->addGestureRecognizer(single);
    view->addGestureRecognizer(twice);

    window->tap(QPointF(10, 10));
    EXPECT_TRUE(fired.isEmpty());
    advance(400); // no second tap: the double tap fails, the single one fires
    EXPECT_EQ(fired, QStringList({ "single" }));

    fired.clear();
    advance(1000);
    window->tap(QPointF(10, 10));
    advance(100);
    // The second tap comes 100 ms later and 2 points away, close enough to count as a pair. The
    // long wait after it shows that the held single tap is dropped and not merely late.
    window->tap(QPointF(12, 10));
    advance(1000);
    EXPECT_EQ(fired, QStringList({ "double" }));
}

TEST_F(TouchTest, LongPressBeginsAfterTheMinimumDurationOnTheClock)
{
    auto view = recording("v", QRectF(0, 0, 100, 100));
    QList<State> states;
    // The callback runs on each state the recognizer reports, so the list shows the whole course
    // of a gesture.
    auto press = std::make_shared<ui::LongPressGestureRecognizer>(
        [&](GestureRecognizer &r) { states << r.state(); });
    view->addGestureRecognizer(press);

    window->touchDown(1, QPointF(10, 10));
    // 499 ms must not be enough and one more must be: the press begins at exactly 500 ms.
    advance(499);
    EXPECT_TRUE(states.isEmpty());
    advance(1);
    EXPECT_EQ(states, QList<State>({ State::Began }));
    // Once the press has begun, a move of 20 points is reported as a change and no longer makes it
    // fail.
    window->touchMove(1, QPointF(30, 10));
    window->touchUp(1, QPointF(30, 10));
    EXPECT_EQ(states, QList<State>({ State::Began, State::Changed, State::Ended }));
    EXPECT_EQ(log, QStringList({ "v:began", "v:cancelled" }));

    states.clear();
    window->touchDown(1, QPointF(10, 10));
    advance(200);
    window->touchUp(1, QPointF(10, 10)); // too short
    // Waiting past the minimum duration after the lift shows that the early lift stopped the
    // countdown.
    advance(1000);
    EXPECT_TRUE(states.isEmpty());
}

TEST_F(TouchTest, PanReportsTranslationAndVelocityInTheViewsCoordinates)
{
    auto view = add(QRectF(100, 100, 100, 100));
    // Scaling about the center (150, 150) makes the view cover 50..250 in the window and makes one
    // view point equal two window points.
    view->setTransform(QTransform().scale(2, 2));
    QList<QPointF> translations;
    QPointF velocity;
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget([&](GestureRecognizer &r) {
        auto &p = static_cast<ui::PanGestureRecognizer &>(r);
        // A null view means window coordinates, so the translations are not halved as the velocity
        // is.
        translations << p.translationInView(nullptr);
        velocity = p.velocityInView(view.get());
    });
    view->addGestureRecognizer(pan);

    window->touchDown(1, QPointF(150, 150));
    advance(10);
    window->touchMove(1, QPointF(155, 150)); // under the start distance
    EXPECT_TRUE(translations.isEmpty());
    advance(10);
    // The translation counts from the press at x 150, not from where the pan started: 170 gives 20
    // and 190 gives 40. The lift at the same place reports 40 once more.
    window->touchMove(1, QPointF(170, 150));
    advance(10);
    window->touchMove(1, QPointF(190, 150));
    window->touchUp(1, QPointF(190, 150));
    EXPECT_EQ(translations, QList<QPointF>({ QPointF(20, 0), QPointF(40, 0), QPointF(40, 0) }));
    // 40 window points in 30 ms, halved by the view's scale.
    EXPECT_NEAR(velocity.x(), 40.0 / 2 / 0.030, 1e-6);
    EXPECT_EQ(pan->state(), State::Possible); // reset after the gesture
}

TEST_F(TouchTest, SwipeRecognisesOnlyItsDirection)
{
    auto view = add(QRectF(0, 0, 300, 300));
    int swipes = 0;
    auto swipe
        = std::make_shared<ui::SwipeGestureRecognizer>([&](GestureRecognizer &) { ++swipes; });
    swipe->setDirection(ui::SwipeGestureRecognizer::Right);
    view->addGestureRecognizer(swipe);

    // Each case starts at (100, 100), rests for afterMs and then jumps to its end point. The first
    // goes 100 right and 5 down, so a slight slant is allowed; the third goes 50 right but 100
    // down and is refused.
    struct Case {
        QPointF to;
        qint64 afterMs;
        int expected;
    } cases[] = {
        { { 200, 105 }, 100, 1 }, // right, quick
        { { 50, 105 }, 100, 0 }, // left
        { { 150, 200 }, 100, 0 }, // down
        { { 200, 105 }, 800, 0 }, // right, too slow
    };
    for (const auto &c : cases) {
        swipes = 0;
        advance(1000);
        window->touchDown(1, QPointF(100, 100));
        advance(c.afterMs);
        window->touchMove(1, c.to);
        window->touchUp(1, c.to);
        EXPECT_EQ(swipes, c.expected) << c.to.x() << "," << c.to.y() << " after " << c.afterMs;
    }
}

TEST_F(TouchTest, PinchScalesWithTheDistanceOfTwoFingers)
{
    auto view = add(QRectF(0, 0, 300, 300));
    // Without this the second finger would be ignored and no distance could be measured.
    view->setMultipleTouchEnabled(true);
    qreal scale = 0;
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([&](GestureRecognizer &r) {
        scale = static_cast<ui::PinchGestureRecognizer &>(r).scale();
    });
    view->addGestureRecognizer(pinch);
    window->touchDown(1, QPointF(100, 100));
    window->touchDown(2, QPointF(200, 100));
    // The fingers were 100 points apart and are now 200, hence a scale of 200 / 100 = 2. This
    // first change of distance is also what begins the gesture.
    window->touchMove(2, QPointF(300, 100));
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_EQ(pinch->state(), State::Began);
    window->touchUp(2, QPointF(300, 100));
    window->touchUp(1, QPointF(100, 100));
    EXPECT_EQ(pinch->state(), State::Possible);
}

TEST_F(TouchTest, PanOnAParentWinsOverATapOnAChildOnceTheFingerMoves)
{
    auto parent = add(QRectF(0, 0, 300, 300));
    auto child = add(QRectF(0, 0, 100, 100), parent.get());
    int taps = 0;
    int pans = 0;
    child->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](GestureRecognizer &) { ++taps; }));
    parent->addGestureRecognizer(
        std::make_shared<ui::PanGestureRecognizer>([&](GestureRecognizer &) { ++pans; }));
    window->touchDown(1, QPointF(50, 50));
    window->touchMove(1, QPointF(50, 56)); // the tap tolerates this; the pan waits
    // Now 40 points from the press, the child's tap gives up and the parent's pan takes over the
    // same touch.
    window->touchMove(1, QPointF(50, 90));
    window->touchUp(1, QPointF(50, 90));
    EXPECT_EQ(taps, 0);
    // The long move and the lift account for at least two calls; the exact number is left open.
    EXPECT_GE(pans, 2);
    advance(1000);
    window->tap(QPointF(50, 50));
    EXPECT_EQ(taps, 1);
}

} // namespace
