/*
 * Checks that callbacks bound to a guard run only while that guard lives and has not been ended.
 * The tests keep a bound callback or a token beyond the guard's life, or past end(), and then use
 * it. They also show that copying or assigning a guard does not tie its life to the source.
 */
#include "Guard.h"
#include "RunLoop.h"
#include "TestSupport.h"

#include <optional>

using platform::Guard;
using platform::RunLoop;

namespace
{

// An owner whose answer comes on a later turn of the loop.
struct Asker {
    explicit Asker(int &answers)
        : answers(answers)
    {
    }
    int &answers;
    Guard guard;
    void ask()
    {
        // The lambda holds a bare this, so the guard is what keeps it from touching an Asker
        // already destroyed.
        RunLoop::main().post(guard.bind([this] { ++answers; })).detach();
    }
};

} // namespace

class GuardTest : public lqtest::ClockTest
{
};

TEST_F(GuardTest, ACallbackAfterItsOwnerHasGoneDoesNothing)
{
    int calls = 0;
    std::function<void(int)> later;
    Guard::Token token;
    {
        Guard guard;
        later = guard.bind([&calls](int n) { calls += n; });
        token = guard.token();
        later(2);
        EXPECT_TRUE(token.alive());
    }
    // The owner's scope has closed, so the 5 is not added and the sum stays at 2.
    later(5);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(token.alive());
    EXPECT_TRUE(std::weak_ptr<const void>(token).expired());
}

TEST_F(GuardTest, AnAnswerOnALaterTurnReachesOnlyAnOwnerStillThere)
{
    int answers = 0;
    Asker stays { answers };
    auto gone = std::make_unique<Asker>(answers);
    stays.ask();
    gone->ask();
    gone.reset();
    // Runs the posted callbacks without moving the time; of the two, only the one from stays
    // counts.
    advance(0);
    EXPECT_EQ(answers, 1);
}

TEST_F(GuardTest, EndingEarlyStopsCallbacksBeforeTheOwnerGoes)
{
    Guard guard;
    int calls = 0;
    auto call = guard.bind([&calls] { ++calls; });
    const Guard::Token token = guard.token();
    guard.end();
    call();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(token);
    EXPECT_FALSE(guard.alive());
    EXPECT_FALSE(guard.token().alive());
}

TEST_F(GuardTest, ACopiedOwnerHasAGuardOfItsOwn)
{
    // Held in an optional so that the original can be destroyed while its copy and the assigned
    // guard live on.
    std::optional<Guard> original(std::in_place);
    const Guard copy = *original;
    Guard assigned;
    const Guard::Token assignedToken = assigned.token();
    assigned = *original;
    const Guard::Token originalToken = original->token();
    original.reset();
    EXPECT_FALSE(originalToken.alive());
    EXPECT_TRUE(copy.token().alive());
    // Assignment keeps the target's own life.
    EXPECT_TRUE(assignedToken.alive());
}
