/*
 * Drives LQSocketMessageCenter over a fake network on a hand clock and checks what it writes,
 * posts, files and logs. The usual path is connect, accept, take the verify frame (1000) with
 * sent(), then deliver a reply whose code opens or refuses the session. sent() takes the frames
 * off the wire as it returns them, so a test calls it before the step whose output it wants to see
 * alone. Notifications named in record() gather in posted, and the order of calls matters because
 * time moves forward in advance().
 */
#include "LQSocketMessageHelper.h"
#include "SocketTestSupport.h"

namespace
{

class MessageSocketTest : public SocketCentreTest
{
protected:
    // Connects, answers the verify with the given code.
    void connectAndVerify(int code = 1)
    {
        LQSocketMessageCenter::socketConnectWithHost(
            "127.0.0.1", 9000, [this](bool ok) { results << ok; });
        net.last()->accept();
        // The reply goes in once the verify is seen to be the sole frame on the wire. It is kept
        // in verify, since sent() will not return it a second time.
        const auto frames = sent();
        ASSERT_EQ(cids(frames), QList<int>({ 1000 }));
        verify = frames.first();
        net.last()->deliver(frameBytes(1000, { { "code", code } }));
    }

    // The answers given to the connection callback, in order; a list rather than a flag, so that a
    // second call would show.
    QList<bool> results;
    LQSocketMessagePtr verify;
};

TEST_F(MessageSocketTest, VerifiesThenBeatsAtOnceAndEveryTenSeconds)
{
    record({ "SocketStatusChange" });
    connectAndVerify();
    EXPECT_EQ(verify->getJsonDict(),
        QVariantMap({ { "driverid", "DEVICE-ID" }, { "token", "tk-secret" }, { "drivertoken", "" },
            { "pid", "2" } }));
    // 3,000,000,000 is above 2,147,483,647, so a signed 32-bit field on the way would turn it
    // negative.
    EXPECT_EQ(verify->uid, 3'000'000'000) << "the uid stays 64-bit";
    EXPECT_EQ(results, QList<bool>({ true }));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].object.toMap(), QVariantMap({ { "status", 2 }, { "code", 1 } }));

    auto beat = sent();
    ASSERT_EQ(cids(beat), QList<int>({ 0 })) << "the first heartbeat leaves at once";
    EXPECT_EQ(beat[0]->uid, 3'000'000'000);
    EXPECT_EQ(beat[0]->getJsonDict().value("drivertoken"), "");
    // The beat is due 10,000 ms after the first one: nothing at 9,999, one frame a millisecond
    // later, and two more in the following 20 seconds.
    advance(9999);
    EXPECT_TRUE(sent().isEmpty());
    advance(1);
    EXPECT_EQ(cids(sent()), QList<int>({ 0 }));
    advance(20'000);
    EXPECT_EQ(cids(sent()), QList<int>({ 0, 0 }));
}

TEST_F(MessageSocketTest, VerifyReplyCodesDecide)
{
    // The reply code is accepted as a number or as numeric text. A reply without a code is refused
    // and posted as code 0, and a negative one is posted unchanged.
    const struct {
        QVariant code;
        bool accepted;
        int postedCode;
    } cases[] = { { 1, true, 1 }, { 5, true, 5 }, { "1", true, 1 }, { -3, false, -3 },
        { QVariant(), false, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString());
        results.clear();
        posted.clear();
        // record() is called again in each round, so the earlier registration has to go first;
        // otherwise one status change would be counted twice.
        observer.removeAll();
        record({ "SocketStatusChange" });
        LQSocketMessageCenter::socketConnectWithHost(
            "127.0.0.1", 9000, [this](bool ok) { results << ok; });
        net.last()->accept();
        // Takes the verify off the wire; its content is checked elsewhere.
        sent();
        net.last()->deliver(frameBytes(1000,
            c.code.isValid() ? QVariantMap { { "code", c.code } }
                             : QVariantMap { { "msg", "?" } }));
        EXPECT_EQ(results, QList<bool>({ c.accepted }));
        ASSERT_EQ(posted.size(), 1);
        // Status 2 goes with an accepted verify and status 4 with a refused one.
        EXPECT_EQ(posted[0].object.toMap(),
            QVariantMap({ { "status", c.accepted ? 2 : 4 }, { "code", c.postedCode } }));
        EXPECT_EQ(LQSocketMessageCenter::isConnected(), c.accepted);
    }
}

TEST_F(MessageSocketTest, ReceiptsOnlyForATextMsgidWithoutStatus)
{
    connectAndVerify();
    // Takes the first heartbeat off the wire, which would otherwise appear among the frames of the
    // first case. The clock stands still from here on, so no other beat mixes in.
    sent();
    // An empty status counts as no status, whereas 0 and null count as one and suppress the
    // receipt. The first two cases share a msgid and both expect a receipt, so a repeated delivery
    // is acknowledged again.
    const struct {
        const char *name;
        QVariantMap body;
        bool receipt;
    } cases[] = {
        { "text msgid", { { "msgid", "a1" } }, true },
        { "empty status", { { "msgid", "a1" }, { "status", "" } }, true },
        { "status 0", { { "msgid", "a1" }, { "status", 0 } }, false },
        { "status text", { { "msgid", "a1" }, { "status", "1" } }, false },
        { "null status", { { "msgid", "a1" }, { "status", QVariant::fromValue(nullptr) } }, false },
        { "numeric msgid", { { "msgid", 12 } }, false },
        { "empty msgid", { { "msgid", "" } }, false },
        { "no body", {}, false },
    };
    for (const auto &c : cases) {
        net.last()->deliver(frameBytes(2005, c.body));
        const auto frames = sent();
        if (c.receipt) {
            ASSERT_EQ(cids(frames), QList<int>({ 1003 })) << c.name;
            EXPECT_EQ(frames[0]->getJsonDict(), QVariantMap({ { "msgid", "a1" } })) << c.name;
        } else {
            EXPECT_TRUE(frames.isEmpty()) << c.name;
        }
    }
}

// A body no JSON reader takes is dropped, but acknowledged by the msgid a
// shallow scan finds: unacknowledged, it would come again at every sign-in.
TEST_F(MessageSocketTest, UnreadableFramesAreAcknowledgedAndLogged)
{
    connectAndVerify();
    sent();
    // The brackets balance, so the text is well formed and fails by its depth alone. Placed before
    // the msgid, it also makes the scan get past 100,000 levels to reach the key.
    const QString deep = QString("[").repeated(100'000) + QString("]").repeated(100'000);
    const struct {
        const char *name;
        QString body;
        QString receipt; // the msgid acknowledged, none when null
    } cases[] = {
        { "deep nesting after the msgid", R"({"msgid":"d-1","x":)" + deep + "}", "d-1" },
        { "deep nesting before the msgid", R"({"x":)" + deep + R"(,"msgid":"d-2"})", "d-2" },
        { "number out of range", R"({"n":1e400,"msgid":"n-1","content":"hi"})", "n-1" },
        { "escaped msgid", R"({"n":1e400, "msgid" : "e\u002d1\"x"})", "e-1\"x" },
        { "msgid only inside", R"({"n":1e400,"in":{"msgid":"no"}})", {} },
        { "msgid as a value", R"({"n":1e400,"k":"msgid","v":"no"})", {} },
        { "with a status", R"({"n":1e400,"msgid":"s-1","status":"1"})", {} },
        { "not JSON", "msgid", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        const QByteArray body = c.body.toUtf8();
        // Built by hand because frameBytes() starts from a map, which cannot express a broken
        // body. The length passed is that of the UTF-8 bytes, not of the QString.
        net.last()->deliver(LQSocketMessageParse::encoderDataWithModel(LQSocketMessageModel(
            "L", "Q", 2, 1, 2001, 0, qint32(body.size()), 7, 0, 0, 382, c.body)));
        const auto frames = sent();
        // A null receipt means that none is expected, which is what {} gives in the table.
        if (c.receipt.isNull()) {
            EXPECT_TRUE(frames.isEmpty());
        } else {
            ASSERT_EQ(cids(frames), QList<int>({ 1003 }));
            EXPECT_EQ(frames[0]->getJsonDict(), QVariantMap({ { "msgid", c.receipt } }));
        }
        // The log line is expected in each case, with or without a receipt.
        EXPECT_TRUE(logLines.join('\n').contains("无法读取的Socket消息已丢弃, cid:2001"))
            << logLines.join('\n').toStdString();
    }
}

TEST_F(MessageSocketTest, EveryFramePostedByItsNumberInOrderAndFiled)
{
    QList<int> filed;
    LQSocketMessageCenter::setPushFiling([&](const LQSocketMessagePtr &m) { filed << m->cid; });
    // 1001 is watched although no such frame is delivered, and 0 although the heartbeat is merely
    // sent. Neither may turn up in the names below.
    record({ "1000", "1001", "2005", "5000", "0" });
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    // The verify reply and two pushes in one read, the last one split.
    const QByteArray bytes = frameBytes(1000, { { "code", 1 } })
        + frameBytes(2005, { { "msgid", "m" } }, 42)
        + frameBytes(5000, { { "list", QVariantList {} } });
    // The first read completes 1000 and 2005 but leaves 5000 five bytes short, so its start has to
    // be kept until the second read brings the rest.
    net.last()->deliver(bytes.chopped(5));
    net.last()->deliver(bytes.right(5));
    QList<QString> names;
    for (const auto &n : posted)
        names << n.name;
    EXPECT_EQ(names, QList<QString>({ "1000", "2005", "5000" }));
    EXPECT_EQ(posted[1].objectAs<LQSocketMessagePtr>()->senderUid(), "42");
    // Filed: verify sent, verify reply, heartbeat, the receipt, then 2005 itself, 5000.
    EXPECT_EQ(filed, QList<int>({ 1000, 1000, 0, 1003, 2005, 5000 }));
}

TEST_F(MessageSocketTest, WaitingFramesFollowAnAcceptedVerifyInTheirOrder)
{
    // True means the message was taken, not that it left: there is no connection yet. The first
    // message waits from before the connection, the second from the gap between verify and reply.
    EXPECT_TRUE(LQSocketMessageHelper::sendSocketTextMessage("你好", "10002", "m1"));
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    EXPECT_EQ(cids(sent()), QList<int>({ 1000 })) << "the verify goes alone";
    EXPECT_TRUE(LQSocketMessageHelper::sendSocketTextMessage("再见", "10002", "m2"));
    EXPECT_TRUE(sent().isEmpty()) << "nothing before the verify reply";

    net.last()->deliver(frameBytes(1000, { { "code", 1 } }));
    const auto frames = sent();
    // The waiting messages leave in the order they were handed in, ahead of the first heartbeat.
    ASSERT_EQ(cids(frames), QList<int>({ 2001, 2001, 0 }));
    EXPECT_EQ(frames[0]->extend1, 2001);
    EXPECT_EQ(frames[0]->getJsonDict(),
        QVariantMap({ { "content", "你好" }, { "touid", "10002" }, { "msgid", "m1" } }));
    // The length counts UTF-8 bytes: the two Chinese characters take six, which makes this body 49
    // bytes long though it has 45 characters.
    EXPECT_EQ(
        frames[0]->len, QByteArray(R"({"content":"你好","msgid":"m1","touid":"10002"})").size());
    EXPECT_EQ(frames[1]->getJsonDict().value("msgid"), "m2");
}

TEST_F(MessageSocketTest, ARefusedVerifySendsNothingThatWaits)
{
    LQSocketMessageHelper::sendSocketTextMessage("你好", "10002", "m1");
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    EXPECT_EQ(cids(sent()), QList<int>({ 1000 }));
    net.last()->deliver(frameBytes(1000, { { "code", -1001 } }));
    // Neither the message nor a heartbeat may follow a refusal, but the message stays queued, as
    // the second connection shows.
    EXPECT_TRUE(sent().isEmpty());

    // The next connection verifies first again, and then the message leaves.
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    EXPECT_EQ(cids(sent()), QList<int>({ 1000 }));
    net.last()->deliver(frameBytes(1000, { { "code", 1 } }));
    EXPECT_EQ(cids(sent()), QList<int>({ 2001, 0 }));
}

TEST_F(MessageSocketTest, LostAfterThreeReconnectionsPostsStatusZero)
{
    record({ "SocketStatusChange" });
    connectAndVerify();
    // Drops the status posted by the accepted verify, so that what remains comes from the loss.
    posted.clear();
    net.last()->end("closed by peer");
    // The test accepts none of the reconnections, so they run out on the clock. A single
    // notification at the end shows that the failed attempts in between are not announced one by
    // one.
    advance(20'000);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].object.toMap(), QVariantMap({ { "status", 0 }, { "code", -1 } }));
    EXPECT_FALSE(LQSocketMessageCenter::isConnected());
}

TEST_F(MessageSocketTest, NoCredentialsNoConnection)
{
    who.token.clear();
    LQSocketMessageCenter::socketConnectWithHost(
        "127.0.0.1", 9000, [this](bool ok) { results << ok; });
    // The host is missing here too. Both calls answer false at once, without the clock moving and
    // without a socket being opened.
    LQSocketMessageCenter::socketConnectWithHost("", 9000, [this](bool ok) { results << ok; });
    EXPECT_EQ(results, QList<bool>({ false, false }));
    EXPECT_TRUE(net.attempts.isEmpty());
}

TEST_F(MessageSocketTest, AnImpossibleFrameResetsTheConnection)
{
    connectAndVerify();
    sent();
    record({ "2005" });
    for (const char *len : { "00100001", "FFFFFFFF" }) { // 1 MiB + 1, -1
        QByteArray bad = frameBytes(2005, {});
        // The body length sits in the four bytes from offset 18, high byte first: 00100001 is
        // 1,048,577.
        bad.replace(18, 4, QByteArray::fromHex(len));
        // A sound frame follows the bad one in the same read. It must be dropped as well, because
        // after a wrong length the start of the next frame is unknown.
        net.last()->deliver(bad + frameBytes(2005, {}));
        EXPECT_FALSE(LQSocketMessageCenter::isConnected()) << len;
        // Reconnection comes within a second. The new verify is left unanswered, so the second bad
        // length arrives on a connection that is not yet verified.
        advance(1000);
        net.last()->accept();
        EXPECT_EQ(cids(sent()), QList<int>({ 1000 })) << "verified again on the new connection";
    }
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(MessageSocketTest, BytesOfADroppedConnectionDoNotReachTheNextOne)
{
    connectAndVerify();
    // Twenty bytes end in the middle of the length field. Were they kept, the next connection's
    // verify reply would be read as the rest of this frame.
    net.last()->deliver(frameBytes(2005, { { "a", 1 } }).left(20));
    net.last()->end("closed by peer");
    advance(1000);
    net.last()->accept();
    record({ "1000", "2005" });
    net.last()->deliver(frameBytes(1000, { { "code", 1 } }));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].name, "1000");
}

TEST_F(MessageSocketTest, SignOutLeavesNothingForTheNextUser)
{
    connectAndVerify();
    net.last()->end("closed by peer");
    // The loss above has scheduled a reconnection; cutting off and signing out must leave nothing
    // of it on the clock.
    LQSocketMessageCenter::cutOffSocket();
    LQSocketMessageHelper::sendSocketTextMessage("late", "10002", "m9");
    LQSocketMessageCenter::signOut();
    advance(10'000);
    EXPECT_EQ(net.attempts.size(), 1) << "the scheduled reconnection was dropped";
    // The next connection has to read the credentials afresh, so its verify carries 10001 and not
    // the uid of the first user.
    who = { "10001", "tk2", "DEVICE-ID", "" };
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", 9000, nullptr);
    net.last()->accept();
    const auto frames = sent();
    ASSERT_EQ(cids(frames), QList<int>({ 1000 }));
    EXPECT_EQ(frames[0]->uid, 10001);
}

TEST_F(MessageSocketTest, NewMessageSoundAtMostOncePerFifthOfASecond)
{
    int sounds = 0;
    LQSocketMessageCenter::setNewMessageSound([&] { ++sounds; });
    connectAndVerify();
    advance(200);
    net.last()->deliver(frameBytes(2010, {}));
    EXPECT_EQ(sounds, 1);
    advance(100);
    net.last()->deliver(frameBytes(2010, {}));
    EXPECT_EQ(sounds, 1);
    // 300 ms have passed since the sound, so the throttle is open again. The 2001 frame makes no
    // sound but restarts the interval, and the 2031 frame 100 ms later is therefore silent.
    advance(200);
    net.last()->deliver(frameBytes(2001, {}));
    advance(100);
    net.last()->deliver(frameBytes(2031, {}));
    EXPECT_EQ(sounds, 1) << "the 2001 frame took the throttle";
}

} // namespace
