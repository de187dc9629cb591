// Receipts and the batch writer together: the service hears of a message only
// once its row is committed.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQStorageTables.h"
#include "SocketTestSupport.h"

namespace {

class ReceiptAfterCommitTest : public SocketCentreTest {
protected:
    void SetUp() override
    {
        SocketCentreTest::SetUp();
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = who.uid;
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQSocketMessageCenter::setPushFiling(
            [this](const LQSocketMessagePtr &model, bool received) { writer.addSocketMessageWithModel(model, received); });
        LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
        net.last()->accept();
        net.last()->deliver(frameBytes(1000, {{"code", 1}}, 0));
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
    static int rows(const QString &fid) { return LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(fid); }

    LQSocketMessageDBOperate writer;
};

TEST_F(ReceiptAfterCommitTest, AReceiptLeavesOnlyAfterItsRowIsCommitted)
{
    net.last()->deliver(frameBytes(2005, {{"msgid", "r1"}, {"content", "一"}}, 20001, 2001));
    advance(60);
    // The user's own message and the heartbeat go out meanwhile; they do not
    // push the commit back.
    LQSocketMessageHelper::sendSocketTextMessage("回复", "20001", "own1");
    LQSocketMessageHelper::sendSocketHeartbeatMessage();
    net.last()->deliver(frameBytes(2005, {{"msgid", "r2"}, {"content", "二"}}, 20001, 2001));
    advance(39);
    EXPECT_TRUE(receipts(sent()).isEmpty());
    EXPECT_EQ(rows("20001"), 0);

    advance(1); // 100 ms after the first waiting frame
    EXPECT_EQ(rows("20001"), 3);
    EXPECT_EQ(receipts(sent()), QStringList({"r1", "r2"}));

    // A frame with nothing to store is acknowledged at once.
    net.last()->deliver(frameBytes(2024, {{"msgid", "u1"}}, 0));
    EXPECT_EQ(receipts(sent()), QStringList({"u1"}));
}

} // namespace
