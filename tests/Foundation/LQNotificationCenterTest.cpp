/*
 * Checks that posting a named notification calls the matching observers before the post returns,
 * and that observations stop when their owner goes away. Observers are registered either through
 * an owning object, which removes them on destruction, or directly under an owner's address, which
 * needs an explicit removal. The last test covers removal during process exit.
 */
#include "LQNotificationCenter.h"
#include "LQBaseModel.h"
#include "LQNotificationObserver.h"
#include "TestSupport.h"

namespace
{

class FrameModel : public LQBaseModel
{
    LQ_FIELDS(cmd, body)
};

} // namespace

class LQNotificationCenterTest : public lqtest::ClockTest
{
};

TEST_F(LQNotificationCenterTest, PostsSynchronouslyToObserversOfTheName)
{
    QStringList seen;
    // Declared after the list its callbacks write to, so it is destroyed first and no callback can
    // outlive that list.
    LQNotificationObserver observer;
    observer.observe("2005", [&](const LQNotification &n) {
        // The type asked for must be the one wrapped by the sender, here the shared pointer itself
        // and not the bare model.
        seen << n.name + ":" + n.objectAs<std::shared_ptr<FrameModel>>()->body;
    });
    observer.observe("UserInfosUpdate", [&](const LQNotification &n) { seen << n.name; });

    auto frame = LQBaseModel::initWithJsonDict<FrameModel>(QVariantMap { { "body", "hi" } });
    LQNotificationCenter::sendNotificationWithName("2005", QVariant::fromValue(frame));
    // Checked straight after the post, with no turn of an event loop, and the observer of the
    // other name must have stayed silent.
    EXPECT_EQ(seen, QStringList { "2005:hi" });
    LQNotificationCenter::sendNotificationWithName("UserInfosUpdate");
    EXPECT_EQ(seen, (QStringList { "2005:hi", "UserInfosUpdate" }));

    // An empty name reaches nobody and leaves one log line.
    LQNotificationCenter::sendNotificationWithName("");
    EXPECT_EQ(seen.size(), 2);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines.first().endsWith("--->发送通知失败，通知名称为空。"));
}

TEST_F(LQNotificationCenterTest, ObservationsEndWithTheirOwner)
{
    int calls = 0;
    {
        LQNotificationObserver observer;
        observer.observe("n", [&](const LQNotification &) { ++calls; });
        LQNotificationCenter::sendNotificationWithName("n");
    }
    LQNotificationCenter::sendNotificationWithName("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LQNotificationCenter::observerCount("n"), 0);

    // The owner serves as an identity by its address, so a plain int will do. One removal must
    // drop both of its names.
    int owner = 0;
    LQNotificationCenter::addNotificationWithObserver(
        &owner, "a", [&](const LQNotification &) { ++calls; });
    LQNotificationCenter::addNotificationWithObserver(
        &owner, "b", [&](const LQNotification &) { ++calls; });
    LQNotificationCenter::removeNotificationWithObserver(&owner);
    LQNotificationCenter::sendNotificationWithName("a");
    LQNotificationCenter::sendNotificationWithName("b");
    EXPECT_EQ(calls, 1);
}

TEST_F(LQNotificationCenterTest, AnObserverDestroyedDuringAPostIsNotCalled)
{
    auto second = std::make_unique<LQNotificationObserver>();
    bool secondCalled = false;
    LQNotificationObserver first;
    // This observer is registered first and destroys the second while the post is still running. A
    // post that walked a copied list without checking again would call into the destroyed
    // observer.
    first.observe("n", [&](const LQNotification &) { second.reset(); });
    second->observe("n", [&](const LQNotification &) { secondCalled = true; });
    LQNotificationCenter::sendNotificationWithName("n");
    EXPECT_FALSE(secondCalled);
}

// A process-wide object made before the hub's first observation still
// removes its observations at exit; the hub must outlive it (caught by
// AddressSanitizer, which turns the exit code non-zero).
TEST(LQNotificationCenterExitTest, AnEarlySingletonRemovesItsObservationsAtExit)
{
    // This style runs the test in a freshly started process, so the hub has not already been
    // created by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static objects are destroyed in reverse order of construction, so a hub built as an ordinary
    // static during observe() would be gone before the singleton's observer removes itself. The
    // empty pattern accepts any error output; only the exit code counts.
    EXPECT_EXIT(
        {
            struct Singleton {
                LQNotificationObserver observer;
            };
            static Singleton early;
            early.observer.observe("n", [](const LQNotification &) {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
