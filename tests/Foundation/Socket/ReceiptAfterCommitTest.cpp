// Receipts and the batch writer together: the service hears of a message only
// once its row is committed.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQDBTableCatalog.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQStorageTables.h"
#include "ScopedDataDir.h"
#include "SocketTestSupport.h"

namespace
{

class ReceiptAfterCommitTest : public SocketCentreTest
{
protected:
    void SetUp() override
    {
        SocketCentreTest::SetUp();
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = who.uid;
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQSocketMessageCenter::setPushFiling(
            [this](const LQSocketMessagePtr &model, bool received) {
                writer.addSocketMessageWithModel(model, received);
            });
        LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
        net.last()->accept();
        net.last()->deliver(frameBytes(1000, { { "code", 1 } }, 0));
        sent(); // the verify and the first heartbeat
    }
    void TearDown() override
    {
        LQCacheDataShare::resetShareStore();
        SocketCentreTest::TearDown();
    }
    static QStringList receipts(const QList<LQSocketMessagePtr> &frames)
    {
        QStringList msgids;
        for (const auto &frame : frames) {
            if (frame->cid == 1003)
                msgids << frame->getJsonDict().value("msgid").toString();
        }
        return msgids;
    }
    static int rows(const QString &fid)
    {
        return LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(fid);
    }
    // msgid -> "status/isFail" of the peer's rows.
    static QMap<QString, QString> sendStates(const QString &fid)
    {
        QMap<QString, QString> states;
        for (const auto &row : LQSingleChatDBOperate::selectSingleChatTableWithFid(fid))
            states.insert(row->msgid, row->status + "/" + row->isFail);
        return states;
    }
    void serviceReceipt(const QString &msgid, qint64 from = 0)
    {
        net.last()->deliver(frameBytes(
            2001, { { "msgid", msgid }, { "status", "1" }, { "touid", "20002" } }, from, 2001));
    }

    // A database of its own: rows another test filed for the same peers
    // would be counted here.
    lqtest::ScopedDataDir dataDir;
    LQSocketMessageDBOperate writer;
};

TEST_F(ReceiptAfterCommitTest, AReceiptLeavesOnlyAfterItsRowIsCommitted)
{
    net.last()->deliver(frameBytes(2005, { { "msgid", "r1" }, { "content", "一" } }, 20001, 2001));
    advance(60);
    // The user's own message (stored as it leaves) and the heartbeat go out
    // meanwhile; they do not push the commit back.
    LQSocketMessageHelper::sendSocketTextMessage("回复", "20001", "own1");
    EXPECT_EQ(rows("20001"), 1);
    LQSocketMessageHelper::sendSocketHeartbeatMessage();
    net.last()->deliver(frameBytes(2005, { { "msgid", "r2" }, { "content", "二" } }, 20001, 2001));
    advance(39);
    EXPECT_TRUE(receipts(sent()).isEmpty());
    EXPECT_EQ(rows("20001"), 1);

    advance(1); // 100 ms after the first waiting frame
    EXPECT_EQ(rows("20001"), 3);
    EXPECT_EQ(receipts(sent()), QStringList({ "r1", "r2" }));

    // A frame with nothing to store is acknowledged at once.
    net.last()->deliver(frameBytes(2024, { { "msgid", "u1" } }, 0));
    EXPECT_EQ(receipts(sent()), QStringList({ "u1" }));
}

TEST_F(ReceiptAfterCommitTest, EveryOwnMessageEndsReceivedOrFailed)
{
    for (const char *msgid : { "a", "b", "c" })
        LQSocketMessageHelper::sendSocketTextMessage("你好", "20002", msgid);
    advance(2000);
    serviceReceipt("a");
    serviceReceipt("c", 20001); // a peer cannot answer for the service
    advance(7999);
    EXPECT_EQ(sendStates("20002"),
        (QMap<QString, QString> { { "a", "1/0" }, { "b", "/" }, { "c", "/" } }));
    advance(1); // ten seconds after the send
    EXPECT_EQ(sendStates("20002"),
        (QMap<QString, QString> { { "a", "1/0" }, { "b", "/1" }, { "c", "/1" } }));

    // It got through after all: received, no longer failed.
    serviceReceipt("b");
    advance(100);
    EXPECT_EQ(sendStates("20002").value("b"), "1/0");

    // Signing out leaves no message waiting.
    LQSocketMessageHelper::sendSocketTextMessage("再见", "20002", "d");
    writer.signOut();
    EXPECT_EQ(sendStates("20002").value("d"), "/1");
    EXPECT_EQ(writer.receiptWatch().waitingCount(), 0);
}

TEST_F(ReceiptAfterCommitTest, AMessageThatWaitedTooLongForTheConnectionNeverLeaves)
{
    net.last()->end("closed by peer");
    LQSocketMessageHelper::sendSocketTextMessage("断线时", "20004", "late");
    advance(10'000); // every reconnection fails meanwhile
    EXPECT_EQ(sendStates("20004").value("late"), "/1");

    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    net.last()->deliver(frameBytes(1000, { { "code", 1 } }, 0));
    EXPECT_EQ(cids(sent()), QList<int>({ 1000, 0 })) << "shown failed, so never delivered";
}

// A run killed just after sending leaves its message waiting, though the
// service may have it: the message waits its receipt time-out in this run.
TEST_F(ReceiptAfterCommitTest, MessagesAnEarlierRunLeftWaitingFailAfterTheirTimeOutInThisRun)
{
    const auto row
        = [](const char *msgid, const QString &uid, const char *cid, const char *status) {
              auto model = std::make_shared<LQSingleChatMessageModel>();
              model->msgid = msgid;
              model->uid = uid;
              model->cid = cid;
              model->status = status;
              return model;
          };
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid("20003",
        { row("own", who.uid, "2001", ""), row("taken", who.uid, "2001", ""),
            row("answered", who.uid, "2002", "1"), row("peers", "20003", "2001", ""),
            row("gift", who.uid, "2032", "") }));
    LQSocketMessageDBOperate::failMessagesLeftWaiting();
    const QMap<QString, QString> untouched { { "own", "/" }, { "taken", "/" }, { "answered", "1/" },
        { "peers", "/" }, { "gift", "/" } };
    EXPECT_EQ(sendStates("20003"), untouched);
    advance(5'000);
    net.last()->deliver(frameBytes(
        2001, { { "msgid", "taken" }, { "status", "1" }, { "touid", "20003" } }, 0, 2001));
    advance(4'999);
    QMap<QString, QString> states = untouched;
    states["taken"] = "1/0";
    EXPECT_EQ(sendStates("20003"), states);
    advance(1);
    states["own"] = "/1";
    EXPECT_EQ(sendStates("20003"), states);
}

TEST_F(ReceiptAfterCommitTest, AFullDiskKeepsNothingOfTheBatchAndAcknowledgesNothing)
{
    int diskFullNotices = 0;
    LQNotificationObserver notices;
    notices.observe(
        LQDBManager::kDiskFullNotification, [&](const LQNotification &) { ++diskFullNotices; });
    net.last()->deliver(frameBytes(2005, { { "msgid", "before" } }, 20001, 2001));
    advance(100);
    ASSERT_EQ(receipts(sent()), QStringList { "before" });
    const int known = rows("20001");

    // The file may not grow: a batch with a long message needs new pages,
    // while the known peer's short row still fits in the pages there are.
    const auto pages = LQDBManager::executeSyncQuery({ "PRAGMA page_count", {} });
    ASSERT_TRUE(pages && !pages->isEmpty());
    ASSERT_TRUE(LQDBManager::executeSyncUpdate(
        { "PRAGMA max_page_count = " + pages->first().value("page_count").toString(), {} }));
    const auto burst = [&] {
        net.last()->deliver(frameBytes(2005, { { "msgid", "known" } }, 20001, 2001));
        net.last()->deliver(frameBytes(
            2005, { { "msgid", "new" }, { "content", QString(64 * 1024, 'x') } }, 20009, 2001));
        advance(100);
    };
    burst();
    EXPECT_TRUE(receipts(sent()).isEmpty());
    EXPECT_EQ(rows("20001"), known);
    EXPECT_EQ(rows("20009"), 0);
    EXPECT_EQ(diskFullNotices, 1);

    // Room again: the service's next delivery is filed and acknowledged.
    ASSERT_TRUE(LQDBManager::executeSyncUpdate({ "PRAGMA max_page_count = 1073741823", {} }));
    burst();
    EXPECT_EQ(receipts(sent()), (QStringList { "known", "new" }));
    EXPECT_EQ(rows("20001"), known + 1);
    EXPECT_EQ(rows("20009"), 1);
}

} // namespace
