// The friend groups by cache level, the friend synchronisation and the edits,
// against the stand-in's seeded user 10001 (groups 亲密, 好友, 熟人, 初识;
// friends 10101 in 亲密, 10102 and 10103 in 好友, 10106 in 熟人).
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQStorageTables.h"
#include "LQYaoYouCacheOperate.h"
#include "SqliteDatabase.h"
#include "StandinSessionFixture.h"

#include <QTcpServer>

namespace
{

// Collects what the callbacks of one call report. Counters are used instead of flags so that a
// second answer to the same call is noticed.
struct Answer {
    int successes = 0;
    int failures = 0;
    QString msg;
    LQFriendSetList sets;
    bool done() const { return successes + failures > 0; }
};

// Starts with the group, membership and friend tables empty, so whatever a test finds there was
// put in by the test or by a synchronisation.
class FriendCacheTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        for (const QString &table : { LQStorageTables::kSetInfo, LQStorageTables::kSetFriend,
                 LQStorageTables::kFriendInfos })
            LQDBHelper::deleteAllDataFromTableWithName(table);
        service.api().clearReceived();
    }

    // The callback holds a reference to the Answer, which must therefore outlive the call. Tests
    // settle() it before it goes out of scope.
    LQYaoYouCacheOperate::SetListSuccess success(Answer &a)
    {
        return [&a](const LQFriendSetList &sets) { ++a.successes, a.sets = sets; };
    }
    LQYaoYouCacheOperate::Failure failure(Answer &a)
    {
        return [&a](const QString &msg) { ++a.failures, a.msg = msg; };
    }
    // Waits for the first answer, then gives the other reply of a
    // synchronisation (real loopback I/O) the time to come and be handled.
    void settle(const Answer &a)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which then runs on to its
        // own checks.
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        lqtest::waitUntil([] { return false; }, 100);
        EXPECT_EQ(a.successes + a.failures, 1) << "answered exactly once";
    }
    // The system picks a free port for the listener, which closes when the function returns. A
    // connection to that port is then refused at once instead of timing out.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        return server.serverPort();
    }
    static QStringList names(const LQFriendSetList &sets)
    {
        QStringList list;
        for (const auto &set : sets)
            list << set->setName;
        return list;
    }
    // Gives "uid:nickname:markname" for each friend of one group. A friend without a mark ends in
    // a colon, as in "10102:阿猫:".
    static QStringList members(const LQFriendSetList &sets, const QString &setId)
    {
        QStringList list;
        for (const auto &set : sets) {
            for (const auto &f : set->friends) {
                if (set->setId == setId)
                    list << f->uid + ":" + f->nickname + ":" + f->markname;
            }
        }
        return list;
    }
    // Leaves the group table with this single group, id 1, under a name the server does not use,
    // so a result shows which source it came from.
    static void putGroupInTables(const QString &name)
    {
        LQYaoYouDBOperate::writeAllDataToSetInfoTable(
            { QVariantMap { { "setId", 1 }, { "setName", name } } });
    }
    // Same id as the group put in the tables but a different name, so the two sources can be told
    // apart.
    static void putGroupInMemory(const QString &name)
    {
        auto set = std::make_shared<LQFriendSetModel>();
        set->setId = "1";
        set->setName = name;
        LQCacheDataShare::shareStore()->setYaoYouSetArray({ set });
    }
    // One synchronisation sends two requests, one for the groups and one for the friends, so 2
    // means a single run and 0 means none.
    int syncRequests() { return sent("friend/set.html").size() + sent("sync/friend.html").size(); }
    void answerWith(const QString &path, const QVariantMap &reply)
    {
        // The reply is captured by value because the handler is kept after this function has
        // returned.
        service.api().addHandler(path, [reply](const StandinHttpRequest &) { return reply; });
    }
};

TEST_F(FriendCacheTest, LevelsReadMemoryThenTablesThenServer)
{
    struct Case {
        quint32 level;
        bool inMemory, inTables;
        QString firstGroup;
        int requests;
    };
    // Level 0 reads the tables and level 1 memory. Level 2 also reads the tables, even with memory
    // filled, and levels 1 and 2 turn to the server when their source is empty. Level 3 asks the
    // server although both hold groups.
    const Case cases[] = {
        { 1, true, true, "内存", 0 },
        { 0, false, true, "表", 0 },
        { 1, false, false, "亲密", 2 },
        { 2, true, true, "表", 0 },
        { 2, true, false, "亲密", 2 },
        { 3, true, true, "亲密", 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "level " << c.level << " memory " << c.inMemory << " tables " << c.inTables);
        // Both sources are emptied for each case, since a synchronisation in an earlier one fills
        // them.
        LQCacheDataShare::shareStore()->setYaoYouSetArray({});
        LQYaoYouDBOperate::writeAllDataToSetInfoTable({});
        if (c.inMemory)
            putGroupInMemory("内存");
        if (c.inTables)
            putGroupInTables("表");
        service.api().clearReceived();

        Answer a;
        LQYaoYouCacheOperate::getSetListWithType(c.level, success(a), failure(a));
        settle(a);
        ASSERT_EQ(a.successes, 1) << a.msg.toStdString();
        // value(0) gives an empty string for an empty list, so a missing group fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(names(a.sets).value(0), c.firstGroup);
        EXPECT_EQ(syncRequests(), c.requests);
        // Memory holds what was answered, read back from the tables.
        const LQModelArray memory = LQCacheDataShare::shareStore()->yaoYouSetArray();
        ASSERT_FALSE(memory.isEmpty());
        EXPECT_EQ(memory[0]->valueForKey("setName").toString(), c.firstGroup);
    }
}

TEST_F(FriendCacheTest, ASyncFillsTheThreeTablesAndMemoryWithMembers)
{
    Answer a;
    LQYaoYouCacheOperate::getSetListWithType(3, success(a), failure(a));
    settle(a);
    EXPECT_EQ(names(a.sets), (QStringList { "亲密", "好友", "熟人", "初识" }));
    // The members come from a different reply than the groups, so this also shows that the two
    // halves were joined by group id.
    EXPECT_EQ(members(a.sets, "2"), (QStringList { "10102:阿猫:", "10103:Lucky:" }));
    EXPECT_TRUE(LQYaoYouDBOperate::selectIsFriendWithUid("10101"));
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("10103")->nickname, "Lucky");
}

TEST_F(FriendCacheTest, AnUnknownLevelFailsOnceAndAsksNobody)
{
    Answer a;
    LQYaoYouCacheOperate::getSetListWithType(5, success(a), failure(a));
    // Checked without waiting: the failure is reported inside the call itself.
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.msg, "缓存级别错误");
    advance(10);
    EXPECT_EQ(syncRequests(), 0);
}

TEST_F(FriendCacheTest, AnEmptyServerListEmptiesTheTablesAndFails)
{
    // The old group is there to show that an empty server list clears the table, although the
    // caller is told of a failure.
    putGroupInTables("旧");
    answerWith("friend/set.html", { { "code", 1 }, { "msg", "" }, { "result", QVariantList {} } });
    Answer a;
    LQYaoYouCacheOperate::getSetListWithType(3, success(a), failure(a));
    settle(a);
    EXPECT_EQ(a.msg, "从服务器获取分组列表失败");
    EXPECT_TRUE(LQYaoYouDBOperate::selectFriendSetList().isEmpty());
}

// One way a synchronisation goes wrong, and whether the friends' half still lands.
struct SyncFault {
    const char *name;
    bool setsRefused, friendsRefused, deadServer;
    bool friendsWritten;
};

// Adds the fault parameter to the friend fixture, so each fault starts from the same empty tables
// and seeded user.
class FriendSyncFaultTest : public FriendCacheTest, public ::testing::WithParamInterface<SyncFault>
{
};

// Both requests of a synchronisation can fail, yet the caller must hear of one failure. settle()
// waits past the first answer to catch a second.
TEST_P(FriendSyncFaultTest, ASyncAnswersFailureOnce)
{
    const SyncFault &fault = GetParam();
    const QVariantMap refused { { "code", -5010 }, { "msg", "服务器忙" } };
    if (fault.setsRefused)
        answerWith("friend/set.html", refused);
    if (fault.friendsRefused)
        answerWith("sync/friend.html", refused);
    // Set after signing in, so the session stands and just the two requests of the synchronisation
    // meet the closed port.
    if (fault.deadServer)
        platform::Settings::shared().set(
            "api-base", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    Answer a;
    LQYaoYouCacheOperate::updateYaoYouDataToDataBase([&a] { ++a.successes; }, failure(a));
    settle(a);
    EXPECT_EQ(a.failures, 1);
    EXPECT_FALSE(a.msg.isEmpty());
    // 10101 is a seeded friend, so finding a record means the friends' half was stored. That is
    // expected just when the group list alone is refused: the halves are written independently.
    EXPECT_EQ(
        LQYaoYouDBOperate::selectFriendInfosWithUid("10101") != nullptr, fault.friendsWritten);
}

// The last argument turns each fault's name into the test's suffix. Such names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FriendSyncFaultTest,
    ::testing::Values(SyncFault { "GroupListRefused", true, false, false, true },
        SyncFault { "FriendsRefused", false, true, false, false },
        SyncFault { "BothRefused", true, true, false, false },
        SyncFault { "DeadServer", false, false, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FriendCacheTest, AFailedWriteFailsOnceAndKeepsTheOtherHalf)
{
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(dataDir->path() + "/10001.sqlite"));
    // Dropped through a second connection to the user's database file, so that writing the friends
    // fails while both server replies are good.
    ASSERT_TRUE(db.execute({ "DROP TABLE [FriendInfosTable]", {} }));

    Answer a;
    LQYaoYouCacheOperate::updateYaoYouDataToDataBase([&a] { ++a.successes; }, failure(a));
    settle(a);
    EXPECT_EQ(a.msg, "好友信息写入数据失败");
    // The four groups are stored even though the friends could not be.
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(LQStorageTables::kSetInfo, {}), 4);
}

// Each step builds on the one before: the synchronisation supplies the friends, the move takes
// 10102 out of group 2, and the mark is then checked on the one friend left there.
TEST_F(FriendCacheTest, EditsGoToTheServerThenTheTablesThenMemory)
{
    Answer sync;
    LQYaoYouCacheOperate::getSetListWithType(3, success(sync), failure(sync));
    settle(sync);

    int moved = 0;
    QVariantList movedWith;
    Answer move;
    LQYaoYouCacheOperate::editFriendSetWithFid(
        "10102", 3,
        [&](const QString &fid, int gid) {
            ++moved, ++move.successes, movedWith = { fid, gid };
        },
        failure(move));
    settle(move);
    EXPECT_EQ(movedWith, (QVariantList { "10102", 3 }));
    // Memory keeps the groups as base model pointers, so they are cast back before their members
    // can be read.
    const auto inMemory = [] {
        LQFriendSetList sets;
        for (const auto &model : LQCacheDataShare::shareStore()->yaoYouSetArray())
            sets << std::dynamic_pointer_cast<LQFriendSetModel>(model);
        return sets;
    };
    // 10102 now stands behind 10106 in group 3, and memory shows it without a new synchronisation.
    EXPECT_EQ(members(inMemory(), "3"), (QStringList { "10106:老王:", "10102:阿猫:" }));

    Answer mark;
    LQYaoYouCacheOperate::editFriendMarkWithFid(
        "10103", "幸运", [&mark](const QString &, const QString &) { ++mark.successes; },
        failure(mark));
    settle(mark);
    // The mark is checked in the table and in memory, since an edit has to reach both.
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("10103")->markname, "幸运");
    EXPECT_EQ(members(inMemory(), "2"), QStringList { "10103:Lucky:幸运" });

    // The server does not know 10104 as a friend: nothing changes here.
    Answer refused;
    // The server refuses this edit. Writing locally before its answer would leave 10104 recorded
    // as a friend.
    LQYaoYouCacheOperate::editFriendSetWithFid(
        "10104", 1, [&refused](const QString &, int) { ++refused.successes; }, failure(refused));
    settle(refused);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_FALSE(LQYaoYouDBOperate::selectIsFriendWithUid("10104"));

    Answer local;
    // Group 0 is turned down within the call, which is why the message is read without waiting.
    LQYaoYouCacheOperate::editFriendSetWithFid("10101", 0, nullptr, failure(local));
    EXPECT_EQ(local.msg, "参数为空");
}

TEST_F(FriendCacheTest, RepliesForAUserWhoSignedOutAreWrittenNowhere)
{
    Answer a;
    LQYaoYouCacheOperate::updateYaoYouDataToDataBase([&a] { ++a.successes; }, failure(a));
    // The user changes while both requests are under way. Their replies must not end up in the
    // tables, and the caller still gets one failure.
    signIn("10002", "another-token");
    settle(a);
    EXPECT_EQ(a.msg, "登录用户已变更");
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(LQStorageTables::kSetInfo, {}), 0);
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("10101"), nullptr);
}

} // namespace
