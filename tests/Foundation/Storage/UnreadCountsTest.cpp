// The kept unread counts: every write of a chat table keeps its count equal
// to the unread rows it holds, marking read touches only the unread rows, and
// a file of the earlier layout (no counts) counts its conversations once.
#include "PushTablesFixture.h"

#include "LQDBManager.h"
#include "LQSingleChatCacheOperate.h"
#include "LQSingleChatUnreadCounts.h"

#include <QCoreApplication>

#include <functional>

namespace
{

const QString kPeer = QStringLiteral("4101");

class UnreadCountsTest : public PushTablesTest
{
protected:
    // What the file holds, counted the slow way.
    int counted(const QString &fid = kPeer) { return unreadStored(fid); }
    static int kept(const QString &fid = kPeer)
    {
        return LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(fid);
    }
    LQSingleChatMessagePtr message(const QString &msgid, const QString &isread)
    {
        auto row = std::make_shared<LQSingleChatMessageModel>();
        row->msgid = msgid;
        row->cid = QStringLiteral("2001");
        row->uid = kPeer;
        row->time = QStringLiteral("1700000000500");
        row->isread = isread;
        return row;
    }
    bool filePeerMessages(const QStringList &msgids)
    {
        QList<LQPushFrame> frames;
        for (const QString &msgid : msgids)
            frames << frame(2001, kPeer.toLongLong(), { { "msgid", msgid }, { "content", "hi" } },
                1'700'000'000'100 + frames.size());
        return LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames);
    }
};

} // namespace

TEST_F(UnreadCountsTest, EveryWriteOfAChatTableKeepsItsCount)
{
    const struct {
        const char *step;
        std::function<bool()> write;
        int unread;
    } steps[] = {
        { "three from the peer and one of the user's",
            [&] {
                return filePeerMessages({ "in1", "in2", "in3" })
                    && LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
                        { own(2001, kPeer, "out1", "hello", 1'700'000'000'200) });
            },
            3 },
        { "the same delivered again",
            [&] {
                return filePeerMessages({ "in1", "in2" });
            },
            3 },
        { "an unread row written read",
            [&] {
                return LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(
                    kPeer, message("in1", "1"));
            },
            2 },
        { "a new row written unread",
            [&] {
                return LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(
                    kPeer, { message("w1", "0"), message("w2", "1") });
            },
            3 },
        { "a read row marked unread",
            [&] {
                return LQSingleChatDBOperate::updateSingleChatTableWithFid(
                    kPeer, "out1", { { "isread", "0" } });
            },
            4 },
        { "an unread row's status set read",
            [&] {
                return LQSingleChatDBOperate::updateStatusToSingleChatTableWithFid(
                    kPeer, message("w1", "1"));
            },
            3 },
        { "a receipt",
            [&] {
                return LQSingleChatDBOperate::updateReceiptToSingleChatTableWithFid(
                    kPeer, me, { QVariantMap { { "msgid", "out1" }, { "status", "1" } } });
            },
            3 },
        { "an unread row deleted",
            [&] {
                return LQSingleChatDBOperate::deleteSingleChatMessageWithFid(
                    kPeer, { { "msgid", "in2" } });
            },
            2 },
        { "marked read",
            [&] { return LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(kPeer); },
            0 },
        { "two more",
            [&] {
                return filePeerMessages({ "in4", "in5" });
            },
            2 },
        { "everything deleted",
            [&] { return LQSingleChatDBOperate::deleteSingleChatMessageWithFid(kPeer); }, 0 },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(s.write());
        EXPECT_EQ(counted(), s.unread);
        EXPECT_EQ(kept(), s.unread);
    }
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountsFromSingleChatTablesWithFids(
                  { kPeer, "4999", "not-a-uid" }),
        (QHash<QString, int> { { kPeer, 0 }, { "4999", 0 }, { "not-a-uid", 0 } }));
}

TEST_F(UnreadCountsTest, MarkingReadTouchesOnlyTheUnreadRowsAndNeedNotBeWaitedFor)
{
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(
        kPeer, { message("r1", "1"), message("r2", "1"), message("r3", "1"), message("r4", "1") }));
    ASSERT_TRUE(filePeerMessages({ "u1", "u2" }));
    // Every row the mark changes leaves its rowid behind.
    rawQuery("CREATE TABLE [touched] ([id])");
    rawQuery(QStringLiteral("CREATE TRIGGER [mark] AFTER UPDATE OF [isread] ON [%1] BEGIN "
                            "INSERT INTO [touched] VALUES (new.rowid); END")
                 .arg(LQSingleChatPlace::of(kPeer)->table()));

    bool done = false;
    LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(
        kPeer, [&done] { done = true; });
    EXPECT_FALSE(done); // it comes back later, on the main thread
    ASSERT_TRUE(lqtest::waitUntil([&done] { return done; }));
    EXPECT_EQ(counted(), 0);
    EXPECT_EQ(kept(), 0);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) AS n FROM [touched]").first().value("n"), "2");

    // Nothing unread: nothing touched.
    ASSERT_TRUE(LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(kPeer));
    EXPECT_EQ(rawQuery("SELECT COUNT(*) AS n FROM [touched]").first().value("n"), "2");
}

TEST_F(UnreadCountsTest, TheMarkReadsTheUnreadRowsAloneHoweverTheyLieInTimeInAnEarlierFileToo)
{
    // Read rows stamped after an unread one: its sender's clock runs behind.
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { frame(2001, kPeer.toLongLong(), { { "msgid", "late" } }, 1'600'000'000'000) }));
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(
        kPeer, { message("r1", "1"), message("r2", "1") }));
    // The shared table as an earlier run left it, without the index of unread rows.
    const QString index = LQSingleChatPlace::kSharedTable + "_peer_unread";
    const auto indexes = [this, &index] {
        return rawQuery(
            "SELECT [name] FROM [sqlite_master] WHERE [type] = 'index' AND [name] = ?", { index })
            .size();
    };
    ASSERT_EQ(indexes(), 1);
    rawQuery(QStringLiteral("DROP INDEX [%1]").arg(index));
    ASSERT_EQ(indexes(), 0);

    ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    EXPECT_EQ(indexes(), 1);
    // The mark and the recount search it: a walk by time passed every row
    // stamped after the unread ones, the whole conversation at worst.
    const auto place = LQSingleChatPlace::of(kPeer);
    ASSERT_TRUE(place && place->isShared());
    for (const LQSqlStatement &statement : { LQSingleChatUnreadCounts::markRead(*place).first(),
             LQSingleChatUnreadCounts::recount(*place) }) {
        QStringList steps;
        for (const auto &step : rawQuery("EXPLAIN QUERY PLAN " + statement.text, statement.values))
            steps << step.value("detail").toString();
        const QString plan = steps.join(" | ");
        EXPECT_TRUE(plan.contains(QString("INDEX %1 (peer=?)").arg(index))) << plan.toStdString();
        EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
    }

    EXPECT_EQ(kept(), 1);
    ASSERT_TRUE(LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(kPeer));
    EXPECT_EQ(counted(), 0);
    EXPECT_EQ(kept(), 0);
}

TEST_F(UnreadCountsTest, AFileOfTheEarlierLayoutCountsItsConversationsOnceAndReadsTheSame)
{
    ASSERT_TRUE(filePeerMessages({ "a1", "a2", "a3" }));
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { frame(2001, 4102, { { "msgid", "b1" } }, 1'700'000'000'900) }));
    const auto pageBefore = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeer, 0, 2);
    // The file as the earlier layout left it: chat tables and no counts.
    rawQuery(QStringLiteral("DROP TABLE [%1]").arg(LQSingleChatUnreadCounts::kTable));

    ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    EXPECT_EQ(kept(), 3);
    EXPECT_EQ(kept("4102"), 1);
    const auto pageAfter = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeer, 0, 2);
    ASSERT_EQ(pageAfter.size(), pageBefore.size());
    for (qsizetype i = 0; i < pageAfter.size(); ++i)
        EXPECT_EQ(pageAfter[i]->getDictionary(), pageBefore[i]->getDictionary());
    ASSERT_TRUE(filePeerMessages({ "a4" }));
    EXPECT_EQ(kept(), 4);
}
