// The personal-space records by cache level and the edits that keep the
// details, the login history, "ZoneInfosTable" and memory in step, against the
// stand-in's user 10001 (friend 10101 "小鹿" in group 1).
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQHistoryLoginStore.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"
#include "LQStorageTables.h"
#include "LQYaoYouCacheOperate.h"
#include "LQZoneCacheOperate.h"
#include "LQZoneDBOperate.h"
#include "StandinSessionFixture.h"

namespace
{

using ZoneCache = LQZoneCacheOperate;
using ZonePtr = std::shared_ptr<LQZoneInfosModel>;

// Gathers what the callbacks deliver. Successes and failures are counted, not flagged, so that a
// second answer to the same call is noticed. zone stays null after a failure, so tests check it or
// the success count before they rely on it.
struct ZoneCacheAnswer {
    int successes = 0;
    int failures = 0;
    QString msg;
    int code = 0;
    QString text;
    ZonePtr zone;
};

class ZoneCacheTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // tables. The records are then emptied, since a row left from an earlier test could answer
        // in place of the server.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQDBHelper::deleteAllDataFromTableWithName(LQStorageTables::kZoneInfos);
        LQCacheDataShare::shareStore()->userDetailInfo()->setValueWithDict(
            service.users().byUid("10001")->profile);
        LQHistoryLoginStore::addHistoryLoginInfosWithModel(
            LQCacheDataShare::shareStore()->userDetailInfo());
        // Forgets the requests made so far, because tests count what they send themselves.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        // Observers are registered under this fixture and their lambdas refer to locals of the
        // test body, so they are taken off before the rest of the session is torn down.
        LQNotificationCenter::removeNotificationWithObserver(this);
        StandinSessionTest::TearDown();
    }

    // The returned callback keeps a reference to the answer, as do the two helpers below. The
    // answer must therefore outlive the call and its late replies, which is why tests declare it
    // before the call and then wait.
    static ZoneCache::Failure failure(ZoneCacheAnswer &a)
    {
        return [&a](const QString &msg) { ++a.failures, a.msg = msg; };
    }
    static ZoneCache::ZoneSuccess zoneSuccess(ZoneCacheAnswer &a)
    {
        return [&a](const ZonePtr &zone) { ++a.successes, a.zone = zone; };
    }
    static ZoneCache::TextSuccess textSuccess(ZoneCacheAnswer &a)
    {
        return [&a](const QString &text) { ++a.successes, a.text = text; };
    }
    // Waits for the answer, then lets late replies arrive: exactly one answer.
    void settle(const ZoneCacheAnswer &a)
    {
        // A fatal assertion leaves only this helper and not the calling test, so callers assert
        // the success count or the zone again before they use the result.
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.successes + a.failures > 0; }));
        // The condition is never true, so this wait runs its full length and gives a second answer
        // the time to arrive.
        lqtest::waitUntil([] { return false; }, 100);
        EXPECT_EQ(a.successes + a.failures, 1) << "answered exactly once";
    }
    // The extra fields are applied after uid and nickname.
    static ZonePtr record(const QString &uid, const QString &nickname, const QVariantMap &more = {})
    {
        auto zone = std::make_shared<LQZoneInfosModel>();
        zone->uid = uid;
        zone->nickname = nickname;
        zone->setValueWithDict(more);
        return zone;
    }
    // Gives null when memory has no entry for the uid, and also when the entry is not a zone
    // record.
    static ZonePtr inMemory(const QString &uid)
    {
        return std::dynamic_pointer_cast<LQZoneInfosModel>(
            LQCacheDataShare::shareStore()->zoneInfosDict().value(uid));
    }
    // Reads the row by uid from the table and not from memory, so a value that was changed in
    // memory alone does not pass. Taking the field by name lets a test loop over several fields.
    static QString inTable(const QString &uid, const QString &field)
    {
        return LQZoneDBOperate::selectZoneInfosTableWithUid(uid)->valueForKey(field).toString();
    }
    void fillFriendTables()
    {
        bool done = false;
        LQYaoYouCacheOperate::updateYaoYouDataToDataBase([&done] { done = true; }, {});
        // The base class must be named here: the settle() of this fixture takes a ZoneCacheAnswer
        // and hides the one that takes a flag.
        ASSERT_TRUE(StandinSessionTest::settle(done));
        service.api().clearReceived();
    }
};

TEST_F(ZoneCacheTest, RecordGettersByCacheLevel)
{
    struct Case {
        quint32 level;
        bool other;
        QString nickname; // empty: no answer at all
        bool asksServer;
    };
    // Memory says 内存 and the table 表, while the server knows 小明 for 10001 and 小红 for 10002, so the
    // nickname tells the source. Levels 0 and 1 are answered from memory, 2 from the table, 3 from
    // the server, and 4 gives no answer. The own record and another user's follow the same rules.
    const QList<Case> cases {
        { 0, false, "内存", false },
        { 1, false, "内存", false },
        { 2, false, "表", false },
        { 3, false, "小明", true },
        { 4, false, "", false },
        { 1, true, "内存", false },
        { 2, true, "表", false },
        { 3, true, "小红", true },
        { 4, true, "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QString("level %1 %2").arg(c.level).arg(c.other ? "other" : "own").toStdString());
        const QString uid = c.other ? "10002" : "10001";
        // Memory and table are refilled for every row, since the row before may have changed them:
        // level 2 leaves 表 in memory, and level 3 leaves the server's name in both.
        LQCacheDataShare::shareStore()->zoneInfosDict().insert(uid, record(uid, "内存"));
        ASSERT_TRUE(LQZoneDBOperate::writeDataToZoneInfosTableWithModel(record(uid, "表")));
        service.api().clearReceived();
        ZoneCacheAnswer a;
        if (c.other)
            ZoneCache::getOtherZoneInfosWithType(c.level, uid, zoneSuccess(a), failure(a));
        else
            ZoneCache::getMyZoneInfosWithType(c.level, zoneSuccess(a), failure(a));
        if (c.nickname.isEmpty()) {
            // settle() insists on an answer, so the silent level gets a fixed wait and then a
            // check that neither callback ran.
            lqtest::waitUntil([] { return false; }, 50);
            EXPECT_EQ(a.successes + a.failures, 0);
        } else {
            settle(a);
            ASSERT_TRUE(a.zone);
            EXPECT_EQ(a.zone->nickname, c.nickname);
            EXPECT_EQ(inMemory(uid)->nickname, c.nickname) << "memory holds what was answered";
            // Only a server answer is written to the table. A memory answer leaves 表 there,
            // although the two then differ.
            EXPECT_EQ(inTable(uid, "nickname"), c.asksServer ? c.nickname : QString("表"));
        }
        // Counts requests to any address, so a cached level that asks the server for something
        // else fails as well.
        EXPECT_EQ(service.api().received().size(), c.asksServer ? 1 : 0);
    }
}

TEST_F(ZoneCacheTest, AFoundTableRowIsNotWrittenBackAndAServerFailureCachesNothing)
{
    // Only the table knows 10002 here, so level 1 finds nothing in memory and goes on to the
    // table.
    ASSERT_TRUE(LQZoneDBOperate::writeDataToZoneInfosTableWithModel(record("10002", "表")));
    ZoneCacheAnswer fromTable;
    ZoneCache::getOtherZoneInfosWithType(1, "10002", zoneSuccess(fromTable), failure(fromTable));
    // There is no settle() before this check on purpose: it passes only if the callback ran before
    // the getter returned.
    EXPECT_EQ(fromTable.successes, 1) << "answered inside the call";
    EXPECT_EQ(inMemory("10002")->nickname, "表");

    // Nothing has stored 99999, so level 1 passes memory and table and ends at the server, whose
    // failure must leave no entry in memory.
    ZoneCacheAnswer unknown;
    ZoneCache::getOtherZoneInfosWithType(1, "99999", zoneSuccess(unknown), failure(unknown));
    settle(unknown);
    EXPECT_EQ(unknown.failures, 1);
    EXPECT_FALSE(unknown.msg.isEmpty());
    EXPECT_FALSE(inMemory("99999"));
}

TEST_F(ZoneCacheTest, OwnProfileEditsReachDetailsHistoryTableAndMemory)
{
    const QByteArray jpeg("\xff\xd8 head");
    ZoneCacheAnswer sex;
    ZoneCache::updateUserSexWithSex(0, textSuccess(sex), failure(sex));
    settle(sex);
    EXPECT_EQ(sex.text, "0");

    ZoneCacheAnswer area;
    ZoneCache::updateUserInfoWithType(
        0, "湖北 武汉", [&area](const std::shared_ptr<LQUserInfosModel> &) { ++area.successes; },
        failure(area));
    settle(area);

    ZoneCacheAnswer head;
    ZoneCache::updateUserHeadWithImage(jpeg, textSuccess(head), failure(head));
    settle(head);
    // The path of the uploaded picture is given by the reply, so only its beginning is fixed; the
    // full text received then serves as the expected value for every store.
    ASSERT_TRUE(head.text.startsWith("face/"));

    const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
    const auto history = LQHistoryLoginStore::getHistoryLoginInfosWithUid("10001");
    ASSERT_TRUE(history);
    const auto own = inMemory("10001");
    ASSERT_TRUE(own);
    struct Agree {
        const char *field;
        QString value;
    };
    // Each edited field must read the same in the details, the login history, the own record in
    // memory and the table row. An edit that misses one of the four fails under the field named in
    // the trace.
    for (const Agree &c :
        { Agree { "sex", "0" }, Agree { "addr", "湖北 武汉" }, Agree { "face", head.text } }) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(details->valueForKey(c.field).toString(), c.value);
        EXPECT_EQ(history->valueForKey(c.field).toString(), c.value);
        EXPECT_EQ(own->valueForKey(c.field).toString(), c.value);
        EXPECT_EQ(inTable("10001", c.field), c.value);
    }
    EXPECT_EQ(own->imgs.value(0).toString(), head.text) << "a new head is also the first photo";
}

TEST_F(ZoneCacheTest, PhotosAsHeadAndDeletedEverywhere)
{
    // The photo to delete stands first and last, so a removal that stops at its first match would
    // leave two entries where one is expected. The one between them is used as the head.
    LQCacheDataShare::shareStore()->zoneInfosDict().insert("10001",
        record("10001", "小明",
            { { "imgs", QVariantList { "zone/x.jpg", "zone/10001-b.jpg", "zone/x.jpg" } } }));
    ZoneCacheAnswer head;
    ZoneCache::settingUserHeadWithUrl("zone/10001-b.jpg", textSuccess(head), failure(head));
    settle(head);
    EXPECT_EQ(inMemory("10001")->face, "zone/10001-b.jpg");
    EXPECT_EQ(inMemory("10001")->imgs.size(), 3) << "a photo as head changes the face only";

    ZoneCacheAnswer gone;
    ZoneCache::deleteUserPhotosWithUrl("zone/x.jpg", textSuccess(gone), failure(gone));
    settle(gone);
    EXPECT_EQ(gone.text, "zone/x.jpg");
    EXPECT_EQ(inMemory("10001")->imgs, QVariantList { "zone/10001-b.jpg" })
        << "both copies removed";
}

TEST_F(ZoneCacheTest, FollowCountsMoveByOneAndNeverBelowZero)
{
    struct Case {
        bool follow;
        QString ownerFollow; // cached; empty: not cached
        QString ownLike;
        QString wantFollow;
        QString wantLike;
    };
    // Following takes the owner's count from 4 to 5 and the own like from 1 to 2. Unfollowing at 0
    // stays at 0, and the texts "x" and "" count as 0. In the last row the server's record already
    // says 2 with the new fan, so adding one again would wrongly give 3, while the own like still
    // goes from 7 to 8.
    const QList<Case> cases {
        { true, "4", "1", "5", "2" },
        { false, "0", "0", "0", "0" },
        { false, "x", "", "0", "0" },
        // The owner's record comes from the server, which already counts the new fan.
        { true, "", "7", "2", "8" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.follow ? "follow " : "unfollow ") + c.ownerFollow.toStdString());
        // This is a reference to the store's own dictionary, so clearing it and inserting into it
        // changes what the calls under test see.
        auto &memory = LQCacheDataShare::shareStore()->zoneInfosDict();
        memory.clear();
        // The table has to be emptied along with memory: the first row writes 10003 with a follow
        // of 5, and the last row would find that row and never ask the server.
        LQDBHelper::deleteAllDataFromTableWithName(LQStorageTables::kZoneInfos);
        if (!c.ownerFollow.isEmpty())
            memory.insert("10003", record("10003", "阿杰", { { "follow", c.ownerFollow } }));
        memory.insert("10001", record("10001", "小明", { { "like", c.ownLike } }));
        ZoneCacheAnswer a;
        if (c.follow)
            ZoneCache::likeRoomWithRoomId("10003", zoneSuccess(a), failure(a));
        else
            ZoneCache::unlikeRoomWithRoomId("10003", zoneSuccess(a), failure(a));
        settle(a);
        ASSERT_EQ(a.successes, 1) << a.msg.toStdString();
        EXPECT_EQ(a.zone->follow, c.wantFollow);
        EXPECT_EQ(a.zone->isLike, c.follow ? "1" : "0");
        EXPECT_EQ(inTable("10003", "follow"), c.wantFollow);
        EXPECT_EQ(inMemory("10001")->like, c.wantLike);
    }
    // An empty room id is refused inside the call, so the message is checked without waiting.
    ZoneCacheAnswer empty;
    ZoneCache::likeRoomWithRoomId("", zoneSuccess(empty), failure(empty));
    EXPECT_EQ(empty.msg, "参数错误");
}

TEST_F(ZoneCacheTest, BlacklistingWritesANoticeRowMovesTheFriendAndMarksTheRecord)
{
    // Without the friend tables 10101 would be a stranger: the notice could not say 小鹿, and there
    // would be no friend to move out and back.
    fillFriendTables();
    QList<LQNotification> posted;
    // Both names feed one list, so it also records that the block was announced before the
    // unblock.
    for (const QString &name : { ZoneCache::kBlockNotification, ZoneCache::kUnblockNotification }) {
        LQNotificationCenter::addNotificationWithObserver(
            this, name, [&posted](const LQNotification &n) { posted << n; });
    }
    ZoneCacheAnswer black;
    ZoneCache::doFriendBlackWithFid("10101", zoneSuccess(black), failure(black));
    settle(black);
    ASSERT_EQ(black.successes, 1) << black.msg.toStdString();
    EXPECT_EQ(black.zone->black, "1");
    EXPECT_EQ(black.zone->isfriend, "0");
    // The friend tables are asked as well as the returned record, since the two are separate
    // stores and must agree after each step.
    EXPECT_FALSE(LQYaoYouDBOperate::selectIsFriendWithUid("10101"));

    ZoneCacheAnswer back;
    ZoneCache::doFriendBlackCancelWithFid("10101", zoneSuccess(back), failure(back));
    settle(back);
    ASSERT_EQ(back.successes, 1) << back.msg.toStdString();
    EXPECT_EQ(back.zone->black, "0");
    EXPECT_EQ(back.zone->isfriend, "1");
    EXPECT_TRUE(LQYaoYouDBOperate::selectIsFriendWithUid("10101"));

    const LQSingleChatMessageList rows
        = LQSingleChatDBOperate::selectSingleChatTableWithFid("10101");
    // One row per action, and the count is asserted because the rows are read by index below.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->cid, "-1999999");
    EXPECT_EQ(rows[0]->content, "小鹿已被拉黑，聊天请先取消拉黑");
    // The second notice has a cid one higher than the first, -1999998 after -1999999, so the two
    // local rows do not share a number.
    EXPECT_EQ(rows[1]->cid, "-1999998");
    EXPECT_EQ(rows[1]->content, "已取消拉黑小鹿，可以正常聊天啦！");
    EXPECT_EQ(rows[0]->isread, "1");
    EXPECT_EQ(rows[0]->msgid.size(), 32);
    EXPECT_NE(rows[0]->msgid, rows[1]->msgid);
    ASSERT_EQ(posted.size(), 2);
    // The names are compared as plain text although the observers were added through the
    // constants, so a changed value of a constant is noticed here, its spelling included.
    EXPECT_EQ(posted[0].name, "blockFriendNotification");
    // The notification carries the message model itself; the equal msgid ties it to the stored
    // row.
    EXPECT_EQ(
        posted[0].objectAs<std::shared_ptr<LQSingleChatMessageModel>>()->msgid, rows[0]->msgid);
    EXPECT_EQ(posted[1].name, "cancleBlockNotification");
}

TEST_F(ZoneCacheTest, NoticesNameAStrangerByUidAndSkipAUidThatIsNoNumber)
{
    fillFriendTables();
    int posted = 0;
    LQNotificationCenter::addNotificationWithObserver(
        this, ZoneCache::kBlockNotification, [&posted](const LQNotification &) { ++posted; });
    ZoneCacheAnswer stranger;
    // 10003 is not among the friends loaded above, so there is no nickname to use and the uid
    // takes its place in the text.
    ZoneCache::doFriendBlackWithFid("10003", zoneSuccess(stranger), failure(stranger));
    settle(stranger);
    const LQSingleChatMessageList rows
        = LQSingleChatDBOperate::selectSingleChatTableWithFid("10003");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->content, "10003已被拉黑，聊天请先取消拉黑");

    ZoneCacheAnswer odd;
    // The call must still answer once, but it may not post a notice, so the count stays at the 1
    // from the stranger. Whether the answer is a success or a failure is left open.
    ZoneCache::doFriendBlackWithFid("1x; DROP", zoneSuccess(odd), failure(odd));
    settle(odd);
    EXPECT_EQ(posted, 1) << "no notice for a uid that names no chat table";
}

TEST_F(ZoneCacheTest, APaidRenameIsReportedDoneEvenWhenTheRefreshFails)
{
    struct Case {
        const char *name;
        bool failRefresh;
        QString nickname;
    };
    // Both rows expect success with the new name and that name in the table. They differ in the
    // details refresh, which works in the first and fails in the second.
    for (const Case &c :
        { Case { "refreshed", false, "明明" }, Case { "refresh fails once", true, "亮亮" } }) {
        SCOPED_TRACE(c.name);
        // Has to be set before the rename, because the read it spoils is the refresh that follows.
        if (c.failRefresh)
            service.failNextProfileRead();
        ZoneCacheAnswer a;
        // The failure callback of a rename also receives a code, so the shared failure() helper
        // does not fit here.
        ZoneCache::updateUserNicknameWithNickname(c.nickname, textSuccess(a),
            [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; });
        settle(a);
        EXPECT_EQ(a.successes, 1) << a.msg.toStdString();
        EXPECT_EQ(a.text, c.nickname);
        EXPECT_EQ(inTable("10001", "nickname"), c.nickname) << "the own record is read again";
        // After a failed refresh nothing is claimed about the name in the details; only the own
        // record in the table must have it.
        if (!c.failRefresh) {
            EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->nickname, c.nickname);
        }
    }
    EXPECT_EQ(service.users().byUid("10001")->profile.value("diamond").toString(), "480");

    // Comes last because it changes the session to another user, while everything above reads the
    // data of 10001. This user's rename is refused, and the code must reach the caller unchanged.
    signIn("10004", "standin-token-10004");
    ZoneCacheAnswer poor;
    ZoneCache::updateUserNicknameWithNickname(
        "阿四", textSuccess(poor), [&poor](const QString &msg, int code) {
            ++poor.failures, poor.msg = msg, poor.code = code;
        });
    settle(poor);
    EXPECT_EQ(poor.code, -100);
}

TEST_F(ZoneCacheTest, AGiftSaleAnswersOnceAfterBothRefreshes)
{
    ZoneCacheAnswer sold;
    // Sells one of gift 15 for 2. The details and the own zone record are refreshed separately, so
    // both must show 502 by the time of the single answer.
    ZoneCache::doSellGiftWithExpire(
        false, QVariantMap { { "15", 1 } },
        [&sold](
            double num, const auto &, int) { ++sold.successes, sold.text = QString::number(num); },
        failure(sold));
    settle(sold);
    EXPECT_EQ(sold.text, "2");
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->diamond, "502");
    EXPECT_EQ(inMemory("10001")->diamond, "502");

    // The sale is paid for: both refreshes failing still answers one success.
    service.failNextProfileRead();
    // The details refresh fails by the line above and the own record by this handler, so neither
    // can succeed after the sale. The handler stays in place for the rest of the test.
    service.api().addHandler(
        "zone/own_v2.html", [](const StandinHttpRequest &) { return StandinApi::failure(-4001); });
    ZoneCacheAnswer unrefreshed;
    ZoneCache::doSellGiftWithExpire(
        true, {}, [&unrefreshed](auto &&...) { ++unrefreshed.successes; }, failure(unrefreshed));
    settle(unrefreshed);
    EXPECT_EQ(unrefreshed.successes, 1);
    EXPECT_EQ(unrefreshed.failures, 0);

    // A count over the holding is refused, and nothing is paid.
    ZoneCacheAnswer over;
    // A refusal must arrive as a failure, unlike the sale above, where only the refreshes failed
    // after the payment.
    ZoneCache::doSellGiftWithExpire(
        false, QVariantMap { { "1", 99 } }, [&over](auto &&...) { ++over.successes; },
        failure(over));
    settle(over);
    EXPECT_EQ(over.successes, 0);
    EXPECT_EQ(over.failures, 1);
}

} // namespace
