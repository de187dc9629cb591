#include "RunLoop.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using platform::RunLoop;
using platform::TimerHandle;

class RunLoopTest : public lqtest::ClockTest
{
};

TEST_F(RunLoopTest, RunsDueTasksInTimeThenInsertionOrder)
{
    QStringList order;
    auto &loop = RunLoop::main();
    TimerHandle late = loop.after(300, [&] { order << "late"; });
    TimerHandle first = loop.after(100, [&] { order << "first"; });
    TimerHandle second = loop.after(100, [&] { order << "second"; });
    TimerHandle now = loop.post([&] { order << "now"; });

    advance(99);
    EXPECT_EQ(order, QStringList { "now" });
    advance(1);
    EXPECT_EQ(order, (QStringList { "now", "first", "second" }));
    advance(1000);
    EXPECT_EQ(order, (QStringList { "now", "first", "second", "late" }));
    EXPECT_EQ(loop.nowMs(), 1100);
}

TEST_F(RunLoopTest, RepeatsEveryIntervalAndSeesItsOwnTime)
{
    auto &loop = RunLoop::main();
    QList<qint64> at;
    TimerHandle beat = loop.every(
        10'000, [&] { at << loop.nowMs(); }, true);
    advance(35'000);
    EXPECT_EQ(at, (QList<qint64> { 0, 10'000, 20'000, 30'000 }));
}

TEST_F(RunLoopTest, HandleCancelsOnDestructionAndTaskMayCancelItself)
{
    auto &loop = RunLoop::main();
    int ran = 0;
    {
        TimerHandle gone = loop.after(10, [&] { ++ran; });
    }
    TimerHandle self;
    int ticks = 0;
    self = loop.every(5, [&] {
        if (++ticks == 3)
            self.cancel();
    });
    advance(100);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.pendingCount(), 0);
}

TEST_F(RunLoopTest, DetachedTaskRunsWithoutOwnerAndTasksMayScheduleTasks)
{
    auto &loop = RunLoop::main();
    QList<qint64> at;
    loop.after(10,
            [&] {
                at << loop.nowMs();
                loop.after(10, [&] { at << loop.nowMs(); }).detach();
            })
        .detach();
    advance(25);
    EXPECT_EQ(at, (QList<qint64> { 10, 20 }));
}

TEST_F(RunLoopTest, EpochMovesWithTheManualClock)
{
    auto &loop = RunLoop::main();
    const qint64 start = loop.epochMs();
    advance(1500);
    EXPECT_EQ(loop.epochMs() - start, 1500);
}

TEST(RunLoopSystemClock, FiresOnTheQtEventLoop)
{
    bool fired = false;
    TimerHandle h = RunLoop::main().after(20, [&] { fired = true; });
    EXPECT_TRUE(lqtest::waitUntil([&] { return fired; }, 2000));
}

TEST_F(RunLoopTest, ManyTimersKeepTheirOrderThroughCancelsAndReusedHandles)
{
    auto &loop = RunLoop::main();
    QList<int> ran;
    std::vector<TimerHandle> handles;
    QList<std::pair<qint64, int>> expected;
    for (int i = 0; i < 1000; ++i) {
        const qint64 due = (i * 7919) % 100;
        handles.push_back(loop.after(due, [&ran, i] { ran << i; }));
        if (i % 3 != 0)
            expected << std::make_pair(due, i);
    }
    for (int i = 0; i < 1000; i += 3)
        handles[size_t(i)].cancel();
    EXPECT_EQ(loop.pendingCount(), 666);
    std::sort(expected.begin(), expected.end());
    advance(100);
    ASSERT_EQ(ran.size(), expected.size());
    for (qsizetype k = 0; k < ran.size(); ++k)
        ASSERT_EQ(ran[k], expected[k].second) << "at " << k;

    // A handle whose task has run answers nothing for the task that takes its place.
    TimerHandle gone = loop.after(1, [] {});
    advance(1);
    int later = 0;
    TimerHandle next = loop.after(5, [&later] { ++later; });
    EXPECT_FALSE(gone.active());
    gone.cancel();
    EXPECT_TRUE(next.active());
    advance(5);
    EXPECT_EQ(later, 1);
}

// A running app held by hand: nothing is dropped, nothing moves until
// advanced, and the released clock goes on from the time reached by hand.
TEST(RunLoopHeldClock, KeepsTasksStepsByHandAndRunsOnFromTheHeldTime)
{
    constexpr qint64 kBeforeMs = 5000;
    auto &loop = RunLoop::main();
    QStringList ran;
    // Due long after the hold begins, even on a machine that stalls between
    // the two; when exactly is known to within the time the call took.
    const qint64 scheduled = loop.nowMs();
    TimerHandle before = loop.after(kBeforeMs, [&] { ran << "before"; });
    const qint64 scheduledBy = loop.nowMs();
    loop.holdClock();
    ASSERT_TRUE(loop.isManual());
    const qint64 held = loop.nowMs();
    const qint64 heldEpoch = loop.epochMs();
    TimerHandle posted = loop.post([&] { ran << "posted"; });
    // Real time passes and Qt's loop turns; the held clock does not move.
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 120)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(loop.nowMs(), held);
    loop.runPending();
    EXPECT_EQ(ran, QStringList { "posted" });
    loop.advance(scheduled + kBeforeMs - 1 - held);
    EXPECT_EQ(ran, QStringList { "posted" });
    loop.advance(scheduledBy - scheduled + 1);
    EXPECT_EQ(ran, (QStringList { "posted", "before" }));
    const qint64 reached = loop.nowMs();
    EXPECT_EQ(loop.epochMs() - heldEpoch, reached - held);
    TimerHandle later = loop.after(30, [&] { ran << "later"; });
    loop.advance(200);
    loop.releaseClock();
    EXPECT_FALSE(loop.isManual());
    const qint64 released = loop.nowMs();
    EXPECT_GE(released, reached + 200);
    EXPECT_LT(released, reached + 200 + 100);
    TimerHandle after = loop.after(20, [&] { ran << "after"; });
    EXPECT_TRUE(lqtest::waitUntil([&] { return ran.size() == 4; }, 2000));
    EXPECT_EQ(ran, (QStringList { "posted", "before", "later", "after" }));
    EXPECT_GE(loop.nowMs(), released);
}
