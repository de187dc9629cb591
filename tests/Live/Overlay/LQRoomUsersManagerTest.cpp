// The room's online users: order, uniqueness, the guardian in front, the total.
#include "LQLiveOnlineUserCollectionView.h"
#include "LQNotificationObserver.h"
#include "LiveOverlayTestSupport.h"

namespace
{

class LQRoomUsersManagerTest : public overlaytest::OverlayTest
{
};

// Each case replays its steps on a fresh manager and compares the listed uids in order. Higher
// levels come first, and a new user goes ahead only of users on the same level: a(5), b(12), c(12,
// new) gives "c,b,a". The guardian's uid beats both rules.
TEST_F(LQRoomUsersManagerTest, KeepsUsersUniqueAndOrdered)
{
    enum Op { Add, Enter, Quit, Guard };
    struct Step {
        Op op;
        // What the list holds depends on the op: Add takes the whole batch, while Enter, Quit and
        // Guard read only the first element. For Guard that element is a bare uid string, for the
        // others a map.
        QVariantList users;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        QString order;
    };
    const auto u = [](const QString &uid, int level, bool isNew = false) {
        return QVariant(user(uid, level, isNew));
    };
    const Case cases[] = {
        { "levels 5, 12, 12 new", { { Add, { u("a", 5), u("b", 12), u("c", 12, true) } } },
            "c,b,a" },
        { "new first only within a level", { { Add, { u("a", 3, true), u("b", 4) } } }, "b,a" },
        { "guardian first whatever its level",
            { { Guard, { "a" } }, { Add, { u("a", 1), u("b", 20), u("c", 9) } } }, "a,b,c" },
        { "a new guardian moves to the front",
            { { Add, { u("a", 1), u("b", 20) } }, { Guard, { "a" } }, { Add, {} } }, "a,b" },
        { "an unknown guardian moves nobody",
            { { Guard, { "x" } }, { Add, { u("a", 1), u("b", 2) } } }, "b,a" },
        { "a batch drops uids already listed",
            { { Add, { u("a", 1), u("a", 9) } }, { Add, { u("a", 30), u("b", 2) } } }, "b,a" },
        { "an arrival is sorted in",
            { { Add, { u("a", 1), u("b", 9) } }, { Enter, { u("c", 5) } } }, "b,c,a" },
        { "the user's own arrival is never listed", { { Enter, { u("me", 50) } } }, "" },
        { "a second arrival changes nothing",
            { { Enter, { u("a", 1) } }, { Enter, { u("a", 40) } } }, "a" },
        { "a departure removes by uid",
            { { Add, { u("a", 1), u("b", 2) } }, { Quit, { QVariantMap { { "uid", "b" } } } } },
            "a" },
        { "an unknown departure changes nothing",
            { { Add, { u("a", 1) } }, { Quit, { QVariantMap { { "uid", "z" } } } } }, "a" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp resets the manager once per test, so each case needs its own reset or it would
        // inherit the previous case's users.
        LQRoomUsersManager::resetDefaultHelper();
        QString guard;
        // The source reads guard by reference, so a Guard step changes only this string and calls
        // nothing on the manager. That is why the case of a new guardian ends with an empty Add:
        // it makes the manager sort again.
        LQRoomUsersManager::defaultHelper().setGuardUidSource([&guard] { return guard; });
        for (const Step &step : c.steps) {
            switch (step.op) {
            case Add:
                LQRoomUsersManager::addOnlineUsersWithArray(step.users);
                break;
            case Enter:
                LQRoomUsersManager::userEnteredRoom(step.users.first().toMap());
                break;
            case Quit:
                LQRoomUsersManager::userQuitRoom(step.users.first().toMap());
                break;
            case Guard:
                guard = step.users.first().toString();
                break;
            }
        }
        EXPECT_EQ(order(), c.order);
        const auto &manager = LQRoomUsersManager::defaultHelper();
        // The expected size comes from the commas: "c,b,a" has two, so three users. An empty order
        // needs its own branch, as the formula would give 1.
        EXPECT_EQ(manager.usersArray().size(), c.order.isEmpty() ? 0 : c.order.count(',') + 1);
    }
}

TEST_F(LQRoomUsersManagerTest, TheTotalIsTheServersCountAndClearingPostsNothing)
{
    int posts = 0;
    LQNotificationObserver observer;
    observer.observe(
        QStringLiteral("VevozevUsersUpdate"), [&](const LQNotification &) { ++posts; });
    auto strip = std::make_shared<LQLiveOnlineUserCollectionView>(QRectF(0, 0, 200, 40));
    LQRoomUsersManager::defaultHelper().setCollectionView(strip);

    LQRoomUsersManager::addOnlineUsersWithArray({ user("a", 1), user("b", 2) });
    // The total is set apart from the list: 1234 is reported while two users are listed.
    LQRoomUsersManager::updateTotalOnlineUsersCount(1234);
    EXPECT_EQ(posts, 2); // the sort, the total
    EXPECT_EQ(LQRoomUsersManager::getTotalOnlineUsersCount(), 1234);
    EXPECT_EQ(strip->dataArray().size(), 2);
    EXPECT_EQ(strip->numberOfItemsInSection(0), 2);

    LQRoomUsersManager::userQuitRoom({ { "uid", "a" } });
    EXPECT_EQ(strip->dataArray().size(), 1) << "a departure reaches the strip";

    LQRoomUsersManager::clearAllData();
    // The departure and the clearing together add one post to the two counted above.
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(LQRoomUsersManager::getTotalOnlineUsersCount(), 0);
    EXPECT_TRUE(LQRoomUsersManager::getOnlineUsersArray().isEmpty());
    EXPECT_EQ(strip->numberOfItemsInSection(0), 0) << "clearing reloads the strip";
}

} // namespace
