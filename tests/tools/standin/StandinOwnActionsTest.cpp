// What people do in a run shows to the others: a broadcast in the lists and
// spaces, friendships and blocks in the spaces, gifts in the anchor's coupons
// and the room's bonds, follows among the fans, and the same user behind
// every name the rooms show.
#include "StandinRoomClient.h"
#include "StandinTestSupport.h"

#include "StandinRoomSocketServer.h"

namespace
{

using standintest::StandinRoomClient;

// Every helper signs its post with a uid, so one test can play several people against the same
// service. A failed reply yields empty maps and lists, which makes the expectations fail without a
// crash.
class StandinOwnActionsTest : public standintest::StandinTest
{
protected:
    // A reply without a code reads as 0, so it cannot pass for the success value 1.
    int code(const QString &path, const QVariantMap &params, const QString &uid)
    {
        return post(path, params, uid).value("code").toInt();
    }
    // The room ids of a rooms-home list's first page as uid sees it.
    QStringList listed(int kind, const QString &uid)
    {
        QStringList ids;
        const QVariantMap reply
            = post("room/type.html", { { "type", kind }, { "page", 1 }, { "pageSize", 60 } }, uid);
        for (const QVariant &room : reply.value("rooms").toList())
            ids << room.toMap().value("roomId").toString();
        return ids;
    }
    // fid is whose space is opened and asker is who looks. Both are strings, so swapping them
    // compiles and silently asks the opposite question.
    QVariantMap space(const QString &fid, const QString &asker)
    {
        return post("zone/other_v2.html", { { "fid", fid } }, asker).value("data").toMap();
    }
    QVariantMap me(const QString &uid)
    {
        return post("sync/me.html", {}, uid).value("user").toMap();
    }
    QVariantMap card(const QString &fid, const QString &roomId, const QString &asker)
    {
        return post("room/user.html", { { "fid", fid }, { "roomid", roomId } }, asker)
            .value("user")
            .toMap();
    }
    // A public broadcast of uid's own, its anchor in the room.
    std::unique_ptr<StandinRoomClient> broadcast(const QString &uid)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has one to return.
        EXPECT_EQ(code("room/create.html", { { "introduce", "晚上好" } }, uid), 1);
        // A user's own room carries the user's uid as its id, hence enter(uid) below. The room is
        // created first and the anchor enters it afterwards. The caller owns the client and keeps
        // it for as long as the anchor is needed.
        auto anchor = std::make_unique<StandinRoomClient>(service.port("room"), uid.toLongLong());
        EXPECT_TRUE(anchor->enter(uid));
        return anchor;
    }
};

TEST_F(StandinOwnActionsTest, ABroadcastIsListedAndItsSpaceLiveWhileItLasts)
{
    // This follow is what puts the room into 10001's followed list; 10002 follows nobody here and
    // serves as the contrast.
    ASSERT_EQ(code("room/like.html", { { "roomId", "10003" } }, "10001"), 1);
    const struct {
        int kind;
        const char *viewer;
        bool whileLive;
    } lists[] = {
        { 1, "10002", true }, // latest, first
        { 3, "10001", true }, // followed, by a follower
        { 3, "10002", false }, // not followed
    };
    auto anchor = broadcast("10003");
    for (const auto &l : lists) {
        SCOPED_TRACE(std::to_string(l.kind) + " for " + l.viewer);
        // Compares the first entry only. On an empty list value(0) is an empty string, so the
        // comparison is false, which is what the last row expects.
        EXPECT_EQ(listed(l.kind, l.viewer).value(0) == "10003", l.whileLive);
    }
    EXPECT_EQ(space("10003", "10002").value("isLive").toString(), "1");

    // Here 10001 is the frame's number, not a user: it ends the broadcast. Waiting for 11001 makes
    // sure the service has dealt with it before the lists are read again.
    anchor->send(10001, {});
    ASSERT_TRUE(anchor->waitFor(11001));
    for (const auto &l : lists)
        EXPECT_FALSE(listed(l.kind, l.viewer).contains("10003")) << l.kind << " " << l.viewer;
    EXPECT_EQ(space("10003", "10002").value("isLive").toString(), "0");
}

TEST_F(StandinOwnActionsTest, TheSpaceShowsTheFriendshipAndBlockAsTheyAreNow)
{
    // The rows are one story and their order matters, since each starts from the state the
    // previous one left. Friendship goes 0, 0, 1, 0, 1: an application alone changes nothing,
    // accepting makes friends, a block suspends that and unblocking brings it back.
    const struct {
        const char *path; // none: only look
        const char *by;
        QVariantMap params;
        const char *friendsNow; // as each of the two sees the other
        const char *blockedBy10001;
    } steps[] = {
        { nullptr, "", {}, "0", "0" },
        { "friend/apply.html", "10003", { { "fid", "10001" }, { "reason", "hi" }, { "from", "1" } },
            "0", "0" },
        { "friend/add.html", "10001", { { "fid", "10003" }, { "result", "1" } }, "1", "0" },
        { "friend/black.html", "10001", { { "fid", "10003" } }, "0", "1" },
        { "friend/cancel/black.html", "10001", { { "fid", "10003" } }, "1", "0" },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.path ? s.path : "look");
        if (s.path)
            ASSERT_EQ(code(s.path, s.params, s.by), 1);
        const QVariantMap seen = space("10003", "10001");
        EXPECT_EQ(seen.value("isfriend").toString(), s.friendsNow);
        EXPECT_EQ(seen.value("black").toString(), s.blockedBy10001);
        // The other side's view is compared only while there is no block. Wrapping the text in
        // QLatin1String compares characters; two plain char pointers would compare addresses.
        if (QLatin1String(s.blockedBy10001) == "0")
            EXPECT_EQ(space("10001", "10003").value("isfriend").toString(), s.friendsNow);
    }
}

TEST_F(StandinOwnActionsTest, AGiftPaysTheAnchorAndTheRoomSeesItsBonds)
{
    // Taken before any gift, so the checks below hold whatever balance the account starts with.
    const QVariantMap before = me("10003");
    auto anchor = broadcast("10003");
    StandinRoomClient viewer(service.port("room"), 10001);
    ASSERT_TRUE(viewer.enter("10003"));

    // Two kisses of 50 coupons each in the room, then a rose of 5 in a chat.
    ASSERT_EQ(code("gift/send.html",
                  { { "fid", "10003" }, { "gift", "105" }, { "num", 2 }, { "atRoom", "1" },
                      { "linvingType", "0" } },
                  "10001"),
        1);
    // Two gifts at 50 coupons make 100 on top of what the anchor already had; the room is told the
    // new total and not the increase.
    const qint64 bonds = before.value("bonds").toLongLong() + 100;
    // Frames numbered 10023 also carry other content, so the predicate waits for the one with the
    // expected total. Both the anchor and the giver must receive it.
    for (StandinRoomClient *member : { anchor.get(), &viewer })
        EXPECT_TRUE(member->waitFor(10023, [bonds](const QVariantMap &body) {
            return body.value("bonds").toLongLong() == bonds;
        }));
    ASSERT_EQ(code("gift/send.html",
                  { { "fid", "10003" }, { "gift", "102" }, { "num", 1 }, { "atRoom", "0" },
                      { "livingType", "0" } },
                  "10001"),
        1);
    const QVariantMap after = me("10003");
    // The chat gift counts too: 100 from the room and 5 from the chat make 105, in both balances.
    for (const char *key : { "bonds", "activebonds" })
        EXPECT_EQ(after.value(key).toLongLong(), before.value(key).toLongLong() + 105) << key;
}

TEST_F(StandinOwnActionsTest, AUserCardCountsWhatTheSpaceCounts)
{
    // One more fan for 10001, already included in the 6 below. The ilike of 10003 stays at its
    // seeded 2 although 10003 is the one who follows here.
    ASSERT_EQ(code("room/like.html", { { "roomId", "10001" } }, "10003"), 1);
    const struct {
        const char *fid;
        const char *likeme; // the fans listed, with this run's
        const char *ilike; // the seeded count
        const char *charm;
    } cases[] = { { "10001", "6", "1", "860" }, { "10003", "0", "2", "10" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fid);
        // The card is asked for in the room of a third person and by someone who is neither of the
        // two, so the counts cannot depend on the viewer or the room.
        const QVariantMap user = card(c.fid, "10201", "10002");
        EXPECT_EQ(user.value("likeme").toString(), c.likeme);
        EXPECT_EQ(user.value("ilike").toString(), c.ilike);
        EXPECT_EQ(user.value("charm").toString(), c.charm);
        // The two replies name the same counts differently: likeme on the card is follow in the
        // space, and ilike is like.
        const QVariantMap seen = space(c.fid, "10002");
        EXPECT_EQ(seen.value("follow").toString(), c.likeme);
        EXPECT_EQ(seen.value("like").toString(), c.ilike);
    }
}

TEST_F(StandinOwnActionsTest, AFollowerIsAmongTheFansCounted)
{
    // 10003 has no seeded fans, so this follow takes the count from 0 to 1 and the unlike below
    // takes it back to 0.
    ASSERT_EQ(code("room/like.html", { { "roomId", "10003" } }, "10002"), 1);
    const QVariantList fans
        = post("zone/follow.html", { { "userid", "10003" }, { "page", 1 } }, "10001")
              .value("data")
              .toList();
    // Fatal on purpose: the next lines index the first entry, which must exist.
    ASSERT_EQ(fans.size(), 1);
    EXPECT_EQ(fans[0].toMap().value("uid").toString(), "10002");
    EXPECT_EQ(fans[0].toMap().value("nickname").toString(), "小红");
    EXPECT_EQ(space("10003", "10001").value("follow").toString(), "1");

    ASSERT_EQ(code("room/unlike.html", { { "roomId", "10003" } }, "10002"), 1);
    EXPECT_EQ(space("10003", "10001").value("follow").toString(), "0");
}

TEST_F(StandinOwnActionsTest, ARemarkTitlesTheSpaceOnlyForWhoWroteIt)
{
    // The remark belongs to 10001, who wrote it about 10102; another visitor to the same space
    // gets an empty one.
    ASSERT_EQ(
        code("friend/upmarkname.html", { { "fid", "10102" }, { "markname", "猫猫" } }, "10001"), 1);
    const struct {
        const char *asker;
        const char *markName;
    } cases[] = { { "10001", "猫猫" }, { "10003", "" } };
    for (const auto &c : cases)
        EXPECT_EQ(space("10102", c.asker).value("markName").toString(), c.markName) << c.asker;
    const QVariantMap own = post("zone/own_v2.html", {}, "10002").value("data").toMap();
    EXPECT_EQ(own.value("nickname").toString(), "小红");
    EXPECT_EQ(own.value("markName").toString(), "");
}

TEST_F(StandinOwnActionsTest, EveryoneOnABoardHasASpace)
{
    for (const char *board : { "rank/charm.html", "rank/rich.html", "rank/online.html" }) {
        const QVariantList rows
            = post(board, { { "page", 1 } }, "10001").value("ranklist").toList();
        // An empty board would let the loop below pass without checking anyone.
        ASSERT_FALSE(rows.isEmpty()) << board;
        for (const QVariant &row : rows) {
            const QString uid = row.toMap().value("uid").toString();
            const QVariantMap reply = post("zone/other_v2.html", { { "fid", uid } }, "10001");
            ASSERT_EQ(reply.value("code").toInt(), 1) << board << " " << uid.toStdString();
            EXPECT_EQ(reply.value("data").toMap().value("nickname"), row.toMap().value("nickname"))
                << uid.toStdString();
        }
    }
    // Nobody the service shows stays unknown.
    EXPECT_EQ(
        post("zone/other_v2.html", { { "fid", "99999" } }, "10001").value("code").toInt(), -11);
}

TEST_F(StandinOwnActionsTest, AFirstBroadcastMakesItsMissionClaimable)
{
    // Fetches the list anew on each call, so it shows the state at that moment. Tasks are nested
    // by kind, hence the two loops. If task 302 is not there the result is a word that equals
    // neither state, so the checks fail.
    const auto firstBroadcastState = [this] {
        for (const QVariant &kind : post("task/list.html", {}, "10003").value("list").toList())
            for (const QVariant &task : kind.toMap().value("tasklist").toList())
                if (task.toMap().value("tid").toString() == "302")
                    return task.toMap().value("state").toString();
        return QStringLiteral("missing");
    };
    EXPECT_EQ(firstBroadcastState(), "0");
    // Creating the room is enough to move the state from 0 to 1; no anchor has to enter it.
    ASSERT_EQ(code("room/create.html", { { "introduce", "" } }, "10003"), 1);
    EXPECT_EQ(firstBroadcastState(), "1");
}

// The simulated audience on the hand clock: whatever a member does in the
// room, its card names that member.
class StandinAudienceTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        // The test framework calls only this override, so the base class's own preparation has to
        // be run from here, before the service starts.
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
    }
    // The audience takes a turn every 100 ms of the clock that the test moves by hand.
    StandinService service { { .audience = true, .audienceEveryMs = 100 } };
};

TEST_F(StandinAudienceTest, EveryNameInTheRoomOpensThatMembersCard)
{
    StandinRoomClient viewer(service.port("room"), 10001);
    ASSERT_TRUE(viewer.enter("10201"));
    // Who arrives, chats and gives, as the room names them.
    const auto named = [&viewer] {
        QList<QVariantMap> people;
        for (const auto &frame : viewer.frames) {
            const QVariantMap body = frame->getJsonDict();
            if (frame->cid == 10024)
                people << body.value("user").toMap();
            else if (frame->cid == 10023 && body.contains("msgdata"))
                people << body.value("msgdata").toMap();
            else if (frame->cid == 10036)
                people << body.value("fromuser").toMap();
        }
        // The viewer's own entries are dropped, so only the simulated members are left.
        people.removeIf([](const QVariantMap &p) { return p.value("uid") == "10001"; });
        return people;
    };
    // Six entries, not six people: someone who arrives and then chats is counted twice.
    ASSERT_TRUE(pumpUntil([&] { return named().size() >= 6; }));
    // The loop runs over its own copy, so frames that arrive during the requests below do not
    // disturb it.
    for (const QVariantMap &person : named()) {
        const QString uid = person.value("uid").toString();
        SCOPED_TRACE(uid.toStdString());
        const QVariantMap card = standintest::postForm(
            service, "room/user.html", { { "fid", uid }, { "roomid", "10201" } }, "10001")
                                     .value("user")
                                     .toMap();
        EXPECT_EQ(card.value("nickname"), person.value("nickname"));
        EXPECT_EQ(card.value("level"), person.value("level"));
    }
}

} // namespace
