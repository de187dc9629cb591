/*
 * Checks a counter of open tasks that calls its finish block when the count comes down to zero.
 * The first test drives it on one thread through lists of steps. The second blocks another thread
 * in finishWait() until the main thread has closed the last task. The finish block runs from the
 * main loop, so the tests must call advance() before they count its calls.
 */
#include "LQTaskHelper.h"
#include "TestSupport.h"

#include <thread>

namespace
{

class LQTaskHelperTest : public lqtest::ClockTest
{
};

TEST_F(LQTaskHelperTest, FinishesOnceWhenTheLastTaskCloses)
{
    struct Case {
        const char *name;
        // With { 2, -3 } the count stops at 0 and the block runs once. The count is unsigned, so a
        // plain subtraction would wrap to a huge number instead.
        std::vector<int> steps; // +n adds, -n removes
        uint64_t count;
        int finishes;
    };
    const std::vector<Case> cases {
        { "two added, two removed", { 2, -1, -1 }, 0, 1 },
        { "removed past zero", { 2, -3 }, 0, 1 },
        { "one still open", { 3, -2 }, 1, 0 },
        { "removed with none open", { -1 }, 0, 0 },
        { "opened again after finishing", { 1, -1, 1, -1 }, 0, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto task = LQTaskHelper::task();
        int finishes = 0;
        task->finishBlock([&finishes] { ++finishes; });
        for (int step : c.steps) {
            if (step > 0)
                task->addTaskWithCount(uint64_t(step));
            else
                task->removeTaskWithCount(uint64_t(-step));
            // Lets the main loop run after each step, so that a finish is delivered before the
            // next step adds tasks again.
            advance(0);
        }
        EXPECT_EQ(task->taskCount(), c.count);
        EXPECT_EQ(finishes, c.finishes);
    }
}

TEST_F(LQTaskHelperTest, FinishWaitOnAnotherThreadReturnsWhenTheTasksClose)
{
    auto task = LQTaskHelper::task();
    int finishes = 0;
    task->finishBlock([&finishes] { ++finishes; });
    task->addTaskWithCount(2);
    std::atomic<bool> waited { false };
    std::thread waiter([&] {
        task->finishWait();
        waited = true;
    });
    task->removeTaskWithCount(1);
    // One of the two tasks is still open, so the waiter cannot have passed finishWait() yet,
    // whether or not its thread has started.
    EXPECT_FALSE(waited.load());
    task->removeTaskWithCount(1);
    waiter.join();
    EXPECT_TRUE(waited.load());
    advance(0);
    EXPECT_EQ(finishes, 1) << "the finish callback runs on the main loop";
}

} // namespace
