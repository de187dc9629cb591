// Where a peer's messages live: a new peer's rows go to the shared table and
// change no schema, peers there never see each other's rows, and a file of
// the earlier layout keeps reading and writing its own table per peer.
#include "PushTablesFixture.h"

#include "LQSearchDBOperate.h"
#include "LQSingleChatCacheOperate.h"
#include "LQSingleChatPlace.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQYaoYouDBOperate.h"

#include <functional>

namespace
{

// Holds the helpers that fill a conversation and read it back by page and by search. Peers filled
// through fill() get the same msgids, times and bid, so a statement that forgets to name the peer
// shows up as a change in the other peer's rows.
class ChatPlacesTest : public PushTablesTest
{
protected:
    int schemaEntries()
    {
        // sqlite_master has a row for each table, index, view and trigger, so a write that creates
        // one of them raises this count.
        return rawQuery("SELECT COUNT(*) AS n FROM [sqlite_master]").first().value("n").toInt();
    }
    LQSingleChatMessagePtr message(const QString &fid, const QString &msgid, int time,
        const QString &content, const QString &isread = "0")
    {
        auto row = std::make_shared<LQSingleChatMessageModel>();
        row->msgid = msgid;
        row->cid = "2001";
        row->uid = me; // the user's own, so receipts and failures reach it
        row->time = QString::number(1'700'000'000'000 + time);
        // The peer's id ends the text, so "pie 4511" finds a single conversation while "pie" finds
        // those of both peers.
        row->content = content + " " + fid;
        row->isread = isread;
        return row;
    }
    // Four messages, two of them unread, the third a red packet.
    void fill(const QString &fid)
    {
        LQSingleChatMessageList models { message(fid, "m1", 1, "hello", "1"),
            message(fid, "m2", 2, "how", "1"), message(fid, "m3", 3, "packet"),
            message(fid, "m4", 4, "pie") };
        // The case that takes the packet names cid 2019 and bid b1, and looks for the new state at
        // index 2, this row.
        models[2]->cid = "2019";
        models[2]->bid = "b1";
        ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(fid, models));
    }
    // Skips the newest "shown" rows and returns up to "limit" older ones, oldest first. With m1 to
    // m4, page(fid, 1, 2) leaves out m4 and gives m2, m3.
    QStringList page(const QString &fid, int shown, int limit)
    {
        QStringList msgids;
        for (const auto &row :
            LQSingleChatDBOperate::selectSingleChatTableWithFid(fid, shown, limit))
            msgids << row->msgid;
        return msgids;
    }
    QStringList searchHits(const QString &keyword)
    {
        QStringList uids;
        for (const auto &hit : LQSearchDBOperate::searchSingleChatMessageWithKeyword(keyword))
            uids << hit->uid + ":" + hit->msgid;
        return uids;
    }
    void befriend(const QStringList &uids)
    {
        LQFriendInfosList friends;
        for (const QString &uid : uids)
            friends << LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(
                QVariantMap { { "uid", uid }, { "nickname", "n" + uid } });
        ASSERT_TRUE(LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(friends));
    }
};

} // namespace

TEST_F(ChatPlacesTest, ANewPeersMessagesGoToTheSharedTableWithoutAnySchemaChange)
{
    const int before = schemaEntries();
    ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
        { frame(2001, 4501, { { "msgid", "p1" }, { "content", "hi" } }) }));
    ASSERT_TRUE(LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(
        "4502", message("4502", "w1", 1, "hey")));
    EXPECT_EQ(schemaEntries(), before);
    EXPECT_FALSE(tables().contains("SingleChat4501Table"));
    EXPECT_EQ(column("4501", "msgid"), QStringList { "p1" });
    EXPECT_EQ(column("4502", "msgid"), QStringList { "w1" });
    EXPECT_EQ(stored("4501").size(), 1);
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid("4501"), 1);
}

TEST_F(ChatPlacesTest, PeersOfTheSharedTableNeverSeeEachOthersRows)
{
    const QString a = "4511", b = "4512";
    // Both conversations start with m1 to m4 and the same bid. The m5 written below gives b three
    // unread rows (m3, m4, m5) and moves its pages one message on from those of a.
    fill(a);
    fill(b);
    // The same msgid with one peer only: the other's push still files it.
    ASSERT_TRUE(
        LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(b, message(b, "m5", 5, "late")));
    befriend({ a, b });
    EXPECT_EQ(searchHits("pie 4511"), QStringList { a + ":m4" });
    EXPECT_EQ(page(a, 1, 2), (QStringList { "m2", "m3" }));
    EXPECT_EQ(page(b, 1, 2), (QStringList { "m3", "m4" }));

    // The cases run in this order on the same rows and build on each other: the push adds m5 at
    // the end, the receipt gives m4 its status before the unanswered are failed, and the deletion
    // comes last because it leaves a with no rows to change.
    const struct {
        const char *name;
        std::function<bool()> act;
        std::function<void()> check; // of a's rows
    } cases[] = {
        { "a push of a msgid the other peer holds",
            [&] {
                return LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
                    { frame(2001, a.toLongLong(), { { "msgid", "m5" }, { "content", "new" } },
                        1'700'000'000'005) });
            },
            [&] { EXPECT_EQ(column(a, "content").last(), "new"); } },
        { "a write of a msgid both hold",
            [&] {
                return LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(
                    a, message(a, "m1", 1, "again"));
            },
            [&] { EXPECT_EQ(column(a, "content").first(), "again " + a); } },
        { "an update by msgid",
            [&] {
                return LQSingleChatDBOperate::updateSingleChatTableWithFid(
                    a, "m2", { { "content", "changed" } });
            },
            [&] { EXPECT_EQ(column(a, "content").at(1), "changed"); } },
        { "a receipt",
            [&] {
                return LQSingleChatDBOperate::updateReceiptToSingleChatTableWithFid(
                    a, me, { QVariantMap { { "msgid", "m4" }, { "status", "1" } } });
            },
            [&] { EXPECT_EQ(column(a, "status").at(3), "1"); } },
        { "a red packet taken",
            [&] {
                return LQSingleChatDBOperate::updateMultiRedPacketStatusToSingleChatTableWithFid(
                    a, { QVariantMap { { "cid", "2019" }, { "bid", "b1" }, { "state", "1" } } });
            },
            [&] { EXPECT_EQ(column(a, "state").at(2), "1"); } },
        { "the unanswered failed",
            [&] { return LQSingleChatDBOperate::failUnansweredMessagesWithFid(a, me, {}); },
            [&] { EXPECT_EQ(column(a, "isFail").at(0), "1"); } },
        { "marking read",
            [&] { return LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(a); },
            [&] { EXPECT_EQ(unreadStored(a), 0); } },
        { "deleting the conversation",
            [&] { return LQSingleChatDBOperate::deleteSingleChatMessageWithFid(a); },
            [&] {
                EXPECT_TRUE(column(a, "msgid").isEmpty());
                EXPECT_TRUE(page(a, 0, 10).isEmpty());
                // b still has a match for "pie", so the hits are narrowed to those holding a's id
                // before they must be empty.
                EXPECT_TRUE(searchHits("pie").filter(a).isEmpty());
            } },
    };
    // Taken once, before the first case, so that a change to b is measured against its first state
    // and never becomes the new reference.
    const platform::SqlRows others = stored(b);
    const QStringList othersPage = page(b, 0, 10);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.act());
        c.check();
        // Both peers are asked for in one call. The count for a moves with the cases, so it is
        // compared with its stored rows; b stays at 3 throughout.
        EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountsFromSingleChatTablesWithFids({ a, b }),
            (QHash<QString, int> { { a, unreadStored(a) }, { b, 3 } }));
        EXPECT_EQ(stored(b), others);
        EXPECT_EQ(page(b, 0, 10), othersPage);
        EXPECT_EQ(searchHits("pie 4512"), QStringList { b + ":m4" });
    }
}

TEST_F(ChatPlacesTest, AFileOfTheEarlierLayoutKeepsItsTablePerPeer)
{
    const QString old = "4521", fresh = "4522";
    // Gives the peer a table of its own before it has rows; fill(old) later writes there instead
    // of to the shared table.
    ASSERT_TRUE(LQDBCreateTable::createSingleChatTableWithFid(old));
    const QString table = LQSingleChatDBOperate::tableName(old);
    // Rows as the earlier client left them, read at the next login.
    rawQuery(QString("INSERT INTO [%1] ([msgid], [cid], [time], [uid], [content]) VALUES ('o1', "
                     "'2001', '1700000000000', ?, 'old pie')")
                 .arg(table),
        { old });
    // With the count rows gone, the unread count of 1 expected below has to be worked out again
    // from o1, whose isread the insert left unset.
    rawQuery(QString("DELETE FROM [%1]").arg(LQSingleChatUnreadCounts::kTable));
    ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(old), 1);

    const int before = schemaEntries();
    fill(old);
    fill(fresh);
    EXPECT_EQ(schemaEntries(), before);
    // These are o1 and the four rows of fill(); the shared table must hold none of them.
    EXPECT_EQ(
        rawQuery(QString("SELECT COUNT(*) AS n FROM [%1]").arg(table)).first().value("n"), "5");
    EXPECT_EQ(rawQuery(QString("SELECT COUNT(*) AS n FROM [%1] WHERE [peer] = ?")
                           .arg(LQSingleChatPlace::kSharedTable),
                  { old })
                  .first()
                  .value("n"),
        "0");
    EXPECT_EQ(page(old, 0, 3), (QStringList { "m2", "m3", "m4" }));
    // Skipping four leaves o1 alone, short of the limit of three. Its time is the base to which
    // message() adds 1 to 4, so it is the oldest.
    EXPECT_EQ(page(old, 4, 3), QStringList { "o1" });
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(old), 3);
    befriend({ old, fresh });
    // The text of o1 also contains "pie", yet the conversation gives one hit, its newest match m4.
    EXPECT_EQ(searchHits("pie"), (QStringList { old + ":m4", fresh + ":m4" }));

    QStringList waitingPeers;
    // A peer comes back once for each waiting message, so duplicates are removed below, and
    // sorting keeps the order of the result out of the test. o1 carries the peer's uid, not the
    // user's.
    for (const auto &[peer, msgid] : LQSingleChatDBOperate::unansweredMessages(me)) {
        waitingPeers << peer;
        ASSERT_TRUE(LQSingleChatDBOperate::failUnansweredMessagesWithFid(peer, me, { msgid }));
    }
    waitingPeers.removeDuplicates();
    waitingPeers.sort();
    EXPECT_EQ(waitingPeers, (QStringList { old, fresh }));
    for (const QString &fid : { old, fresh })
        EXPECT_EQ(column(fid, "isFail").last(), "1") << fid.toStdString();
    ASSERT_TRUE(LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(old));
    EXPECT_EQ(unreadStored(old), 0);
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(fresh), 2);
    ASSERT_TRUE(LQSingleChatDBOperate::deleteSingleChatMessageWithFid(old));
    EXPECT_TRUE(stored(old).isEmpty());
    // Deleting the conversation removes its rows but keeps the peer's own table, and the four rows
    // of fresh stay.
    EXPECT_TRUE(tables().contains(table));
    EXPECT_EQ(stored(fresh).size(), 4);
}
