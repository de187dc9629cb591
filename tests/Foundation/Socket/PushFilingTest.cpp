/*
 * Feeds frames to LQSocketMessageDBOperate and checks the rows and refresh notifications that come
 * of them. Frames that have something to store wait in the writer until 100 ms after the first of
 * them, then go into the signed-in user's database together. The tests therefore add frames,
 * advance the clock, and read back through the DB operate classes. Notification names gather in
 * posted in the order they arrive, so both their number and their order can be compared.
 */
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQNotificationObserver.h"
#include "LQOfficialDBOperate.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "TestSupport.h"

#include <QJsonDocument>

// The batch writer on the hand clock, writing into a signed-in user's file.
class PushFilingTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        // A new uid for each test, starting at 901, keeps one test's rows out of the next one's
        // counts. It has to be set before the tables are created, because they go into that user's
        // file.
        static int nextUser = 900;
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = QString::number(++nextUser);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        for (const char *name :
            { "YaoXinRefresh", "OfficialMessageRefresh", "NotificationMessageRefresh" })
            observer.observe(name, [this](const LQNotification &n) { posted << n.name; });
    }

    static LQSocketMessagePtr frame(
        qint32 cid, qint64 sender, const QVariantMap &body, qint32 extend1 = 0)
    {
        // Each frame is a millisecond later than the one before, across tests too, so no two share
        // a time.
        static qint64 time = 1'700'000'000'000;
        const QString json
            = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
        return std::make_shared<LQSocketMessageModel>(
            "L", "Q", 2, 1, cid, 0, json.toUtf8().size(), sender, ++time, extend1, 382, json);
    }
    static LQSocketMessagePtr text(qint64 sender, const QString &msgid)
    {
        return frame(2001, sender, { { "msgid", msgid }, { "content", "hi" } });
    }
    static int chatRows(const QString &fid)
    {
        return LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(fid);
    }

    LQSocketMessageDBOperate writer;
    QStringList posted;
    // Declared last and so destroyed first, ahead of posted, which its callback appends to.
    LQNotificationObserver observer;
};

TEST_F(PushFilingTest, ABurstIsFiledTogetherAQuietTimeAfterItsFirstFrame)
{
    // The first frame starts the 100 ms. The second comes at 50, nothing is stored at 99, and both
    // rows are there at 100.
    writer.addSocketMessageWithModel(text(101, "a"));
    advance(50);
    writer.addSocketMessageWithModel(text(101, "b"));
    advance(49);
    EXPECT_EQ(chatRows("101"), 0);
    EXPECT_TRUE(posted.isEmpty());
    advance(1);
    EXPECT_EQ(chatRows("101"), 2) << "later frames do not push the commit back";
    EXPECT_EQ(posted, QStringList { "YaoXinRefresh" });
    EXPECT_EQ(writer.msgCount(), 0);

    // With the batch written, the next frame starts a wait of its own: again nothing at 99 ms and
    // the row at 100.
    writer.addSocketMessageWithModel(text(101, "c"));
    advance(99);
    EXPECT_EQ(chatRows("101"), 2);
    advance(1);
    EXPECT_EQ(chatRows("101"), 3);
    advance(1000);
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(PushFilingTest, ABurstOfAnySizeIsOneWrite)
{
    for (int i = 0; i < 500; ++i)
        writer.addSocketMessageWithModel(text(102, QString("m%1").arg(i)));
    // Still nothing after 500 frames, so the number waiting does not bring the write forward.
    EXPECT_EQ(chatRows("102"), 0);
    advance(100);
    EXPECT_EQ(chatRows("102"), 500);
    EXPECT_EQ(posted, QStringList { "YaoXinRefresh" });
    advance(1000);
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(PushFilingTest, FramesWithoutABucketNeitherWriteNorDelay)
{
    writer.addSocketMessageWithModel(frame(1000, 0, { { "code", 1 } }));
    writer.addSocketMessageWithModel(frame(0, 0, {}));
    advance(1000);
    EXPECT_TRUE(posted.isEmpty());

    writer.addSocketMessageWithModel(text(103, "a"));
    advance(80);
    // These arrive at 80 ms with nothing to store. The text is still filed at 100 ms, so they
    // neither restart the wait nor extend it.
    writer.addSocketMessageWithModel(frame(1000, 0, { { "code", 1 } }));
    writer.addSocketMessageWithModel(frame(1003, 0, { { "msgid", "x" } }));
    advance(20);
    EXPECT_EQ(chatRows("103"), 1);
    // A null frame is ignored and not counted as waiting.
    writer.addSocketMessageWithModel(nullptr);
    EXPECT_EQ(writer.msgCount(), 0);
}

TEST_F(PushFilingTest, GiftAwardsLandInTheChatOnlyWithExtend1)
{
    // Both peers are set up alike, so the different outcomes below come from extend1, the last
    // argument of frame().
    ASSERT_TRUE(LQYaoYouDBOperate::updateFriendSetWithUid("104", "1"));
    ASSERT_TRUE(LQYaoYouDBOperate::updateFriendSetWithUid("105", "1"));
    writer.addSocketMessageWithModel(
        frame(2032, 104, { { "msgid", "g1" }, { "content", "送你礼物" } }, 1));
    advance(100);
    EXPECT_EQ(chatRows("104"), 1);
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("GiftAward")->content, "送你礼物");
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat104")->content, "送你礼物");

    writer.addSocketMessageWithModel(
        frame(2032, 105, { { "msgid", "g2" }, { "content", "又一个" } }, 0));
    advance(100);
    // Without extend1 the award still updates the GiftAward row, but leaves no message in the chat
    // with its sender.
    EXPECT_EQ(chatRows("105"), 0);
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("GiftAward")->content, "又一个");
}

TEST_F(PushFilingTest, RefreshNotificationsFollowWhatWasFiled)
{
    // The msgid joins cid and number, as in "o2031-1". The cases share one database, which is why
    // the third goes on with number 3 rather than repeat a stored msgid.
    const auto official = [](qint32 cid, int n) {
        return frame(cid, 0,
            { { "msgid", QString("o%1-%2").arg(cid).arg(n) },
                { "pushInfo", QVariantMap { { "title", QString::number(n) } } } });
    };
    // The order of the notifications is fixed and does not follow the arrival of the frames: in
    // the third case 2034 comes first, yet the official refresh is posted before the notification
    // one. YaoXinRefresh closes each list, once per batch.
    const struct {
        const char *name;
        QList<LQSocketMessagePtr> frames;
        QStringList posted;
    } cases[] = {
        { "a lone recommended anchor",
            { frame(2035, 0, { { "pushInfo", QVariantMap { { "title", "t" } } } }) },
            { "NotificationMessageRefresh", "YaoXinRefresh" } },
        { "official messages", { official(2031, 1), official(2031, 2) },
            { "OfficialMessageRefresh", "YaoXinRefresh" } },
        { "a notification and an official message", { official(2034, 1), official(2031, 3) },
            { "OfficialMessageRefresh", "NotificationMessageRefresh", "YaoXinRefresh" } },
        { "a friend request", { frame(2010, 106, { { "content", "加我" } }) },
            { "YaoXinRefresh" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        for (const auto &f : c.frames)
            writer.addSocketMessageWithModel(f);
        advance(100);
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(PushFilingTest, EveryOfficialMessageIsStoredButOnlyTheLastMakesTheRow)
{
    for (int i = 1; i <= 5; ++i)
        writer.addSocketMessageWithModel(frame(2031, 0,
            { { "msgid", QString("o%1").arg(i) },
                { "pushInfo", QVariantMap { { "title", QString("第%1条").arg(i) } } } }));
    advance(100);
    // Five messages come back as ten entries in this list.
    EXPECT_EQ(LQOfficialDBOperate::selectOfficialMessageTableWithMsgType("0").size(), 10);
    const auto row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("OfficialMessage");
    EXPECT_EQ(row->content, "第5条");
    // The row counts the batch as one unread, not five, and takes its text from the last message.
    EXPECT_EQ(row->unread, "1");
}

TEST_F(PushFilingTest, TheUsersOwnMessageIsFiledIntoThePeersTable)
{
    // With the user as sender, the chat has to be found by touid: the row goes under 107, keeps
    // the user's uid, and is stored as read.
    const qint64 me = LQCacheDataShare::shareStore()->userVerifyInfo()->uid.toLongLong();
    writer.addSocketMessageWithModel(
        frame(2001, me, { { "msgid", "mine" }, { "touid", "107" }, { "content", "你好" } }, 2001));
    advance(100);
    const auto rows = LQSingleChatDBOperate::selectSingleChatTableWithFid("107");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->isread, "1");
    EXPECT_EQ(rows[0]->uid, QString::number(me));
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat107")->content, "你好");
}
