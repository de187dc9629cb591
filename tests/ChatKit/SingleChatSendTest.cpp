// Sending one-to-one messages: receipts, refusals and time-outs, each reported once.
#include "SingleChatTestSupport.h"

#include "LQSocketMessageHelper.h"

using namespace singlechattest;

namespace
{

// Writes each callback down as a line of text, so a second report for the same send shows as a
// second line. The handlers keep a pointer to this object, so it must outlive every send that
// still waits for its receipt.
struct SendOutcomes {
    QStringList calls;
    LQSingleChatSocketManager::SuccessHandler success()
    {
        return [this](const QString &msgid) { calls << "ok " + msgid; };
    }
    LQSingleChatSocketManager::FailureHandler failure()
    {
        return [this](const QString &msgid, qint32 code) {
            calls << QString("fail %1 %2").arg(msgid).arg(code);
        };
    }
};

} // namespace

class SingleChatSendTest : public SingleChatTest
{
protected:
    SendOutcomes outcomes;
};

TEST_F(SingleChatSendTest, ReceiptsDecideOnceAndOnlyTheServiceGivesThem)
{
    // Sender 0 is the service. Code 1 alone means success, and a body without a code counts as a
    // refusal with code 0. For -4012 the toast is the fixed tip and the service's own text, here
    // x, is not shown.
    const struct {
        const char *name;
        qint64 sender;
        QVariantMap body; // msgid added
        QString toast;
        QString outcome; // %1: the msgid
    } cases[] = {
        { "accepted", 0, { { "code", 1 } }, "", "ok %1" },
        { "blocked", 0, { { "code", -4012 }, { "msg", "x" } },
            LQSingleChatSocketManager::kBlockedTip, "fail %1 -4012" },
        { "refused", 0, { { "code", -7 }, { "msg", "太频繁" } }, "太频繁", "fail %1 -7" },
        { "no code counts as 0", 0, { { "msg", "未知" } }, "未知", "fail %1 0" },
        { "a user's frame is no receipt", 10002, { { "code", 1 } }, "", "fail %1 -99" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.calls.clear();
        // Takes away the toast of the case before, which would otherwise be read as this one's.
        LQDialogView::dismissDialog();
        const auto row = LQSingleChatSocketManager::sendTextMessage(
            "你好", kPeerUid, outcomes.success(), outcomes.failure());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->cid, "2001");
        // A sent row carries the user's own uid, even though it belongs to the conversation with
        // the peer.
        EXPECT_EQ(row->uid, kOwnUid);
        EXPECT_EQ(row->content, "你好");
        QVariantMap body = c.body;
        // The msgid is made during the send, so the receipt can be completed only after it.
        body.insert("msgid", row->msgid);
        post(2001, c.sender, body, 2001);
        post(2001, c.sender, body, 2001); // a repeat reports nothing more
        EXPECT_EQ(toastText(), c.toast);
        // Runs past the time-out. For the decided sends this shows that no second report follows,
        // and for the user's frame it lets the still waiting send fail with -99.
        advance(LQSingleChatSocketManager::kReceiptTimeOutMs);
        EXPECT_EQ(outcomes.calls, QStringList { QString(c.outcome).arg(row->msgid) });
        EXPECT_EQ(LQSingleChatSocketManager::sharedManager().pendingCount(), 0);
    }
}

TEST_F(SingleChatSendTest, NoReceiptFailsAtTenSecondsWithoutToastAndWithdrawsTheWaitingText)
{
    ASSERT_FALSE(LQSocketMessageCenter::isConnected());
    const auto row = LQSingleChatSocketManager::sendTextMessage(
        "在吗", kPeerUid, outcomes.success(), outcomes.failure());
    ASSERT_TRUE(row); // the socket is down, the text waits in the send list
    // One millisecond before the limit nothing may be reported. The next step reaches it exactly.
    advance(LQSingleChatSocketManager::kReceiptTimeOutMs - 1);
    EXPECT_TRUE(outcomes.calls.isEmpty());
    advance(1);
    EXPECT_EQ(outcomes.calls, QStringList { "fail " + row->msgid + " -99" });
    EXPECT_EQ(toastText(), "");
    // Reported failed, so it must not leave once the socket is back.
    EXPECT_FALSE(LQSocketMessageCenter::withdrawWaitingMessage(row->msgid));

    // A late receipt finds nothing: success says nothing, a refusal only toasts.
    post(2001, 0, { { "code", 1 }, { "msgid", row->msgid } }, 2001);
    // The send is no longer pending, so no handler is called and the count stays at 1. The
    // refusal's text is shown all the same.
    post(2001, 0, { { "code", -3 }, { "msgid", row->msgid }, { "msg", "迟到" } }, 2001);
    EXPECT_EQ(outcomes.calls.size(), 1);
    EXPECT_EQ(toastText(), "迟到");
}

TEST_F(SingleChatSendTest, FilesWithTheSocketDownFailAtOnceWithMinus98)
{
    // The sends are wrapped to take nothing but a failure handler, so one loop can run each of
    // them with and without it.
    const struct {
        const char *name;
        std::function<LQSingleChatSocketManager::MessagePtr(
            LQSingleChatSocketManager::FailureHandler)>
            send;
    } sends[] = {
        { "picture",
            [](auto failure) {
                return LQSingleChatSocketManager::sendImageKey(
                    "img/1.png", "md5", kPeerUid, "p-1", nullptr, failure);
            } },
        { "voice",
            [](auto failure) {
                return LQSingleChatSocketManager::sendVoiceKey(
                    "voice/1", "md5", kPeerUid, "3", "p-1", nullptr, failure);
            } },
        { "emotion",
            [](auto failure) {
                return LQSingleChatSocketManager::sendEmojiId(
                    "7", kPeerUid, "[微笑]", nullptr, failure);
            } },
    };
    for (const auto &s : sends) {
        SCOPED_TRACE(s.name);
        outcomes.calls.clear();
        // A refusal at once gives no row, and the handler has run by the time the call returns.
        // Nothing is left pending that could time out later and report again.
        EXPECT_EQ(s.send(outcomes.failure()), nullptr);
        ASSERT_EQ(outcomes.calls.size(), 1); // before the send returned
        // Only the end is compared, because the emotion's msgid is not chosen here.
        EXPECT_TRUE(outcomes.calls.first().endsWith(" -98"));
        EXPECT_EQ(LQSingleChatSocketManager::sharedManager().pendingCount(), 0);
        // Without a failure callback it is handed over and waits for its receipt.
        const auto row = s.send(nullptr);
        ASSERT_TRUE(row);
        EXPECT_TRUE(LQSingleChatSocketManager::sharedManager().isPending(row->msgid));
        // Lets the send time out, so the next case starts with none pending.
        advance(LQSingleChatSocketManager::kReceiptTimeOutMs);
        EXPECT_EQ(LQSingleChatSocketManager::sharedManager().pendingCount(), 0);
    }
}

TEST_F(SingleChatSendTest, EmptyArgumentsSendNothingAndCallNothing)
{
    EXPECT_EQ(LQSingleChatSocketManager::sendTextMessage(
                  "", kPeerUid, outcomes.success(), outcomes.failure()),
        nullptr);
    EXPECT_EQ(LQSingleChatSocketManager::sendTextMessage(
                  "hi", "", outcomes.success(), outcomes.failure()),
        nullptr);
    // Here the checksum is empty, and in the voice call below it is the duration. Either one stops
    // the send just as an empty text or peer does.
    EXPECT_EQ(LQSingleChatSocketManager::sendImageKey(
                  "k", "", kPeerUid, "m", outcomes.success(), outcomes.failure()),
        nullptr);
    EXPECT_EQ(LQSingleChatSocketManager::sendVoiceKey(
                  "k", "m", kPeerUid, "", "m", outcomes.success(), outcomes.failure()),
        nullptr);
    // Waiting out the time-out shows that no send was quietly registered to fail later.
    advance(LQSingleChatSocketManager::kReceiptTimeOutMs);
    EXPECT_TRUE(outcomes.calls.isEmpty());
    EXPECT_EQ(LQSingleChatSocketManager::sharedManager().pendingCount(), 0);
}
