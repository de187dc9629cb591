/*
 * Checks where touches land while a view is animated. A linear one-second drive makes the drawn
 * position easy to work out at any time, and hit tests along one horizontal line are compared with
 * it, not with the model frame, which already holds the end value. Block animations shut touches
 * out unless told otherwise, whereas animations added straight to the layer animator do not.
 */
#include "AnimationTestSupport.h"
#include "BasicAnimation.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"

#include <gtest/gtest.h>

using namespace ui;
using uitest::AnimationTest;

namespace
{

// A 40-point box that drives from x 0 to x 200 in 1 s, linear.
class AnimationTouchTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        box = add(QRectF(0, 100, 40, 40));
        box->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) { ++taps; }));
    }
    // Each call adds one entry to stops when its block ends: true if it ran out, false if it was
    // cut short.
    void driveAcross(unsigned options)
    {
        ViewAnimation::animate(
            1.0, 0, ViewAnimation::CurveLinear | options,
            [this] { box->setFrame(QRectF(200, 100, 40, 40)); },
            [this](bool finished) { stops << finished; });
    }
    // The box covers y 100 to 140, so y 120 is inside it and only x decides the hit.
    View *hitAt(qreal x) { return window->hitTest(QPointF(x, 120), nullptr); }

    std::shared_ptr<View> box;
    int taps = 0;
    QList<bool> stops;
};

} // namespace

TEST_F(AnimationTouchTest, AMovingViewIsHitWhereItIsDrawnNotWhereItsModelIs)
{
    driveAcross(ViewAnimation::AllowUserInteraction);
    at(500); // drawn at x 100..140, model at 200..240
    EXPECT_EQ(hitAt(120), box.get());
    EXPECT_EQ(hitAt(220), window.get());
    window->tap(QPointF(120, 120));
    EXPECT_EQ(taps, 1);
    at(1100);
    // The animation is over, so the drawn and the model place agree again at 200..240.
    EXPECT_EQ(hitAt(220), box.get());
    EXPECT_EQ(hitAt(120), window.get());
}

TEST_F(AnimationTouchTest, WithoutAllowUserInteractionTouchesPassTheAnimatingViewUntilItStops)
{
    // Covers y 110 to 130 in the window and the first ten points of the box: x 100..110 at 500 ms,
    // 200..210 at the end.
    auto child = add(QRectF(0, 10, 10, 20), box.get());
    driveAcross(0);
    at(500);
    EXPECT_EQ(hitAt(120), window.get());
    EXPECT_EQ(hitAt(105), window.get()) << "the view's subviews are passed over too";
    window->tap(QPointF(120, 120));
    EXPECT_EQ(taps, 0);
    at(1100);
    EXPECT_EQ(stops, QList<bool> { true });
    EXPECT_EQ(hitAt(220), box.get());
    window->tap(QPointF(220, 120));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(hitAt(205), child.get());
}

TEST_F(AnimationTouchTest, TouchesComeBackWhenTheBlockIsRemovedOrReplaced)
{
    driveAcross(0);
    at(300);
    // Only the animation goes; the model already stands at x 200, so the box is hit there at once.
    LayerAnimator::shared().removeAll(*box);
    EXPECT_EQ(stops, QList<bool> { false });
    EXPECT_EQ(hitAt(220), box.get());

    driveAcross(0);
    at(600);
    // A second block replaces the first: the view waits for the second one only.
    ViewAnimation::animate(
        0.5, 0, ViewAnimation::CurveLinear, [this] { box->setFrame(QRectF(0, 100, 40, 40)); });
    at(700);
    // One stop from the removal and one from the drive started at 300 ms.
    EXPECT_EQ(stops.size(), 2);
    EXPECT_TRUE(box->isIgnoringTouches());
    EXPECT_EQ(hitAt(box->presentationLayer().center.x()), window.get());
    // The drive started at 300 ms would have lasted until 1300 ms, the later block ends at 1100
    // ms. Touches back at 1200 ms show that only the later one counts.
    at(1200);
    EXPECT_FALSE(box->isIgnoringTouches());
    EXPECT_EQ(hitAt(20), box.get());
}

TEST_F(AnimationTouchTest, ALayerAnimationHeldAtItsEndKeepsTheViewHitWhereItStopped)
{
    auto slide = std::make_shared<BasicAnimation>("position.x");
    slide->fromValue = 20.0;
    slide->toValue = 320.0;
    slide->durationSec = 0.5;
    slide->fillMode = Animation::FillMode::Forwards;
    slide->removedOnCompletion = false;
    LayerAnimator::shared().add(*box, slide, QStringLiteral("slide"));
    // The slide ended at 500 ms but is held with its centre at 320, so the box is hit there, while
    // its model place around x 20 falls through to the window.
    at(800);
    EXPECT_EQ(hitAt(320), box.get()) << "layer animations never block touches";
    EXPECT_EQ(hitAt(20), window.get());
}
