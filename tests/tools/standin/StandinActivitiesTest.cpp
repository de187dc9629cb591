// The stand-in's room activities on their own: the ring fed by gift units,
// the bags and who may grab them, on the hand clock.
#include "StandinActivities.h"
#include "StandinApi.h"
#include "TestSupport.h"

#include "RunLoop.h"

namespace
{

// Three rooms for three cases: 10201 has a picture and a ring, 10202 only a picture, 10204 only a
// ring. The ring of 10201 is full at 100 points, its bag lasts 60 seconds, and its shares of 12
// and 8 make a pool of 20.
QVariantMap activitySeed()
{
    return { { "rooms",
        QVariantMap {
            { "10201",
                QVariantMap { { "static",
                                  QVariantMap { { "icon", "activity/static.png" },
                                      { "page", "web/activity.html" }, { "countDown", 30 } } },
                    { "ring",
                        QVariantMap { { "title", "周末狂欢夜" }, { "icon", "activity/ring.png" },
                            { "total", 100 }, { "exptime", 60 },
                            { "shares", QVariantList { 12, 8 } } } } } },
            { "10202", QVariantMap { { "static", QVariantMap { { "icon", "a.png" } } } } },
            { "10204", QVariantMap { { "ring", QVariantMap { { "total", 10 } } } } } } } };
}

// At 30 points a unit, gift 101 fills the ring of 100 in steps; one unit of gift 102, at 1000,
// overshoots it at once.
QVariantMap activityGifts()
{
    return { { "data",
        QVariantList { QVariantMap { { "gid", "101" }, { "price", 30 } },
            QVariantMap { { "gid", "102" }, { "price", 1000 } } } } };
}

// Runs StandinActivities without a service: the hooks answer for the room, its owner and its
// users, pushes keeps what would be sent to the room, and profiles holds the balances that a grab
// pays into.
class StandinActivitiesTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        activities.setHooks({
            .httpBase = [] { return QStringLiteral("http://127.0.0.1:9/"); },
            .push =
                [this](const QString &roomId, const QVariantMap &act) {
                    // Room, points and bag id in one string: 10201:30/0 means 30 points and no bag
                    // out.
                    pushes << roomId + ':' + act.value("num").toString() + '/'
                            + act.value("complete").toString();
                },
            .members =
                [](const QString &) {
                    // The owner 10201 is listed too, so its refused grab is due to owning the room
                    // and not to being outside it.
                    return QStringList { "10001", "10002", "10201" };
                },
            .ownerOf = [](const QString &) { return QStringLiteral("10201"); },
            .profile = [this](const QString &uid) -> QVariantMap * {
                // Points into the hash, so a payout shows in profiles; a user without an entry
                // gets null.
                return profiles.contains(uid) ? &profiles[uid] : nullptr;
            },
            .userRecord =
                [](const QString &uid) {
                    return QVariantMap { { "nickname", "用户" + uid }, { "level", "3" } };
                },
        });
    }
    QString bagOf(const QString &roomId)
    {
        return activities.act(roomId).value("complete").toString();
    }
    int code(const QVariantMap &reply) { return reply.value("code").toInt(); }

    StandinActivities activities { activitySeed(), activityGifts() };
    QStringList pushes;
    QHash<QString, QVariantMap> profiles { { "10001", { { "diamond", "500" } } },
        { "10002", { { "diamond", "7" } } } };
};

TEST_F(StandinActivitiesTest, GiftUnitsFillTheRingAndEveryChangeIsPushed)
{
    activities.giftUnit("10201", "101");
    activities.giftUnit("10201", "101");
    activities.giftUnit("10201", "999"); // no price: no change
    activities.giftUnit("10203", "101"); // no ring
    EXPECT_EQ(pushes, QStringList({ "10201:30/0", "10201:60/0" }));
    // 60 + 1000 stops at 100, which fills the ring and puts out a bag.
    activities.giftUnit("10201", "102");
    const QString bag = bagOf("10201");
    EXPECT_NE(bag, "0");
    EXPECT_EQ(pushes.last(), "10201:100/" + bag) << "capped at the total";
    activities.giftUnit("10201", "101");
    EXPECT_EQ(pushes.size(), 3) << "a full ring takes no points while its bag is out";
    EXPECT_EQ(activities.poolOf(bag), 20);
}

TEST_F(StandinActivitiesTest, EachViewerInsideTheRoomGrabsOnceAndSharesNeverPassThePool)
{
    activities.fillRing("10201");
    const QString bag = bagOf("10201");
    struct Case {
        QString uid;
        QString roomId;
        QString bagId;
        int code;
    };
    // The rows run in order against one bag, so each builds on the grabs before it. 10001 takes 12
    // and is refused a second time; 10002 takes the 8 left. 10003 comes when the bag is empty and
    // still gets kNotInRoom, so being inside is checked before what is left.
    const Case cases[] = {
        { "10201", "10201", bag, StandinActivities::kNotInRoom }, // the anchor
        { "10009", "10201", bag, StandinActivities::kNotInRoom }, // outside the room
        { "10001", "10201", "777", StandinActivities::kExpired }, // unknown bag
        { "10001", "10202", bag, StandinActivities::kExpired }, // another room's
        { "10001", "10201", bag, 1 },
        { "10001", "10201", bag, StandinActivities::kRepeated },
        { "10002", "10201", bag, 1 },
        { "10003", "10201", bag, StandinActivities::kNotInRoom },
    };
    for (const Case &c : cases)
        EXPECT_EQ(code(activities.grab(c.roomId, c.bagId, c.uid)), c.code) << c.uid.toStdString();
    // 500 + 12 and 7 + 8: the shares go out in the order of the seed.
    EXPECT_EQ(profiles["10001"].value("diamond"), "512");
    EXPECT_EQ(profiles["10002"].value("diamond"), "15");
    EXPECT_EQ(activities.paidOut(bag), activities.poolOf(bag));
    // 90001 is no member either; with the last argument true the grab gets past that check and
    // finds the bag empty.
    EXPECT_EQ(code(activities.grab("10201", bag, "90001", true)), StandinActivities::kEmpty);
}

TEST_F(StandinActivitiesTest, TheNextRoundStartsOnceTheBagIsEmptyOrExpired)
{
    activities.fillRing("10201");
    const QString first = bagOf("10201");
    // One second short of the bag's 60; the next advance reaches them exactly, and that already
    // counts as expired.
    advance(59000);
    EXPECT_EQ(bagOf("10201"), first);
    advance(1000);
    EXPECT_EQ(code(activities.grab("10201", first, "10001")), StandinActivities::kExpired);
    EXPECT_EQ(bagOf("10201"), "0");
    EXPECT_EQ(activities.act("10201").value("num").toInt(), 0);
    activities.fillRing("10201");
    const QString second = bagOf("10201");
    EXPECT_NE(second, first);
    // Two shares, two grabs: this time the bag goes without the clock moving.
    activities.grab("10201", second, "10001");
    activities.grab("10201", second, "10002");
    EXPECT_EQ(bagOf("10201"), "0") << "empty";
}

TEST_F(StandinActivitiesTest, RepliesNameThePageTheRingAndTheGrabbersInOrder)
{
    const QVariantMap both = activities.activityReply("10201");
    EXPECT_EQ(code(both), 1);
    EXPECT_EQ(both.value("url"), "http://127.0.0.1:9/web/activity.html");
    EXPECT_EQ(both.value("countDown"), 30);
    EXPECT_EQ(both.value("processcode"), 1);
    EXPECT_EQ(both.value("act").toMap().value("total"), 100);
    EXPECT_EQ(both.value("act").toMap().value("title"), "周末狂欢夜");
    // code tells whether the room has a picture and processcode whether it has a ring, so these
    // two rooms each show one without the other.
    const QVariantMap pictureOnly = activities.activityReply("10202");
    EXPECT_EQ(code(pictureOnly), 1);
    EXPECT_EQ(pictureOnly.value("processcode"), 0);
    const QVariantMap ringOnly = activities.activityReply("10204");
    EXPECT_EQ(code(ringOnly), StandinActivities::kNoActivity);
    EXPECT_EQ(ringOnly.value("processcode"), 1);
    EXPECT_EQ(code(activities.activityReply("49999")), StandinActivities::kNoActivity);

    activities.fillRing("10201");
    const QString bag = bagOf("10201");
    // 10002 goes first, so the list must follow the order of the grabs and not that of the uids;
    // it gets the first share, 12.
    activities.grab("10201", bag, "10002");
    activities.grab("10201", bag, "10001");
    const QVariantList info = activities.detailReply(bag).value("info").toList();
    // Fatal, because at(0) and at(1) below need both entries.
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info.at(0).toMap().value("uid"), "10002");
    EXPECT_EQ(info.at(0).toMap().value("num"), 12);
    EXPECT_EQ(info.at(1).toMap().value("nickname"), "用户10001");
    EXPECT_EQ(activities.detailReply(bag).value("title"), "周末狂欢夜");
}

} // namespace
