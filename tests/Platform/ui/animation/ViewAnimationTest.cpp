/*
 * Runs animation blocks on a clock the tests set with at(), in absolute milliseconds, and compares
 * two views of the same box. The model, read through calls such as frame(), takes the new value
 * inside the block, while presentationLayer() gives what is on screen at that moment. Completions
 * records how often and with what result a block reported its end. The fixture's box is shared by
 * the tests, which start their animations and then step the clock forward through them.
 */
#include "ViewAnimation.h"
#include "AnimationTestSupport.h"
#include "TransformParts.h"

#include <gtest/gtest.h>

using namespace ui;
using uitest::AnimationTest;

namespace
{

// Counts calls as well as keeping the last flag, so a completion that runs twice is noticed. The
// callback holds a pointer to this object, which must outlive any animation that can still report
// to it.
struct Completions {
    int count = 0;
    bool finished = false;
    ViewAnimation::Completion callback()
    {
        return [this](bool f) {
            ++count;
            finished = f;
        };
    }
};

class ViewAnimationTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // Centre x is 50 here, the starting value behind the numbers in the tests below.
        box = add(QRectF(0, 0, 100, 100));
    }
    qreal shownX() const { return box->presentationLayer().center.x(); }
    std::shared_ptr<View> box;
};

} // namespace

TEST_F(ViewAnimationTest, BlockSetsTheModelAtOnceAndAnimatesWhatIsShown)
{
    Completions done;
    ViewAnimation::animate(
        1.0,
        [&] {
            box->setFrame(QRectF(200, 0, 100, 100));
            box->setAlpha(0.0);
            box->setBackgroundColor(Qt::red);
        },
        done.callback());

    EXPECT_EQ(box->frame(), QRectF(200, 0, 100, 100));
    // The model is already at the end while the screen still shows the start: centre 50, on its
    // way to 200 + 50 = 250.
    EXPECT_DOUBLE_EQ(shownX(), 50);
    at(500);
    EXPECT_NEAR(shownX(), 150, 1e-6); // ease-in-out is halfway at half time
    EXPECT_NEAR(box->presentationLayer().alpha, 0.5, 1e-6);
    EXPECT_EQ(done.count, 0);
    at(1000);
    at(1500);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.finished);
    EXPECT_DOUBLE_EQ(shownX(), 250);
}

TEST_F(ViewAnimationTest, ReplacedMidwayStartsFromWhatIsShownAndEndsTheFirstUnfinished)
{
    Completions first, second;
    ViewAnimation::animate(
        1.0, 0, ViewAnimation::CurveLinear, [&] { box->setCenter(QPointF(150, 50)); },
        first.callback());
    at(500);
    EXPECT_DOUBLE_EQ(shownX(), 100);
    // The second block must start from the shown 100, not from the model's 150, or the box would
    // jump. It runs from 500 to 1500 ms, so at 1000 ms it is halfway from 100 to 0.
    ViewAnimation::animate(
        1.0, 0, ViewAnimation::CurveLinear, [&] { box->setCenter(QPointF(0, 50)); },
        second.callback());
    EXPECT_DOUBLE_EQ(shownX(), 100);
    // The first completion arrives during the call that replaces its animation, with false.
    EXPECT_EQ(first.count, 1);
    EXPECT_FALSE(first.finished);
    at(1000);
    EXPECT_DOUBLE_EQ(shownX(), 50);
    at(1600);
    EXPECT_EQ(second.count, 1);
    EXPECT_TRUE(second.finished);
    // The first animation's own end time, 1000 ms, has passed without a second report.
    EXPECT_EQ(first.count, 1);
}

TEST_F(ViewAnimationTest, DelayShowsTheOldValueUntilTheAnimationBegins)
{
    ViewAnimation::animate(
        1.0, 0.5, ViewAnimation::CurveLinear, [&] { box->setCenter(QPointF(150, 50)); });
    at(400);
    EXPECT_DOUBLE_EQ(shownX(), 50);
    // The move runs from 500 to 1500 ms, so this is its midpoint.
    at(1000);
    EXPECT_DOUBLE_EQ(shownX(), 100);
}

TEST_F(ViewAnimationTest, NegativeDelayStartsPartWayAndFinishesThatMuchSooner)
{
    at(1000);
    Completions done;
    // Started at 1000 ms, the animation counts as begun at 750 ms. A quarter of the way is already
    // done at once (50 + 25 = 75), and the end falls at 1750 ms.
    ViewAnimation::animate(
        1.0, -0.25, ViewAnimation::CurveLinear, [&] { box->setCenter(QPointF(150, 50)); },
        done.callback());
    at(1000);
    EXPECT_DOUBLE_EQ(shownX(), 75);
    at(1700);
    EXPECT_EQ(done.count, 0);
    at(1750);
    EXPECT_DOUBLE_EQ(shownX(), 150);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.finished);
}

TEST_F(ViewAnimationTest, RepeatWithAutoreverseSwingsUntilRemoved)
{
    Completions done;
    ViewAnimation::animate(
        1.0, 0, ViewAnimation::Repeat | ViewAnimation::Autoreverse | ViewAnimation::CurveLinear,
        [&] { box->setAlpha(0); }, done.callback());
    at(1500);
    EXPECT_NEAR(box->presentationLayer().alpha, 0.5, 1e-9);
    // One swing out and back takes 2 s. 10250 ms is 250 ms into the sixth swing, where alpha has
    // gone from 1 to 0.75.
    at(10250);
    EXPECT_NEAR(box->presentationLayer().alpha, 0.75, 1e-9);
    EXPECT_EQ(done.count, 0);
    // A repeating animation has no end of its own, so removal is what completes it, with false.
    // The screen then falls back to the model's alpha of 0.
    LayerAnimator::shared().removeAll(*box);
    EXPECT_EQ(done.count, 1);
    EXPECT_FALSE(done.finished);
    EXPECT_DOUBLE_EQ(box->presentationLayer().alpha, 0);
}

TEST_F(ViewAnimationTest, SpringBlockBouncesPastTheTargetAndRestsAtItsDuration)
{
    Completions done;
    ViewAnimation::animateWithSpring(
        0.5, 0, 0.3, 0, 0, [&] { box->setCenter(QPointF(150, 50)); }, done.callback());
    qreal peak = 0;
    // Steps of 10 ms can miss the exact summit, so the bound below stays well under the expected
    // peak of about 187.
    for (qint64 ms = 0; ms < 500; ms += 10) {
        at(ms);
        peak = std::max(peak, shownX());
    }
    EXPECT_GT(peak, 160); // damping ratio 0.3 overshoots by about a third
    EXPECT_NEAR(shownX(), 150, 1.0);
    at(520);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.finished);
    EXPECT_DOUBLE_EQ(shownX(), 150);
}

TEST_F(ViewAnimationTest, BlockWithoutChangesCompletesAtTheNextTurn)
{
    Completions done;
    ViewAnimation::animate(
        0.3, [] {}, done.callback());
    EXPECT_EQ(done.count, 0);
    // The 0.3 s is not waited for, yet the completion is held back until the run loop turns, so it
    // never runs inside animate() itself.
    platform::RunLoop::main().runPending();
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(done.finished);
}

TEST_F(ViewAnimationTest, ChangesWithoutAnimationAndNestedBlocksStayApart)
{
    ViewAnimation::performWithoutAnimation([&] { box->setAlpha(0.2); });
    EXPECT_FALSE(LayerAnimator::shared().hasAnimations(*box));

    auto other = add(QRectF(0, 0, 10, 10));
    ViewAnimation::animate(1.0, 0, ViewAnimation::CurveLinear, [&] {
        box->setCenter(QPointF(150, 50));
        ViewAnimation::animate(
            2.0, 0, ViewAnimation::CurveLinear, [&] { other->setCenter(QPointF(205, 5)); });
    });
    at(500);
    EXPECT_DOUBLE_EQ(shownX(), 100);
    // A quarter of the way from 5 to 205. Had the outer 1 s applied, it would be 105.
    EXPECT_DOUBLE_EQ(other->presentationLayer().center.x(), 55); // its own 2 s block
}

TEST_F(ViewAnimationTest, CrossDissolveFadesOneViewIntoTheOther)
{
    auto next = std::make_shared<View>(QRectF(0, 0, 100, 100));
    Completions done;
    ViewAnimation::transition(
        box, next, 1.0, ViewAnimation::TransitionCrossDissolve, done.callback());
    // The transition itself puts the new view into the old one's superview, and takes the old one
    // out at the end.
    EXPECT_EQ(next->superview(), window.get());
    at(500);
    EXPECT_NEAR(box->presentationLayer().alpha, 0.5, 1e-6);
    EXPECT_NEAR(next->presentationLayer().alpha, 0.5, 1e-6);
    at(1000);
    at(1100);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(box->superview(), nullptr);
    EXPECT_DOUBLE_EQ(next->presentationLayer().alpha, 1.0);
}

TEST_F(ViewAnimationTest, FlipTurnsTheOldFaceAwayThenTheNewFaceIn)
{
    auto next = std::make_shared<View>(QRectF(0, 0, 100, 100));
    ViewAnimation::transition(box, next, 1.0, ViewAnimation::TransitionFlipFromLeft, {});
    at(400);
    // Most of the way through its quarter turn the old face looks narrow.
    const QRectF turning = box->presentationLayer().toSuperview().mapRect(box->bounds());
    // Leaving perspective aside, the width is 100 times the cosine of the angle, so these bounds
    // allow about 41 to 78 degrees.
    EXPECT_LT(turning.width(), 75);
    EXPECT_GT(turning.width(), 20);
    EXPECT_DOUBLE_EQ(next->presentationLayer().alpha, 0);
    // Past the middle the faces have changed places. Alpha works as a switch here, 0 or 1, not as
    // a fade.
    at(750);
    EXPECT_DOUBLE_EQ(box->presentationLayer().alpha, 0);
    EXPECT_DOUBLE_EQ(next->presentationLayer().alpha, 1);
    at(1100);
    EXPECT_EQ(box->superview(), nullptr);
    EXPECT_TRUE(next->presentationLayer().transform.isIdentity());
}
