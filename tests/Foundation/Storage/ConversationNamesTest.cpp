// Conversation rows of peers the user holds no record of, against the
// stand-in's seeded user 10001 (10102 is 阿猫, 10103 Lucky, 10104 路人甲).
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQNotificationCenter.h"
#include "LQPushFrame.h"
#include "LQSingleChatCacheOperate.h"
#include "LQStorageTables.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "StandinSessionFixture.h"

namespace
{

// Signs in as 10001 with the friend and conversation tables emptied, so a peer's name can come
// from a frame, a stored record or a request, and counts the "YaoXinRefresh" notifications that
// follow.
class ConversationNamesTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        for (const QString &table :
            { LQStorageTables::kFriendInfos, LQStorageTables::kYaoXinInfos })
            LQDBHelper::deleteAllDataFromTableWithName(table);
        // The handler captures this, which is why TearDown removes the observer before the fixture
        // goes away.
        LQNotificationCenter::addNotificationWithObserver(
            this, QStringLiteral("YaoXinRefresh"), [this](const LQNotification &) { ++refreshes; });
        // Requests made during set-up are dropped here, so asked() counts just those the test
        // itself causes.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        LQNotificationCenter::removeNotificationWithObserver(this);
        StandinSessionTest::TearDown();
    }

    // A message as the service relays it: the sender in the header.
    void receive(qint64 from, const QString &msgid, const QVariantMap &userinfo = {})
    {
        QVariantMap body { { "touid", "10001" }, { "msgid", msgid }, { "content", "你好" } };
        if (!userinfo.isEmpty())
            body.insert("userinfo", userinfo);
        // The stamp is raised before use: the first frame carries 1'700'000'000'001, the next
        // ...002, so later messages sort as newer.
        ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
            { LQPushFrame::fromDictionary(
                { { "cid", 2001 }, { "uid", from }, { "time", 1'700'000'000'000 + ++stamp } },
                body) }));
    }
    // The user's own message to a peer.
    void send(const QString &to, const QString &msgid)
    {
        ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
            { LQPushFrame::fromDictionary(
                { { "cid", 2001 }, { "uid", 10001 }, { "time", 1'700'000'000'000 + ++stamp } },
                { { "touid", to }, { "msgid", msgid }, { "content", "在吗" } }) }));
    }
    static LQYaoXinPtr row(const QString &uid)
    {
        return LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat" + uid);
    }
    // Counts the user info requests whose "fid" is this peer. A count, not a flag, since a second
    // request for the same peer is what the tests look for.
    int asked(const QString &uid)
    {
        int n = 0;
        for (const QVariantMap &params : sent("sync/userinfo.html"))
            n += params.value("fid").toString() == uid;
        return n;
    }
    static void allowReplies()
    {
        // The predicate is never true, so the full 150 ms pass: time for an unwanted second
        // request or a late reply to show.
        lqtest::waitUntil([] { return false; }, 150);
    }

    int refreshes = 0;
    qint64 stamp = 0; // each frame a millisecond later
};

TEST_F(ConversationNamesTest, ANamelessPeerIsAskedForOnceAndItsRowFilled)
{
    receive(10102, "m1");
    receive(10102, "m2"); // before the answer: not asked again
    // The row already exists with an empty name, because the reply is handled during the wait that
    // follows.
    EXPECT_EQ(row("10102")->nickname, "");
    ASSERT_TRUE(lqtest::waitUntil([] { return !row("10102")->nickname.isEmpty(); }));
    EXPECT_EQ(row("10102")->nickname, "阿猫");
    EXPECT_EQ(row("10102")->face, "face/10102.jpg");
    EXPECT_EQ(refreshes, 1) << "the list reloads once the row has its name";
    const LQFriendInfosPtr record = LQYaoYouDBOperate::selectFriendInfosWithUid("10102");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->nickname, "阿猫");

    receive(10102, "m3"); // the record names the next rows
    allowReplies();
    EXPECT_EQ(row("10102")->nickname, "阿猫");
    EXPECT_EQ(row("10102")->content, "你好");
    // Three messages, one request: m2 came while the first was pending, and m3 found the stored
    // record.
    EXPECT_EQ(asked("10102"), 1);
}

TEST_F(ConversationNamesTest, WhatTheFrameCarriesNamesTheRowWithoutAsking)
{
    receive(
        10103, "m1", { { "uid", "10103" }, { "nickname", "Lucky" }, { "face", "face/10103.jpg" } });
    EXPECT_EQ(row("10103")->nickname, "Lucky");
    EXPECT_EQ(row("10103")->face, "face/10103.jpg");
    send("10104", "mine"); // the user's own message names the peer by touid only
    ASSERT_TRUE(lqtest::waitUntil([] { return !row("10104")->nickname.isEmpty(); }));
    EXPECT_EQ(row("10104")->nickname, "路人甲");
    // Checked after the wait for 10104, so a request for 10103 has had time to appear.
    EXPECT_EQ(asked("10103"), 0);
    EXPECT_EQ(asked("10104"), 1);
}

} // namespace
