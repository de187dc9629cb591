/*
 * Runs timing curves, key frames, groups and springs through the shared animator and compares the
 * presented values with numbers worked out by hand. The usual path is to build an animation, add
 * it to a view, move the manual clock with at or advance, and read presentationLayer; the view's
 * own properties are the model and stay untouched throughout. Once an animation is removed, the
 * presentation falls back to the model, which is why some tests set the model to the end value
 * first. Stop callbacks are counted as well, since an animation must report its end once and say
 * whether it ran out.
 */
#include "AnimationGroup.h"
#include "AnimationTestSupport.h"
#include "BasicAnimation.h"
#include "KeyframeAnimation.h"
#include "SpringAnimation.h"
#include "TransformParts.h"

#include <gtest/gtest.h>

using namespace ui;
using uitest::AnimationTest;

namespace
{

using Name = TimingFunction::Name;

// Reads the horizontal scale only, which is enough for the uniform scales animated here.
qreal presentedScale(const View &view)
{
    return TransformParts::decompose(view.presentationLayer().transform).scaleX;
}

// Timing and fill stay at their defaults. Several tests count on the default curve being linear,
// for example when they expect 0.75 a quarter of the way from 1 to 0.
std::shared_ptr<BasicAnimation> basic(
    const char *keyPath, AnimationValue from, AnimationValue to, qreal durationSec)
{
    auto a = std::make_shared<BasicAnimation>(keyPath);
    a->fromValue = from;
    a->toValue = to;
    a->durationSec = durationSec;
    return a;
}

// Counts stop callbacks and remembers the last finished flag.
struct Stops {
    int count = 0;
    bool finished = false;
    // Replaces any didStop already set. The callback keeps this object's address, so a Stops must
    // neither move nor go away while the animation can still stop.
    void watch(Animation &a)
    {
        a.didStop = [this](bool f) {
            ++count;
            finished = f;
        };
    }
};

class LayerAnimationTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        view = add(QRectF(0, 0, 100, 100));
    }
    std::shared_ptr<View> view;
};

} // namespace

TEST(TimingFunctionTest, NamedCurvesAndCustomBezier)
{
    // The ease-in-ease-out curve is symmetric, so its midpoint is exactly 0.5. The last case shows
    // that the fraction is an x on the curve, for which the parameter must be solved first: using
    // 0.5 directly as the Bezier parameter would give 0.375 * 0.26 + 0.125 = 0.2225, not 0.049955.
    struct Case {
        TimingFunction function;
        qreal fraction, expected;
    } cases[] = {
        { TimingFunction::linear(), 0.3, 0.3 },
        { TimingFunction::named(Name::EaseInEaseOut), 0.5, 0.5 },
        { TimingFunction::named(Name::EaseInEaseOut), 0.25, 0.129162 },
        { TimingFunction::named(Name::EaseIn), 0.5, 0.315357 },
        { TimingFunction::named(Name::EaseOut), 0.5, uitest::easeOutReference(0.5) },
        { TimingFunction::named(Name::EaseOut), 0.1, uitest::easeOutReference(0.1) },
        { TimingFunction(0.1, 0.2, 1.0, 0.8), 0, 0 },
        { TimingFunction(0.1, 0.2, 1.0, 0.8), 1, 1 },
        { TimingFunction(1.0, 0.0, 0.49, 0.26), 0.5, 0.049955 },
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(c.function.valueAt(c.fraction), c.expected, 1e-4)
            << "at " << c.fraction << " c1 " << c.function.controlPoint1().x() << ","
            << c.function.controlPoint1().y();
    }
}

TEST_F(LayerAnimationTest, EaseInOutIsHalfwayAtTheMidpointWhileTheModelKeepsItsValue)
{
    // The model goes to the end value before the animation is added, so nothing jumps when the
    // animation is removed at 1000 ms.
    view->setCenter(QPointF(250, 50));
    auto move = basic("position.x", 50.0, 250.0, 1.0);
    move->timingFunction = TimingFunction::named(Name::EaseInEaseOut);
    LayerAnimator::shared().add(*view, move);

    // The start value shows at once, before the clock has moved.
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), 50);
    at(250);
    // Eased, a quarter of the time covers about 13 % of the way: 75.83, where linear timing would
    // give 100.
    EXPECT_NEAR(view->presentationLayer().center.x(), 50 + 200 * 0.129162, 0.01);
    at(500);
    EXPECT_NEAR(view->presentationLayer().center.x(), 150, 1e-6);
    EXPECT_DOUBLE_EQ(view->center().x(), 250);
    at(1000);
    EXPECT_FALSE(LayerAnimator::shared().hasAnimations(*view));
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), 250);
}

// A restarted clock drops every task of the run loop, the frame timer too,
// while an animation of the old clock is still on: a new one must still run
// on the frames of the run loop alone.
TEST_F(LayerAnimationTest, AnAnimationAddedAfterTheRunLoopRestartedItsClockRuns)
{
    // Ten seconds long, so it is still on when the clock restarts and the animator already has
    // work at that moment.
    LayerAnimator::shared().add(*view, basic("opacity", 0.0, 1.0, 10));
    platform::RunLoop::main().useManualClock();
    const auto other = add(QRectF(0, 0, 10, 10));
    const auto fade = basic("opacity", 0.0, 1.0, 1);
    fade->timingFunction = TimingFunction::linear();
    LayerAnimator::shared().add(*other, fade);
    advance(500);
    // Values change only on frames, so the last one drawn may lie a little before 500 ms; the
    // tolerance allows for 50 ms of this one-second fade.
    EXPECT_NEAR(other->presentationLayer().alpha, 0.5, 0.05);
    advance(600);
    EXPECT_FALSE(LayerAnimator::shared().hasAnimations(*other));
}

TEST_F(LayerAnimationTest, AutoreverseAndRepeatRunThereAndBackEachTime)
{
    // One repeat is the way there and back, 2 s, so two of them last 4 s. At 2250 ms the second
    // round is 250 ms in and shows 0.75; at 3750 ms it is 250 ms from its end and shows 0.75
    // again.
    auto fade = basic("opacity", 1.0, 0.0, 1.0);
    fade->autoreverses = true;
    fade->repeatCount = 2;
    Stops stops;
    stops.watch(*fade);
    LayerAnimator::shared().add(*view, fade);

    const std::pair<qint64, qreal> expected[] = {
        { 250, 0.75 },
        { 1000, 0.0 },
        { 1500, 0.5 },
        { 2250, 0.75 },
        { 3000, 0.0 },
        { 3750, 0.75 },
    };
    for (const auto &[ms, alpha] : expected) {
        at(ms);
        EXPECT_NEAR(view->presentationLayer().alpha, alpha, 1e-9) << "at " << ms << " ms";
    }
    EXPECT_EQ(stops.count, 0);
    at(4000);
    EXPECT_EQ(stops.count, 1);
    EXPECT_TRUE(stops.finished);
    // Nothing holds the end, so the model's opacity shows.
    EXPECT_DOUBLE_EQ(view->presentationLayer().alpha, 1.0);
}

TEST_F(LayerAnimationTest, TabButtonShakeFollowsItsKeyFramesWithEaseOut)
{
    const std::vector<qreal> scales { 1.05, 1.1, 0.9, 1.075, 0.925, 1.05, 0.95, 1.025, 0.975, 1.01,
        0.99, 1 };
    auto shake = std::make_shared<KeyframeAnimation>("transform.scale");
    shake->values.assign(scales.begin(), scales.end());
    shake->durationSec = 1.0;
    shake->repeatCount = 1;
    // The curve bends the whole run, not each segment: the eased fraction is taken first and then
    // split among the key frames. At 500 ms it is about 0.685, times 11 is 7.53, so the scale is a
    // little past halfway from 1.025 to 0.975.
    shake->timingFunction = TimingFunction::named(Name::EaseOut);
    LayerAnimator::shared().add(*view, shake);

    for (qint64 ms : { 0, 40, 100, 180, 333, 500, 750, 999 }) {
        at(ms);
        // Evenly spaced key times: eleven segments over the eased fraction.
        const qreal position = uitest::easeOutReference(ms / 1000.0) * 11;
        // The cap keeps i + 1 inside the twelve values should the eased fraction reach 1.
        const int i = std::min(int(position), 10);
        const qreal expected = scales[i] + (scales[i + 1] - scales[i]) * (position - i);
        EXPECT_NEAR(presentedScale(*view), expected, 1e-4) << "at " << ms << " ms";
    }
    EXPECT_TRUE(view->transform().isIdentity());
    at(1000);
    EXPECT_TRUE(view->presentationLayer().transform.isIdentity());
}

TEST_F(LayerAnimationTest, KeyFramesHonourKeyTimesSegmentTimingAndDiscreteMode)
{
    auto fade = std::make_shared<KeyframeAnimation>("opacity");
    fade->values = { 0.0, 1.0, 1.0, 0.0 };
    // The ramps take the first and last tenth of the second, so 50 ms and 950 ms each lie halfway
    // through one and show 0.5.
    fade->keyTimes = { 0, 0.1, 0.9, 1 };
    // One curve for three segments; the segments without a curve of their own must still play.
    fade->timingFunctions = { TimingFunction::named(Name::EaseInEaseOut) };
    fade->durationSec = 1.0;
    LayerAnimator::shared().add(*view, fade, "fade");

    auto steps = std::make_shared<KeyframeAnimation>("position.y");
    steps->values = { 10.0, 20.0, 30.0, 40.0 };
    // Discrete values are held, not blended, and each gets an equal share of the time: four values
    // for 250 ms each. At exactly 250 ms the second one, 20, is already showing.
    steps->calculationMode = KeyframeAnimation::CalculationMode::Discrete;
    steps->durationSec = 1.0;
    LayerAnimator::shared().add(*view, steps, "steps");

    const struct {
        qint64 ms;
        qreal alpha, y;
    } expected[] = { { 50, 0.5, 10 }, { 250, 1, 20 }, { 500, 1, 30 }, { 950, 0.5, 40 } };
    for (const auto &e : expected) {
        at(e.ms);
        EXPECT_NEAR(view->presentationLayer().alpha, e.alpha, 1e-6) << "at " << e.ms;
        EXPECT_DOUBLE_EQ(view->presentationLayer().center.y(), e.y) << "at " << e.ms;
    }
}

TEST_F(LayerAnimationTest, PacedKeyFramesMoveAtAnEvenSpeed)
{
    auto paced = std::make_shared<KeyframeAnimation>("position.x");
    // The distances are 10 and 90, 100 in all, so the speed is 100 a second and 50 ms gives 5. If
    // the key times counted, 50 ms would give 1 and 500 ms would give 10.
    paced->values = { 0.0, 10.0, 100.0 };
    paced->keyTimes = { 0, 0.5, 1 }; // ignored when paced
    paced->calculationMode = KeyframeAnimation::CalculationMode::Paced;
    paced->durationSec = 1.0;
    LayerAnimator::shared().add(*view, paced);
    at(50);
    EXPECT_NEAR(view->presentationLayer().center.x(), 5, 1e-9);
    at(500);
    EXPECT_NEAR(view->presentationLayer().center.x(), 50, 1e-9);
}

TEST_F(LayerAnimationTest, PositionFollowsAPathAtAnEvenSpeed)
{
    QPainterPath path(QPointF(0, 0));
    // Two legs of 100 points in 2 s make 50 points every half second: (50, 0) at 500 ms and (100,
    // 50) at 1500 ms.
    path.lineTo(100, 0);
    path.lineTo(100, 100);
    auto fly = std::make_shared<KeyframeAnimation>("position");
    fly->path = path;
    fly->durationSec = 2.0;
    LayerAnimator::shared().add(*view, fly);

    at(500);
    EXPECT_NEAR(view->presentationLayer().center.x(), 50, 0.5);
    at(1500);
    EXPECT_NEAR(view->presentationLayer().center.x(), 100, 0.5);
    EXPECT_NEAR(view->presentationLayer().center.y(), 50, 0.5);
}

// Points at shares of the path's length, by dense sampling.
std::vector<QPointF> pointsAtLengthShares(
    const QPainterPath &path, const std::vector<qreal> &shares)
{
    // pointAtPercent does not move evenly along a curve, so the samples are not evenly spaced; the
    // length has to be summed up from the short chords between them.
    constexpr int kSteps = 4000;
    std::vector<QPointF> points;
    // run[i] is the length up to points[i]. The leading 0 belongs to the first point and keeps
    // both lists the same size.
    std::vector<qreal> run { 0 };
    for (int i = 0; i <= kSteps; ++i) {
        points.push_back(path.pointAtPercent(qreal(i) / kSteps));
        if (i > 0)
            run.push_back(run.back() + QLineF(points[size_t(i) - 1], points[size_t(i)]).length());
    }
    std::vector<QPointF> found;
    for (qreal share : shares) {
        // The first sample at or past the wanted length, so the result is late by less than one
        // step. The cap below covers a search that ends past the last sample.
        const auto it = std::lower_bound(run.begin(), run.end(), share * run.back());
        found.push_back(points[std::min(size_t(it - run.begin()), points.size() - 1)]);
    }
    return found;
}

// Curves are followed at an even speed; the path is measured once, and a
// path set afresh is measured again.
TEST_F(LayerAnimationTest, PositionAlongACurveMatchesThePathAndFollowsANewPath)
{
    QPainterPath curve(QPointF(130, 580));
    curve.quadTo(QPointF(110, 540), QPointF(130, 500));
    curve.cubicTo(QPointF(100, 300), QPointF(20, 200), QPointF(60, 0));
    auto fly = std::make_shared<KeyframeAnimation>("position");
    fly->path = curve;
    fly->durationSec = 1.0;
    LayerAnimator::shared().add(*view, fly);
    const std::vector<int> times { 100, 250, 500, 750, 999 };
    std::vector<qreal> shares;
    for (int ms : times)
        shares.push_back(ms / 1000.0);
    const std::vector<QPointF> points = pointsAtLengthShares(curve, shares);
    for (size_t i = 0; i < times.size(); ++i) {
        const int ms = times[i];
        // Stops at 999 ms, since at 1000 ms the animation would be over and the model would show.
        at(ms);
        const QPointF expected = points[i];
        EXPECT_NEAR(view->presentationLayer().center.x(), expected.x(), 0.5) << ms;
        EXPECT_NEAR(view->presentationLayer().center.y(), expected.y(), 0.5) << ms;
    }
    QPainterPath line(QPointF(0, 0));
    line.lineTo(0, 100);
    // The same animation object is changed while it runs. The clock still stands at 999 ms, so the
    // line gives 0.999 * 100 = 99.9, whereas the old curve would be close to y 0.
    fly->path = line;
    LayerAnimator::shared().update();
    EXPECT_NEAR(view->presentationLayer().center.y(), 99.9, 0.5);
}

TEST_F(LayerAnimationTest, GroupRunsChildrenOnItsTimelineAndCutsThemAtItsEnd)
{
    auto group = std::make_shared<AnimationGroup>();
    group->durationSec = 1.0;
    auto slide = basic("position.x", 0.0, 100.0, 0); // lasts as long as the group
    auto fadeLater = basic("opacity", 1.0, 0.0, 0.5);
    // Inside a group the begin time counts from the group's start: the fade runs from 500 to 1000
    // ms and is at its half at 750 ms.
    fadeLater->beginTimeSec = 0.5;
    // Keeps its own pace of 1 a second, giving 1.25 at 250 ms and 1.75 at 750 ms; the group's end
    // stops it at 2, short of its target 3.
    auto longScale = basic("transform.scale", 1.0, 3.0, 2.0); // cut at 1.0 s
    group->animations = { slide, fadeLater, longScale };
    Stops stops;
    stops.watch(*group);
    LayerAnimator::shared().add(*view, group);

    at(250);
    EXPECT_NEAR(view->presentationLayer().center.x(), 25, 1e-9);
    EXPECT_DOUBLE_EQ(view->presentationLayer().alpha, 1.0);
    EXPECT_NEAR(presentedScale(*view), 1.25, 1e-9);
    at(750);
    EXPECT_NEAR(view->presentationLayer().alpha, 0.5, 1e-9);
    EXPECT_NEAR(presentedScale(*view), 1.75, 1e-9);
    at(1000);
    EXPECT_EQ(stops.count, 1);
    EXPECT_TRUE(stops.finished);
    EXPECT_EQ(view->presentationLayer().center, view->center());
}

TEST_F(LayerAnimationTest, SpringOvershootsThenSettlesOnItsTarget)
{
    auto spring = std::make_shared<SpringAnimation>("position.x");
    spring->fromValue = 0.0;
    spring->toValue = 100.0;
    spring->stiffness = 100;
    // With a mass of 1 the ratio is 10 / (2 * sqrt(100)) = 0.5. The overshoot is then exp(-pi *
    // 0.5 / sqrt(0.75)), about 0.163, which puts the peak near 116 and inside the bounds checked
    // below.
    spring->damping = 10; // damping ratio 0.5
    view->setCenter(QPointF(100, 50));
    Stops stops;
    stops.watch(*spring);
    LayerAnimator::shared().add(*view, spring);

    // No duration is set; the spring lasts as long as it needs to settle.
    const qreal settle = spring->settlingDurationSec();
    EXPECT_GT(settle, 0.5);
    EXPECT_LT(settle, 3.0);
    qreal peak = 0;
    // Ends at least 20 ms before the settling time, so that the count of 0 below is read while the
    // spring is still on.
    for (qint64 ms = 0; ms < qint64(settle * 1000) - 20; ms += 20) {
        at(ms);
        peak = std::max(peak, view->presentationLayer().center.x());
    }
    EXPECT_GT(peak, 110); // about 16 % overshoot at this damping
    EXPECT_LT(peak, 125);
    EXPECT_EQ(stops.count, 0);
    // positionAt gives the share of the way covered, with 1 as the target, not points.
    EXPECT_NEAR(spring->positionAt(settle), 1.0, 1e-3);
    at(qint64(settle * 1000) + 20);
    EXPECT_EQ(stops.count, 1);
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), 100);
}

TEST_F(LayerAnimationTest, CompletionFiresExactlyOnce)
{
    // Each way for an animation to end, on a new view every time. Only running out counts as
    // finished; taking the animation off by key, with all others, or by a new one under the same
    // key does not, even when the new one drives another property.
    struct Case {
        const char *name;
        std::function<void(View &)> interrupt; // at 300 ms; none lets it run out
        bool finished;
    } cases[] = {
        { "runs out", nullptr, true },
        { "removed by key", [](View &v) { LayerAnimator::shared().remove(v, "move"); }, false },
        { "all removed", [](View &v) { LayerAnimator::shared().removeAll(v); }, false },
        { "replaced",
            [](View &v) {
                LayerAnimator::shared().add(v, basic("opacity", 1.0, 0.0, 1.0), "move");
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto target = add(QRectF(0, 0, 10, 10));
        auto move = basic("position.x", 0.0, 100.0, 1.0);
        Stops stops;
        stops.watch(*move);
        int starts = 0;
        move->didStart = [&] { ++starts; };
        LayerAnimator::shared().add(*target, move, "move");
        EXPECT_EQ(LayerAnimator::shared().animation(*target, "move"), move);
        // The cases share one clock and at takes an absolute time, so each step is counted from
        // now.
        at(platform::RunLoop::main().nowMs() + 300);
        if (c.interrupt)
            c.interrupt(*target);
        at(platform::RunLoop::main().nowMs() + 2000);
        // A second long wait, well after any end, would reveal a callback that fires again.
        at(platform::RunLoop::main().nowMs() + 2000);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(stops.count, 1);
        EXPECT_EQ(stops.finished, c.finished);
        LayerAnimator::shared().removeAll(*target);
    }
}

TEST_F(LayerAnimationTest, ViewGoingAwayStopsItsAnimationsUnfinished)
{
    auto doomed = add(QRectF(0, 0, 10, 10));
    auto move = basic("position.x", 0.0, 100.0, 1.0);
    Stops stops;
    stops.watch(*move);
    LayerAnimator::shared().add(*doomed, move);
    // Both the window and the local pointer own the view, so both must let go before it is
    // destroyed. The local move keeps the animation alive, and its callback can still be counted.
    doomed->removeFromSuperview();
    doomed.reset();
    at(100);
    EXPECT_EQ(stops.count, 1);
    EXPECT_FALSE(stops.finished);
    EXPECT_EQ(LayerAnimator::shared().animatedViewCount(), 0);
}

TEST_F(LayerAnimationTest, FillForwardsHoldsTheEndUntilRemovedThenTheModelShows)
{
    auto move = basic("position.x", 0.0, 300.0, 0.5);
    move->fillMode = Animation::FillMode::Forwards;
    move->removedOnCompletion = false;
    Stops stops;
    stops.watch(*move);
    LayerAnimator::shared().add(*view, move, "hold");
    // Long past the end at 500 ms: the stop has been reported, yet the animation stays on under
    // its key and goes on showing 300.
    at(2000);
    EXPECT_EQ(stops.count, 1);
    EXPECT_TRUE(stops.finished);
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), 300);
    EXPECT_EQ(LayerAnimator::shared().animation(*view, "hold"), move);
    LayerAnimator::shared().remove(*view, "hold");
    EXPECT_EQ(stops.count, 1); // it had already finished
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), view->center().x());
}

TEST_F(LayerAnimationTest, LaterBeginTimeWaitsAndBackwardsFillShowsTheStartMeanwhile)
{
    auto late = basic("opacity", 0.2, 0.6, 1.0);
    // For an animation added on its own, the begin time is a point on the animator's media time,
    // unlike in a group. This one starts at 1000 ms.
    late->beginTimeSec = LayerAnimator::mediaTime() + 1.0;
    LayerAnimator::shared().add(*view, late);
    at(500);
    EXPECT_DOUBLE_EQ(view->presentationLayer().alpha, 1.0);
    // Changed on an animation that is already added; the fill mode is looked at again for later
    // frames, so it needs no second add.
    late->fillMode = Animation::FillMode::Backwards;
    at(600);
    EXPECT_DOUBLE_EQ(view->presentationLayer().alpha, 0.2);
    at(1500);
    // Halfway through its second: 0.2 + 0.4 * 0.5.
    EXPECT_NEAR(view->presentationLayer().alpha, 0.4, 1e-9);
}

TEST_F(LayerAnimationTest, DisplayLinkTicksOnlyWhileSomethingAnimates)
{
    EXPECT_FALSE(DisplayLink::shared().isRunning());
    LayerAnimator::shared().add(*view, basic("opacity", 1.0, 0.0, 0.1));
    EXPECT_TRUE(DisplayLink::shared().isRunning());
    // advance lets the run loop fire the link's own timer, which is what this test is about.
    advance(50);
    EXPECT_LT(view->presentationLayer().alpha, 1.0); // the link drew frames by itself
    advance(200);
    EXPECT_FALSE(DisplayLink::shared().isRunning());
    // An idle animator leaves no frame timer behind in the run loop.
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0);
}

TEST_F(LayerAnimationTest, JumpToEndFinishesEveryAnimationAtTheNextTurn)
{
    auto running = basic("opacity", 1.0, 0.0, 10.0);
    Stops first;
    first.watch(*running);
    LayerAnimator::shared().add(*view, running);
    // Set between two adds, so the test covers an animation already running as well as ones added
    // afterwards.
    LayerAnimator::shared().setJumpsToEnd(true);
    auto later = basic("position.x", 0.0, 80.0, 10.0);
    later->fillMode = Animation::FillMode::Forwards;
    later->removedOnCompletion = false;
    Stops second;
    second.watch(*later);
    LayerAnimator::shared().add(*view, later);
    auto endless = basic("transform.rotation.z", 0.0, 6.28, 1.0);
    // An endless animation has no end of its own to wait for, but it must be finished as well.
    // Without a fill it leaves the model's transform.
    endless->repeatCount = Animation::kForever;
    LayerAnimator::shared().add(*view, endless);

    platform::RunLoop::main().runPending();
    EXPECT_EQ(first.count, 1);
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(second.count, 1);
    // Only this one holds its end, so 80 still shows, while the opacity is back at the model's 1.
    EXPECT_DOUBLE_EQ(view->presentationLayer().center.x(), 80);
    EXPECT_DOUBLE_EQ(view->presentationLayer().alpha, 1.0);
    EXPECT_TRUE(view->presentationLayer().transform.isIdentity());
}

TEST_F(LayerAnimationTest, TransformPartsComposeOverTheModelTransform)
{
    // The scale animation replaces the scale part alone: halfway it gives 1.5, while the quarter
    // turn and the shift by 10 come through from the model unchanged.
    view->setTransform(QTransform().translate(10, 0).rotate(90));
    auto grow = basic("transform.scale", 1.0, 2.0, 1.0);
    LayerAnimator::shared().add(*view, grow);
    at(500);
    const TransformParts parts = TransformParts::decompose(view->presentationLayer().transform);
    EXPECT_NEAR(parts.scaleX, 1.5, 1e-9);
    EXPECT_NEAR(parts.rotationZ, M_PI / 2, 1e-9);
    EXPECT_NEAR(parts.translationX, 10, 1e-9);
}
