// What the stand-in says agrees with itself and with the run: a user's own
// room is listed only while it broadcasts, seeded addresses name the run's
// own, gifts of the run reach the gift messages, an ended live earns nothing
// more and is timed from its start, and a new account starts without the
// seed's friends.
#include "StandinRoomClient.h"
#include "StandinTestSupport.h"

#include <QJsonDocument>

namespace
{

constexpr const char *kSeedAddress = "http://127.0.0.1:18080/";

// A signed-in form POST to the in-process service, as the client sends it.
class RunDataClock : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
    }
    QVariantMap post(const QString &path, const QVariantMap &params, const QString &uid)
    {
        return standintest::postForm(service, path, params, uid);
    }
    // Whose rooms the lists of every kind show.
    QStringList listedUids()
    {
        QStringList uids;
        for (int kind = 1; kind <= 5; ++kind)
            for (const QVariant &room : service.roomLists().roomsOfKind(kind))
                uids << room.toMap().value("uid").toString();
        const QVariantList latest
            = post("room/type.html", { { "type", 1 }, { "page", 1 }, { "pageSize", 60 } }, "10002")
                  .value("rooms")
                  .toList();
        for (const QVariant &room : latest)
            uids << room.toMap().value("uid").toString();
        return uids;
    }

    StandinService service { { .audience = true, .audienceEveryMs = 100 } };
};

using StandinRunDataTest = standintest::StandinTest;

} // namespace

TEST_F(RunDataClock, AUsersOwnRoomIsListedWhileItBroadcastsAndNoLonger)
{
    EXPECT_FALSE(listedUids().contains("10001")) << "before any broadcast";
    ASSERT_EQ(post("room/create.html", { { "introduce", "" } }, "10001").value("code").toInt(), 1);
    standintest::StandinRoomClient anchor(service.port("room"), 10001);
    ASSERT_TRUE(anchor.enter("10001"));
    EXPECT_TRUE(listedUids().contains("10001")) << "while it broadcasts";
    anchor.send(10001, {});
    ASSERT_TRUE(pumpUntil([&] { return service.liveRooms().hasEnded("10001"); }));
    EXPECT_FALSE(listedUids().contains("10001")) << "once it ended";
}

// The live lasts from the anchor's entry, however long the sheet was open;
// once it has ended its audience gives nothing and the anchor earns nothing more.
TEST_F(RunDataClock, AnEndedLiveIsTimedFromItsStartAndEarnsNothingMore)
{
    ASSERT_EQ(post("room/create.html", { { "introduce", "" } }, "10001").value("code").toInt(), 1);
    advance(60'000); // the sheet stays open a minute
    standintest::StandinRoomClient anchor(service.port("room"), 10001);
    ASSERT_TRUE(anchor.enter("10001"));
    standintest::StandinRoomClient viewer(service.port("room"), 10002);
    ASSERT_TRUE(viewer.enter("10001"));
    const auto gifts = [&viewer] { return viewer.framesOf(10036).size(); };
    ASSERT_TRUE(pumpUntil([&] { return gifts() > 0; }));
    advance(120'000 - 10); // the live itself lasts two minutes

    anchor.send(10001, {});
    const LQSocketMessagePtr summary = viewer.waitFor(11001);
    ASSERT_TRUE(summary);
    const qint64 times = summary->getJsonDict().value("times").toLongLong();
    EXPECT_GE(times, 120'000);
    EXPECT_LT(times, 121'000);
    const auto bonds = [this] { return service.users().byUid("10001")->profile.value("bonds"); };
    const QVariant bondsAtEnd = bonds();
    const qsizetype giftsAtEnd = gifts();
    pumpUntil([] { return false; }, 2000); // twenty turns of the audience
    EXPECT_EQ(gifts(), giftsAtEnd);
    EXPECT_EQ(bonds(), bondsAtEnd);
}

TEST_F(StandinRunDataTest, SeededAddressesNameTheRunsOwn)
{
    const QVariantMap replies[] = {
        post("setting/config.html", {}, "10001"),
        post("setting/banner.html", {}, "10001"),
    };
    for (const QVariantMap &reply : replies) {
        const QString text = QString::fromUtf8(QJsonDocument::fromVariant(reply).toJson());
        EXPECT_FALSE(text.contains(kSeedAddress)) << text.toStdString();
        EXPECT_TRUE(text.contains(service.httpBase())) << text.toStdString();
    }
}

// A gift of the run heads its receiver's gift messages: a chat-form one its
// user's, a room-form one the room's anchor's.
TEST_F(StandinRunDataTest, GiftsOfTheRunHeadTheReceiversGiftMessages)
{
    ASSERT_EQ(post("room/create.html", { { "introduce", "" } }, "10003").value("code").toInt(), 1);
    const struct {
        QString fid;
        QString atRoom;
        QString receiver;
    } cases[] = {
        { "10001", "0", "10001" }, { "10003", "1", "10003" }, // the broadcast's room
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.receiver.toStdString());
        ASSERT_EQ(
            post("gift/send.html",
                { { "fid", c.fid }, { "gift", "101" }, { "num", "3" }, { "atRoom", c.atRoom } },
                "10002")
                .value("code")
                .toInt(),
            1);
        const QVariantMap first = post("gift/giftrecord.html",
            { { "page", 1 }, { "pageSize", 60 }, { "uid", c.receiver } }, c.receiver)
                                      .value("list")
                                      .toList()
                                      .value(0)
                                      .toMap();
        EXPECT_EQ(first.value("uid"), "10002");
        EXPECT_EQ(first.value("gid"), "101");
        EXPECT_EQ(first.value("num").toInt(), 3);
        EXPECT_EQ(
            first.value("nickname"), service.users().byUid("10002")->profile.value("nickname"));
    }
}

TEST_F(StandinRunDataTest, ANewAccountStartsWithoutTheSeedsFriends)
{
    StandinUsers::User user;
    user.uid = service.users().freeUid();
    user.phone = "13800000077";
    service.users().add(user);
    const auto members = [this](const QString &uid) {
        QStringList all;
        for (const QVariant &group : service.friendBook().groups(uid))
            for (const QVariant &member : group.toMap().value("friends").toList())
                all << member.toString();
        return all;
    };
    EXPECT_EQ(members(user.uid), QStringList {});
    EXPECT_EQ(
        service.friendBook().groups(user.uid).size(), service.friendBook().groups("10001").size())
        << "the groups to put friends in are there";
    EXPECT_FALSE(service.friendBook().friendRemark(user.uid, "10101").has_value());
    EXPECT_TRUE(service.friendBook().applications(user.uid).isEmpty());
    EXPECT_TRUE(members("10001").contains("10101")) << "a seeded user keeps the seed's";
}

// Every user record a reply carries, by uid: the level and its badge number,
// and the charm where one is given.
class UserRecords
{
public:
    void collect(const QVariant &value, const QString &where)
    {
        if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant &item : value.toList())
                collect(item, where);
            return;
        }
        if (value.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap map = value.toMap();
        for (const QVariant &item : map)
            collect(item, where);
        const QString uid = map.value("uid").toString();
        if (uid.isEmpty() || !(map.contains("level") || map.contains("lev")))
            return;
        levels[uid].insert(
            map.value("level").toString() + '/' + map.value("lev").toString(), where);
    }
    QHash<QString, QMultiMap<QString, QString>> levels; // uid -> "level/lev" -> where
};

// A user's level is one wherever a user is shown: boards, families, gift
// messages, lists, rooms and the user's space, with a badge number to show.
TEST_F(StandinRunDataTest, EveryUserHasOneLevelWhereverShown)
{
    UserRecords records;
    const QStringList boards { "rank/online.html", "rank/see.html", "rank/rich.html",
        "rank/richweek.html", "rank/dayrich.html", "rank/charm.html", "rank/daycharm.html",
        "rank/ytdcharm.html", "rank/charmweek.html", "rank/followeek.html" };
    for (const QString &board : boards)
        records.collect(post(board, { { "page", 1 }, { "pageSize", 20 } }, "10001"), board);
    for (const QString &fid : { "501", "502", "503", "504", "505" })
        records.collect(post("family/familydetail.html", { { "fid", fid } }, "10001"), fid);
    records.collect(
        post("gift/giftrecord.html", { { "page", 1 }, { "pageSize", 60 } }, "10001"), "gifts");
    records.collect(
        post("room/type.html", { { "type", 1 }, { "page", 1 }, { "pageSize", 20 } }, "10001"),
        "latest");
    records.collect(post("room/recommend.html", {}, "10001"), "recommend");
    records.collect(
        post("zone/follow.html", { { "userid", "10001" }, { "page", 1 } }, "10001"), "fans");
    const QStringList shown = records.levels.keys();
    for (const QString &uid : shown) {
        const QVariant space
            = post("zone/other_v2.html", { { "fid", uid } }, "10001").value("data");
        records.collect(space, "space");
    }
    ASSERT_TRUE(records.levels.contains("10002"));
    ASSERT_TRUE(records.levels.contains("20003"));
    for (auto it = records.levels.cbegin(); it != records.levels.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList pairs = it.value().uniqueKeys();
        EXPECT_EQ(pairs.size(), 1) << pairs.join(", ").toStdString() << " in "
                                   << QStringList(it.value().values()).join(", ").toStdString();
        for (const QString &pair : pairs) {
            const QString lev = pair.section('/', 1);
            EXPECT_TRUE(!lev.isEmpty() && lev.toInt() >= 0 && lev != "?") << pair.toStdString();
        }
    }

    // A family member's charm is the one the space shows.
    const QVariantList members
        = post("family/familydetail.html", { { "fid", "501" } }, "10001").value("members").toList();
    ASSERT_FALSE(members.isEmpty());
    for (const QVariant &member : members) {
        const QString uid = member.toMap().value("uid").toString();
        if (uid != "20002")
            continue;
        const QVariantMap space
            = post("zone/other_v2.html", { { "fid", uid } }, "10001").value("data").toMap();
        EXPECT_EQ(space.value("charm"), member.toMap().value("charm")) << uid.toStdString();
    }
}
