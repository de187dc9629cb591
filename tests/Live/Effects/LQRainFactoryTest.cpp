/*
 * Tests the flower and heart rain factories, which build a container, a fixed set of drops and one
 * animation group per drop at construction, and play those groups on startRain(). Seeded random
 * sources make each run repeatable, while the checks accept ranges instead of exact random values.
 * Geometry and durations are read straight from the prepared animations. Replay, stop, restart and
 * destruction are checked by moving the clock and looking at the drops, the end callback and the
 * shared animator.
 */
#include "EffectsTestSupport.h"
#include "KeyframeAnimation.h"
#include "LQFlowerRainFactory.h"
#include "LQHeartRainFactory.h"
#include "Screen.h"

#include <set>

namespace
{

using effectstest::EffectsTest;

class RainFactoryTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        target = std::make_shared<ui::View>(QRectF(0, 0, 375, 667));
        window->addSubview(target);
    }
    // Centres as drawn at the current clock time; the drops' own center() stays at the resting
    // place while they fall.
    static std::vector<QPointF> dropCentres(const LQRainFactory &rain)
    {
        std::vector<QPointF> centres;
        for (const auto &drop : rain.heartImages())
            centres.push_back(drop->presentationLayer().center);
        return centres;
    }
    // The first animation of a drop's group is its fall. The cast is unchecked, so this relies on
    // that order, and the reference is good only while the factory keeps the group.
    static const ui::KeyframeAnimation &fall(const LQRainFactory &rain, size_t drop)
    {
        return static_cast<const ui::KeyframeAnimation &>(
            *rain.flowAnimates().at(drop)->animations.at(0));
    }
    ui::View::Ptr target;
};

TEST_F(RainFactoryTest, BuildsContainerAndDropsAtRest)
{
    LQFlowerRainFactory flowers(
        { "live_bubble_1", "live_bubble_2", "live_bubble_4" }, *target, seeded(1));
    LQHeartRainFactory hearts("live_bubble_3", *target, seeded(2));
    struct Case {
        const LQRainFactory &rain;
        QRectF container;
        size_t drops;
        // Bounds of a drop's width in points, both inclusive.
        int sideMin, sideMax;
    };
    const Case cases[] = { { flowers, QRectF(0, 0, 375, 267), 180, 20, 29 },
        { hearts, QRectF(0, 0, 375, 667), 300, 20, 49 } };
    for (const auto &c : cases) {
        EXPECT_EQ(c.rain.pastedView()->frame(), c.container);
        EXPECT_EQ(c.rain.pastedView()->superview(), target.get());
        // ASSERT, because later checks go through the drops and their groups by index.
        ASSERT_EQ(c.rain.heartImages().size(), c.drops);
        ASSERT_EQ(c.rain.flowAnimates().size(), c.drops);
        for (const auto &drop : c.rain.heartImages()) {
            // Drops rest 50 points above the container's top until an animation moves them.
            EXPECT_EQ(drop->frame().topLeft(), QPointF(0, -50));
            EXPECT_GE(drop->width(), c.sideMin);
            EXPECT_LE(drop->width(), c.sideMax);
        }
        // Every column once, whole numbers, between the two lists.
        std::vector<qreal> columns = c.rain.pathXs();
        // begin() and end() come from two separate calls, so reusePathXs() has to return a
        // reference to one and the same vector.
        columns.insert(columns.end(), c.rain.reusePathXs().begin(), c.rain.reusePathXs().end());
        // A set drops duplicates, so equal sizes prove that no column is in both lists or twice in
        // one.
        EXPECT_EQ(std::set<qreal>(columns.begin(), columns.end()).size(), columns.size());
        for (qreal x : columns)
            EXPECT_EQ(x, std::trunc(x));
    }
    EXPECT_FALSE(flowers.heartImages().front()->image().isNull());
    // The container lies over the target and must let touches through to it.
    EXPECT_FALSE(flowers.pastedView()->isUserInteractionEnabled());
}

TEST_F(RainFactoryTest, FirstPassStartsAtColumnTwentyLowRowsThenRisesByRows)
{
    // Three seeds, so that the bounds do not hold by the luck of one sequence.
    for (unsigned seed : { 3u, 4u, 5u }) {
        LQFlowerRainFactory rain({ "live_bubble_1" }, *target, seeded(seed));
        const QPointF first = fall(rain, 0).path.elementAt(0);
        // The first drop belongs to column 20 and may be shifted left by up to 24 points, which
        // gives -4 to 20.
        EXPECT_GE(first.x(), 20 - 24) << seed;
        EXPECT_LE(first.x(), 20) << seed;
        // First pass: 0 to 87 points above the top; later passes start higher.
        qreal highestFirstRow = 0;
        for (size_t i = 0; i < 10; ++i) {
            const qreal startY = fall(rain, i).path.elementAt(0).y;
            EXPECT_LE(startY, 0);
            EXPECT_GE(startY, -87);
            highestFirstRow = std::min(highestFirstRow, startY);
        }
        // Index 179 is the last of the 180 flowers and so belongs to a late pass, far above the
        // first one's limit of -87.
        EXPECT_LT(fall(rain, 179).path.elementAt(0).y, -200) << seed;
        for (size_t i = 0; i < rain.heartImages().size(); ++i) {
            const auto &path = fall(rain, i).path;
            // Every fall ends 30 points below the screen, and the equal x values keep it vertical.
            EXPECT_EQ(path.elementAt(1).y, ui::Screen::main().bounds().height() + 30);
            EXPECT_EQ(path.elementAt(0).x, path.elementAt(1).x);
        }
    }
}

TEST_F(RainFactoryTest, FallTimesKeepTheConstructionDuration)
{
    LQFlowerRainFactory rain({ "live_bubble_1" }, *target, seeded(6));
    // Set after construction, so it must leave the prepared falls alone: the bounds below still
    // use 3 seconds.
    rain.setRainDuration(5.0);
    const qreal h = ui::Screen::main().bounds().height();
    for (size_t i = 0; i < rain.heartImages().size(); ++i) {
        const auto &position = fall(rain, i);
        // Start points lie at or above the top edge, so the sign is turned to get a height.
        const qreal pathY = -position.path.elementAt(0).y;
        // A fall's time is its distance divided by its speed, and the speed lies between h / 3 and
        // (h + 99) / 3 points a second. On a screen 667 points high, a start 87 points above it
        // takes between 3 * 754 / 766 = 2.95 and 3 * 754 / 667 = 3.39 seconds.
        EXPECT_LE(position.durationSec, 3 * (h + pathY) / h) << i;
        EXPECT_GE(position.durationSec, 3 * (h + pathY) / (h + 99)) << i;
        // The group has to outlast the shortest possible fall by a second; 1e-9 allows for
        // rounding.
        EXPECT_GT(rain.flowAnimates()[i]->durationSec, 3 * (h + pathY) / (h + 99) + 1.0 - 1e-9)
            << i;
    }
}

TEST_F(RainFactoryTest, SecondStartReplaysTheSameDrops)
{
    LQHeartRainFactory hearts("live_bubble_3", *target, seeded(7));
    LQFlowerRainFactory flowers({ "live_bubble_1", "live_bubble_2" }, *target, seeded(8));
    for (LQRainFactory *rain : std::initializer_list<LQRainFactory *> { &hearts, &flowers }) {
        // The second factory starts at a later clock time than the first, so times are relative.
        const qint64 base = platform::RunLoop::main().nowMs();
        rain->startRain();
        at(base + 1200);
        const auto first = dropCentres(*rain);
        // Without drops that really moved, the comparison below would hold for a rain at rest as
        // well.
        int moved = 0;
        for (size_t i = 0; i < first.size(); ++i)
            moved += first[i] != rain->heartImages()[i]->center();
        EXPECT_GT(moved, 0);
        at(base + 1700);
        rain->startRain(); // a restart before the end replays from the top
        // 2900 is 1200 ms after the restart at 1700, the same age at which the first positions
        // were taken.
        at(base + 2900);
        const auto replay = dropCentres(*rain);
        ASSERT_EQ(replay.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_LT(QLineF(replay[i], first[i]).length(), 0.01) << i;
        // Ends this rain before the next factory in the list takes its turn.
        rain->stopRain();
    }
}

TEST_F(RainFactoryTest, StopClearsDropsButTheEndStillComesOnItsTimer)
{
    LQFlowerRainFactory rain({ "live_bubble_1" }, *target, seeded(9));
    // The end timer does follow the new duration, unlike the fall times: it is due at 5000 ms.
    rain.setRainDuration(5.0);
    int ends = 0;
    rain.setDidEndRainBlock([&] { ++ends; });
    rain.startRain();
    at(2000);
    EXPECT_TRUE(rain.isRaining());
    rain.stopRain();
    // The presentation layers return to the resting places only when the animator next updates.
    ui::LayerAnimator::shared().update();
    EXPECT_FALSE(rain.isRaining());
    for (const auto &drop : rain.heartImages())
        EXPECT_EQ(drop->presentationLayer().center, drop->center());
    at(4999);
    EXPECT_EQ(ends, 0);
    at(5000);
    EXPECT_EQ(ends, 1);
    // The end has used up the timer; stopRain() at 2000 had left it pending.
    EXPECT_FALSE(rain.hasPendingStop());
}

TEST_F(RainFactoryTest, RestartBeforeTheEndLeavesOnlyTheNewTimer)
{
    LQFlowerRainFactory rain({ "live_bubble_1" }, *target, seeded(10));
    int ends = 0;
    rain.setDidEndRainBlock([&] { ++ends; });
    rain.startRain();
    at(2000);
    rain.startRain();
    // The first start's timer would have been due at 3000 and the second's at 2000 + 3000 = 5000,
    // so no end by now means that the first was cancelled.
    at(4999);
    EXPECT_EQ(ends, 0);
    at(5000);
    EXPECT_EQ(ends, 1);
    at(9000);
    EXPECT_EQ(ends, 1);
}

TEST_F(RainFactoryTest, EmptyNameListGivesBlankDropsThatStillFall)
{
    LQFlowerRainFactory rain({}, *target, seeded(11));
    // The number of drops is fixed and does not depend on how many picture names there are.
    ASSERT_EQ(rain.heartImages().size(), size_t(LQFlowerRainFactory::kRainNum));
    for (const auto &drop : rain.heartImages())
        EXPECT_TRUE(drop->image().isNull());
    rain.startRain();
    at(500);
    EXPECT_TRUE(rain.isRaining());
}

TEST_F(RainFactoryTest, HeartDropsCycleThroughOpacityPatternsFromProcessStart)
{
    // The pattern counter is shared by the whole process, and heart factories built by earlier
    // tests have moved it on.
    LQHeartRainFactory::resetOpacityPatterns();
    LQHeartRainFactory rain("live_bubble_3", *target, seeded(12));
    // There are three patterns, so the fourth drop is back at the first.
    const int expected[] = { 0, 1, 2, 0 };
    for (size_t i = 0; i < 4; ++i) {
        const auto &group = *rain.flowAnimates()[i];
        // The opacity animation is read at index 1, after the fall at index 0.
        ASSERT_EQ(group.animations.size(), 3u);
        const auto &opacity = static_cast<const ui::KeyframeAnimation &>(*group.animations[1]);
        std::vector<qreal> values;
        for (const auto &v : opacity.values)
            values.push_back(ui::animationvalue::get<qreal>(v));
        EXPECT_EQ(values, LQHeartRainFactory::opacityPattern(expected[i])) << i;
    }
    // The counter runs on into the next factory.
    LQHeartRainFactory::resetOpacityPatterns();
    LQHeartRainFactory second("live_bubble_3", *target, seeded(13));
    const auto &firstOpacity
        = static_cast<const ui::KeyframeAnimation &>(*second.flowAnimates()[0]->animations[1]);
    // The first drop after a reset has the first pattern, whose second value is 0.2.
    EXPECT_EQ(ui::animationvalue::get<qreal>(firstOpacity.values[1]), 0.2);
}

TEST_F(RainFactoryTest, DroppingARainingFactoryLeavesNothingRunning)
{
    // Taken before any factory exists, so that entries already waiting in the run loop are not
    // blamed on the rains.
    const int pendingBefore = platform::RunLoop::main().pendingCount();
    {
        LQHeartRainFactory hearts("live_bubble_3", *target, seeded(14));
        LQFlowerRainFactory flowers({ "live_bubble_1" }, *target, seeded(15));
        int ends = 0;
        flowers.setDidEndRainBlock([&] { ++ends; });
        hearts.startRain();
        flowers.startRain();
        at(1000);
        // Shows that the factories are destroyed at the brace in the middle of their rain, not
        // after it.
        EXPECT_GT(ui::LayerAnimator::shared().animatedViewCount(), 0);
    }
    ui::LayerAnimator::shared().update();
    EXPECT_EQ(ui::LayerAnimator::shared().animatedViewCount(), 0);
    // Far beyond the end of either rain, so a timer left behind would have had its turn.
    at(10000);
    EXPECT_LE(
        platform::RunLoop::main().pendingCount(), pendingBefore + 1); // the display link at most
}

} // namespace
