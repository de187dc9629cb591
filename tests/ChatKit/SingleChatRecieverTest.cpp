// Pushes reaching the open conversation: only the peer's, by the frame header.
#include "SingleChatTestSupport.h"

#include "LQNotificationObserver.h"
#include "LQSingleChatSocketReciever.h"

using namespace singlechattest;
using chattest::message;

// Sets up one open conversation, a list and the receiver that feeds it, with no screen. A message
// marked as read cannot be seen from the list, so the badge notifications are counted as the sign
// that the marking was done.
class SingleChatRecieverTest : public SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = kPeerUid;
        reciever = std::make_unique<LQSingleChatSocketReciever>(kPeerUid, list);
        badge.observe("TabbbarUnreadCount", [this](const LQNotification &) { ++recounts; });
    }
    void TearDown() override
    {
        // Destroyed here because a member would otherwise live on past the base class's TearDown.
        reciever.reset();
        SingleChatTest::TearDown();
    }
    QStringList listed() const
    {
        QStringList ids;
        for (const auto &row : list->dataSource())
            if (row->cid != LQSingleChatDataSourceHelper::kTimeRowCid)
                ids << row->msgid;
        return ids;
    }

    std::shared_ptr<LQSingleChatDataSourceHelper> list;
    std::unique_ptr<LQSingleChatSocketReciever> reciever;
    LQNotificationObserver badge;
    int recounts = 0;
};

TEST_F(SingleChatRecieverTest, OnlyThePeersFramesJoinAndAreMarkedReadAfterTheirDelay)
{
    const qint64 peer = kPeerUid.toLongLong();
    // The sender is the header's, apart from the body's own claims. For cid 2005 the row's kind
    // comes from extend1, so 2005 with 2002 is listed as 2002. For 2019 and 2032 the cid itself is
    // kept, whatever extend1 says.
    const struct {
        const char *name;
        qint32 cid;
        qint64 sender;
        QVariantMap body;
        qint32 extend1;
        QString kind; // empty: nothing joins
        qint64 readDelayMs;
    } cases[] = {
        { "a peer's picture", 2005, peer, { { "msgid", "a" }, { "objkey", "k" } }, 2002, "2002",
            500 },
        { "a red packet keeps its kind", 2019, peer, { { "msgid", "b" }, { "bid", "9" } }, 2002,
            "2019", 1000 },
        { "a gift", 2032, peer, { { "msgid", "c" } }, 1, "2032", 1000 },
        { "another user", 2005, 7777, { { "msgid", "d" } }, 2001, "", 0 },
        { "another user's body naming the peer", 2005, 7777,
            { { "msgid", "e" }, { "uid", kPeerUid },
                { "userinfo", QVariantMap { { "uid", kPeerUid } } } },
            2001, "", 0 },
    };
    storeMessages(kPeerUid, 1); // unread until the refresh
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = recounts;
        post(c.cid, c.sender, c.body, c.extend1);
        const auto row = list->modelForMsgid(c.body.value("msgid").toString());
        if (c.kind.isEmpty()) {
            EXPECT_EQ(row, nullptr);
            // Twice the longest delay in the table, so a read mark set off by a stranger's frame
            // would have shown by now.
            advance(2000);
            EXPECT_EQ(recounts, before);
            continue;
        }
        ASSERT_TRUE(row);
        EXPECT_EQ(row->cid, c.kind);
        // The bodies that join carry no uid, so the row's uid has to come from the frame's sender.
        EXPECT_EQ(row->uid, kPeerUid);
        // Stops 1 ms short of the delay, at 499 or 999. The one unread row is still m00001, and no
        // recount has been sent.
        advance(c.readDelayMs - 1);
        EXPECT_EQ(recounts, before);
        EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(kPeerUid), 1);
        advance(1);
        // Marked on the database's queue; the badge is recounted once it is.
        EXPECT_TRUE(lqtest::waitUntil([&] { return recounts == before + 1; }));
        EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(kPeerUid), 0);
        // Makes the stored row unread again, so the next case starts from a count of 1.
        LQSingleChatDBOperate::updateSingleChatTableWithFid(
            kPeerUid, "m00001", { { "isread", "0" } });
    }
}

TEST_F(SingleChatRecieverTest, RegisteringAgainNeverDoublesAndClearingStopsUntilRegistered)
{
    // The receiver already registered when it was built, as the test above relies on. This is a
    // second registration on top.
    reciever->registerSocketNotification();
    post(2005, kPeerUid.toLongLong(), { { "msgid", "x" }, { "time", "1" } }, 2001);
    post(2005, kPeerUid.toLongLong(), { { "msgid", "y" }, { "time", "2" } }, 2001);
    post(2005, kPeerUid.toLongLong(), { { "msgid", "z" }, { "time", "3" } }, 2001);
    EXPECT_EQ(listed(), (QStringList { "x", "y", "z" }));
    // Covers the delay of all three pushes, as they were posted at the same moment of the test's
    // clock.
    advance(500);
    // The marks go through the database's queue; the refreshes follow them.
    LQDBManager::executeInTransaction([] {});
    // Runs what the queue has posted back to this thread, which would otherwise wait for an event
    // loop.
    QCoreApplication::sendPostedEvents();
    // Doubled handling would not show in the list, which drops a repeated msgid. It would show
    // here, as 6 instead of 3.
    EXPECT_EQ(recounts, 3); // one refresh per push
    reciever->clearReciever();
    post(2005, kPeerUid.toLongLong(), { { "msgid", "w" } }, 2001);
    EXPECT_EQ(list->modelForMsgid("w"), nullptr);
    reciever->registerSocketNotification();
    // The same msgid as the push that was ignored: it joins now, so the ignored one left no trace
    // that would make this a duplicate.
    post(2005, kPeerUid.toLongLong(), { { "msgid", "w" } }, 2001);
    EXPECT_NE(list->modelForMsgid("w"), nullptr);
}

TEST_F(SingleChatRecieverTest, BlockTipsOfThePeerSwitchTheScreenOthersDoNothing)
{
    QStringList calls;
    reciever->blackHandler = [&calls] { calls << "blocked"; };
    reciever->cancleBlackHandler = [&calls] { calls << "unblocked"; };
    // Builds the notification's object, a message wrapped in a QVariant. The uid says whose
    // conversation the tip belongs to.
    const auto tip = [](const char *cid, const QString &uid, const char *msgid) {
        return QVariant::fromValue(
            message({ { "cid", cid }, { "uid", uid }, { "msgid", msgid }, { "time", "5" } }));
    };
    LQNotificationCenter::sendNotificationWithName(
        "blockFriendNotification", tip("-1999999", "555", "t0"));
    LQNotificationCenter::sendNotificationWithName(
        "blockFriendNotification", tip("-1999999", kPeerUid, "t1"));
    LQNotificationCenter::sendNotificationWithName(
        "cancleBlockNotification", tip("-1999998", kPeerUid, "t2"));
    // The tip for 555 came first and set off no handler. Tips of the peer do two things: they call
    // the handler and are listed as rows.
    EXPECT_EQ(calls, (QStringList { "blocked", "unblocked" }));
    EXPECT_EQ(listed(), (QStringList { "t1", "t2" }));
}
