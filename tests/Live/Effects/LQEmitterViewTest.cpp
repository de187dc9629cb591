/*
 * Launches cells from an emitter with a controlled source of random numbers and follows them on
 * the hand clock. A launch asks the delegate for a cell, which comes from a pool by identifier,
 * and sends it along a newly built flight or a cached one. A landed cell leaves the view and goes
 * back to its pool. With an interval set, a gate holds back unforced launches in a queue, while
 * forced ones pass it.
 */
#include "LQEmitterView.h"
#include "EffectsTestSupport.h"
#include "KeyframeAnimation.h"

#include <deque>

namespace
{

using effectstest::EffectsTest;

const QString kEmitterCellId = QStringLiteral("emitterReuseIdentifier");

// Hands out a pooled or new cell by identifier, so the fixture's maker has to be registered before
// the first launch.
class EmitterCellSource : public LQEmitterViewDelegate
{
public:
    std::shared_ptr<LQEmitterViewCell> cellForEmitterView(LQEmitterView &emitter) override
    {
        return emitter.cellForIdentifier(kEmitterCellId);
    }
};

class EmitterViewTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // The random draws come from the fixture, so a test can script whether a launch builds a
        // flight or replays one.
        emitter
            = std::make_shared<LQEmitterView>(QRectF(0, 0, 150, 590), [this] { return draw(); });
        emitter->launchPoint = QPointF(130, 580);
        emitter->cellSize = QSizeF(25, 25);
        emitter->duration = 1.0;
        // No spread, so with a duration of 1.0 a flight ends exactly 1350 ms after its launch.
        emitter->durationRange = 0;
        emitter->horizontalOffsetRange = 80;
        emitter->regisetCellWithName(
            [] { return std::make_shared<LQEmitterViewCell>(); }, kEmitterCellId);
        emitter->delegate = &source;
        window->addSubview(emitter);
    }
    void TearDown() override
    {
        // The fixture's source is destroyed before the base fixture's window, to which the emitter
        // was added, so the pointer is cleared first.
        emitter->delegate = nullptr;
        EffectsTest::TearDown();
    }
    // Scripted draws first, then a seeded stream.
    quint32 draw()
    {
        if (!script.empty()) {
            const quint32 value = script.front();
            script.pop_front();
            return value;
        }
        // The seed is fixed, so unscripted draws repeat from run to run.
        return quint32(engine());
    }
    int flying() const { return int(emitter->subviews().size()); }
    const LQEmitterViewCell &cellAt(int i) const
    {
        // The cast holds because the registered maker makes this type. Index 0 is the cell
        // launched first among those still flying.
        return static_cast<const LQEmitterViewCell &>(*emitter->subviews().at(size_t(i)));
    }

    EmitterCellSource source;
    std::shared_ptr<LQEmitterView> emitter;
    std::deque<quint32> script;
    std::mt19937 engine { 21 };
};

TEST_F(EmitterViewTest, ReplaysOfOneCachedFlightTakeTheSamePathSizeAndDuration)
{
    // Only the first draw is scripted. The shape of the new flight comes from the seeded stream.
    script = { 199 }; // past the empty cache: a new flight
    emitter->emitterLaunchCellForced(false);
    ASSERT_EQ(emitter->animationSet().size(), 1u);
    // This reference stays good because the next two launches replay the flight and add nothing to
    // the set.
    const auto &built = emitter->animationSet().front();
    // With one flight cached, 0 and 200 both select entry 0, while 199 lies past it and would
    // build another.
    script = { 0, 200 }; // entry 0, twice
    emitter->emitterLaunchCellForced(true);
    emitter->emitterLaunchCellForced(true);
    EXPECT_EQ(emitter->animationSet().size(), 1u);
    ASSERT_EQ(flying(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cellAt(i).frame().size(), built.size) << i;
        EXPECT_EQ(ui::LayerAnimator::shared().keys(cellAt(i)).size(), 1) << i;
    }
    at(500);
    EXPECT_EQ(cellAt(1).presentationLayer().center, cellAt(2).presentationLayer().center);
    EXPECT_LT(
        QLineF(cellAt(0).presentationLayer().center, cellAt(1).presentationLayer().center).length(),
        0.01);
    // The last millisecond of the flight and the first after it: all three cells land together and
    // become idle.
    at(1349);
    EXPECT_EQ(flying(), 3);
    at(1350);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(emitter->idleCount(kEmitterCellId), 3);
}

TEST_F(EmitterViewTest, GateSpacesOutLaunchesButAForcedOneFliesAtOnce)
{
    // The first launch flies and closes the gate, the forced one passes it, and the third has to
    // wait.
    emitter->intervalTime = 0.1;
    emitter->emitterLaunchCellForced(false);
    EXPECT_FALSE(emitter->shouldLaunch());
    emitter->emitterLaunchCellForced(true);
    EXPECT_EQ(flying(), 2);
    EXPECT_FALSE(emitter->shouldLaunch()); // the forced launch leaves it closed
    emitter->emitterLaunchCellForced(false);
    EXPECT_EQ(flying(), 2);
    EXPECT_EQ(emitter->waitingCount(), 1);
    at(100);
    // The gate opens after 0.1 s, but that alone does not launch the waiting cell. It flies at
    // 500.
    EXPECT_TRUE(emitter->shouldLaunch());
    EXPECT_EQ(flying(), 2);
    at(500);
    EXPECT_EQ(flying(), 3);
    EXPECT_EQ(emitter->waitingCount(), 0);
}

TEST_F(EmitterViewTest, ABurstFliesOneAtOnceThenAboutOneEveryHalfSecond)
{
    emitter->intervalTime = 0.1;
    // Long enough that no cell lands before the last check, so the number flying equals the number
    // launched.
    emitter->duration = 7.0;
    for (int i = 0; i < 5; ++i)
        emitter->emitterLaunchCellForced(false);
    const std::pair<qint64, int> expected[]
        = { { 0, 1 }, { 499, 1 }, { 500, 2 }, { 1000, 3 }, { 1500, 4 }, { 2000, 5 } };
    for (const auto &[ms, count] : expected) {
        at(ms);
        EXPECT_EQ(flying(), count) << ms;
    }
    // Without an interval every launch flies at once.
    emitter->intervalTime = 0;
    at(2200);
    for (int i = 0; i < 3; ++i)
        emitter->emitterLaunchCellForced(false);
    // The five from the burst are still flying, and three more join them.
    EXPECT_EQ(flying(), 8);
}

TEST_F(EmitterViewTest, CleanDuringAFlightLetsTheCellFinishIntoItsPool)
{
    emitter->emitterLaunchCellForced(false);
    emitter->emitterLaunchCellForced(false);
    at(1350);
    ASSERT_EQ(emitter->idleCount(kEmitterCellId), 2);
    // Takes one of the two idle cells, which leaves one in the pool for the clean to remove.
    emitter->emitterLaunchCellForced(false);
    EXPECT_EQ(emitter->idleCount(kEmitterCellId), 1);
    emitter->cleanEmitterView();
    EXPECT_EQ(emitter->idleCount(kEmitterCellId), 0);
    EXPECT_EQ(flying(), 1);
    // Launched at 1350, so it lands at 2700. Its pool was emptied in the meantime but still
    // accepts it.
    at(2700);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(emitter->idleCount(kEmitterCellId), 1);
    EXPECT_EQ(ui::LayerAnimator::shared().animatedViewCount(), 0);
}

TEST_F(EmitterViewTest, ZeroReceiveLengthLandsEveryCellAtXZero)
{
    emitter->recieveLength = 0;
    for (int i = 0; i < 20; ++i)
        emitter->emitterLaunchCellForced(true);
    // Without this check the loop below would pass on an empty set.
    ASSERT_FALSE(emitter->animationSet().empty());
    for (const auto &flight : emitter->animationSet()) {
        const auto &path
            = static_cast<const ui::KeyframeAnimation &>(*flight.animation->animations.at(0)).path;
        // The current position of a path is its end, and element 0 is its start at the launch
        // point.
        EXPECT_EQ(path.currentPosition(), QPointF(0, 0));
        EXPECT_EQ(path.elementAt(0), QPointF(130, 580));
    }
}

TEST_F(EmitterViewTest, CellsAndPoolsFollowTheirRules)
{
    // The first maker stays; unknown identifiers give nothing.
    bool secondUsed = false;
    emitter->regisetCellWithName(
        [&] {
            secondUsed = true;
            return std::make_shared<LQEmitterViewCell>();
        },
        kEmitterCellId);
    EXPECT_TRUE(emitter->cellForIdentifier(kEmitterCellId));
    EXPECT_FALSE(secondUsed);
    EXPECT_FALSE(emitter->cellForIdentifier(QStringLiteral("nobody")));
    // A new cell takes its flight's size; a reused one keeps its own on a new flight.
    script = { 199, 0, 0, 0, 0, 0, 0 }; // new flight, δ = -5
    emitter->emitterLaunchCellForced(true);
    // The side of the flight comes out as 35 + δ: 30 for -5 here, and 40.9 for 5.9 below.
    EXPECT_EQ(cellAt(0).frame().size(), QSizeF(30, 30));
    EXPECT_EQ(cellAt(0).imageView().bounds(), QRectF(0, 0, 30, 30));
    // Lands the cell, so the next launch reuses it from the pool instead of making one.
    at(1350);
    script = { 199, 0, 0, 0, 0, 0, 109 }; // δ = 5.9
    emitter->emitterLaunchCellForced(true);
    EXPECT_EQ(emitter->animationSet().back().size, QSizeF(40.9, 40.9));
    // The flight's size is 40.9, yet the reused cell keeps the 30 from its first flight.
    EXPECT_EQ(cellAt(0).frame().size(), QSizeF(30, 30));
    // Without a delegate nothing launches.
    emitter->delegate = nullptr;
    emitter->emitterLaunchCellForced(true);
    EXPECT_EQ(flying(), 1);
}

} // namespace
