// A blacklist blocks: nothing a blocked user sends reaches the one who blocked
// them (texts, pictures, voice, emotions, red packets, friend requests), and
// the blocked sender's send is refused with a code and a text of its own.
#include "StandinMessageSocketServer.h"
#include "StandinPeerDevice.h"
#include "StandinTestSupport.h"

namespace
{

constexpr qint64 kBlocker = 10001;
constexpr qint64 kBlocked = 10002;

class BlacklistDevice : public StandinPeerDevice
{
public:
    using StandinPeerDevice::StandinPeerDevice;
    // The receipt of a sent chat frame, waited for.
    QVariantMap receiptOf(qint32 cid, const QString &msgid)
    {
        // A receipt repeats the msgid of the send and carries a status, which sets it apart from
        // other frames of the same command.
        const auto frame = waitFor(cid, [&msgid](const QVariantMap &body) {
            return body.value("msgid") == msgid && body.contains("status");
        });
        // No receipt within the wait gives an empty map, so a code read from it is 0.
        return frame ? frame->getJsonDict() : QVariantMap {};
    }
};

using StandinBlacklistTest = standintest::StandinTest;

} // namespace

// With both users online, one blocks the other, and then chat messages, a red packet and a friend
// request are tried in turn. Each is checked on both sides: the refusal at the sender and the
// silence at the receiver. Lifting the block at the end shows that a text and a request do arrive
// otherwise, so the silence was due to the block.
TEST_F(StandinBlacklistTest, NothingFromABlockedUserReachesTheOneWhoBlockedThem)
{
    const quint16 port = service.port("message");
    BlacklistDevice blocker(port, kBlocker);
    BlacklistDevice blocked(port, kBlocked);
    // Both must have their answer to 1000 before anything is sent; otherwise a missing frame could
    // mean only that the blocker was not yet online.
    ASSERT_TRUE(blocker.waitFor(1000) && blocked.waitFor(1000));
    ASSERT_EQ(post("friend/black.html", { { "fid", QString::number(kBlocked) } },
                  QString::number(kBlocker))
                  .value("code")
                  .toInt(),
        1);

    const QString to = QString::number(kBlocker);
    const struct {
        qint32 cid;
        QVariantMap body;
    } sends[] = {
        { 2001, { { "content", "在吗" } } },
        { 2002, { { "objkey", "pic-1" }, { "md5", "pic-1" } } },
        { 2003, { { "objkey", "e1" }, { "content", "[微笑]" } } },
        { 2004, { { "objkey", "voice-1" }, { "md5", "m" }, { "duration", "3" } } },
    };
    for (const auto &s : sends) {
        SCOPED_TRACE(s.cid);
        // A msgid for each command, so that a receipt can only match its own send.
        const QString msgid = QStringLiteral("blocked-%1").arg(s.cid);
        QVariantMap body = s.body;
        body.insert({ { "touid", to }, { "msgid", msgid } });
        blocked.send(s.cid, body);
        const QVariantMap receipt = blocked.receiptOf(s.cid, msgid);
        EXPECT_EQ(receipt.value("code").toInt(), StandinMessageSocketServer::kBlockedByPeerCode);
        EXPECT_EQ(receipt.value("status").toString(), "0");
        EXPECT_EQ(receipt.value("msg").toString(), "对方拒绝接收你的消息");
    }
    // The four receipts have been waited for, so a frame missing here is not just one still to be
    // handled. 2005 is the command under which a text does arrive further down. A refused message
    // must not be kept as an offline one either.
    EXPECT_TRUE(blocker.framesOf(2005).isEmpty());
    EXPECT_EQ(service.messageSocket().offlineCount(kBlocker), 0);
    EXPECT_TRUE(service.messageSocket().relayed.value(kBlocked).isEmpty());

    // A red packet is refused before any coin is spent.
    const auto coins
        = [this] { return service.liveRooms().walletOf(QString::number(kBlocked)).value("coin"); };
    // Taken before the post, since coins() looks the wallet up afresh on each call.
    const QVariant before = coins();
    const QVariantMap packet = post(
        "gift/sendbonus.html", { { "fid", to }, { "num", "10" } }, QString::number(kBlocked));
    EXPECT_EQ(packet.value("code").toInt(), StandinChatRoutes::kBlockedByPeer);
    EXPECT_EQ(packet.value("msg").toString(), "对方拒绝接收你的红包");
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(blocker.framesOf(2019).isEmpty());

    // A friend request is neither filed nor pushed.
    const QString from = QString::number(kBlocked);
    // Asks, as the blocker, for the first page of the requests filed with them.
    const auto applicants = [this, &to] {
        QStringList uids;
        for (const QVariant &apply :
            post("friend/applylist.html", { { "page", 1 } }, to).value("data").toList())
            uids << apply.toMap().value("uid").toString();
        return uids;
    };
    const QVariantMap apply
        = post("friend/apply.html", { { "fid", to }, { "reason", "加我" }, { "from", "1" } }, from);
    EXPECT_EQ(apply.value("code").toInt(), StandinMessageSocketServer::kBlockedByPeerCode);
    EXPECT_EQ(apply.value("msg").toString(), "对方拒绝接收你的好友申请");
    EXPECT_FALSE(applicants().contains(from));
    EXPECT_TRUE(blocker.framesOf(2010).isEmpty());

    // Unblocked, the next text and request go through.
    post("friend/cancel/black.html", { { "fid", from } }, to);
    blocked.send(2001, { { "content", "好了" }, { "touid", to }, { "msgid", "after" } });
    EXPECT_EQ(blocked.receiptOf(2001, "after").value("code").toInt(), 1);
    // No 2005 had come before, so one that comes now is this text; it travels on another
    // connection than the receipt and has to be waited for.
    EXPECT_TRUE(blocker.waitFor(2005));
    EXPECT_EQ(
        post("friend/apply.html", { { "fid", to }, { "reason", "加我" }, { "from", "1" } }, from)
            .value("code")
            .toInt(),
        1);
    EXPECT_TRUE(blocker.waitFor(2010));
    EXPECT_TRUE(applicants().contains(from));
}
