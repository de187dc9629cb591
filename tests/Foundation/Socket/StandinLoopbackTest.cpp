#include "LQNotificationObserver.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"
#include "StandinMessageSocketServer.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"

#include "TestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace
{

// A second user on its own connection, speaking raw frames.
class RawClient : public LQSocketDelegate
{
public:
    // Blocks until the connection is up, so a test can send at once. The result of the wait is
    // dropped: a failed connection shows only later, as a null from waitFor. Connecting does not
    // verify the user; the test sends that frame itself.
    explicit RawClient(quint16 port)
    {
        m_manager->setDelegate(this);
        m_manager->socketConnectWithHost("127.0.0.1", port, nullptr);
        lqtest::waitUntil([this] { return m_manager->isConnected(); });
    }
    // The uid goes into the frame header as given, which lets a test claim a sender other than the
    // verified one.
    void send(qint32 cid, qint64 uid, const QVariantMap &body, qint32 extend1 = 0)
    {
        m_manager->sendSocketData(LQSocketMessageParse::encoderDataWithModel(
                                      *LQSocketFrameBuilder::create(cid, uid, body, extend1)),
            LQSocketManager::kTag);
    }
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        // TCP keeps no frame borders: one read may hold part of a frame or several. The queue
        // joins the pieces, and the loop takes out each frame that is complete.
        m_queue.addAcceptMessageWithData(data);
        while (m_queue.isHaveAcceptMessage())
            frames << m_queue.readAcceptMessage();
    }
    // Searches the frames kept so far as well as new ones, and the newest match wins. A frame that
    // came earlier therefore ends the wait at once; clear frames first when a second reply with
    // the same cid is expected. Gives null when the time limit runs out.
    LQSocketMessagePtr waitFor(qint32 cid)
    {
        LQSocketMessagePtr found;
        lqtest::waitUntil([&] {
            for (const auto &f : frames)
                if (f->cid == cid)
                    found = f;
            return found != nullptr;
        });
        return found;
    }
    QList<LQSocketMessagePtr> frames;

private:
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
};

// Gives each test its own service and signs the client in as 10001. The centres are shared
// instances, so they are reset before and after each test to keep one test's connection out of the
// next.
class StandinLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        LQSocketSession::setProvider([] {
            return LQSocketCredentials { "10001", "standin-token-10001", "DEVICE", "" };
        });
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
    }
    void TearDown() override
    {
        // Goes first, so that frames posted while the centres are reset are not recorded.
        observer.removeAll();
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
    }
    // Every frame the centres post, from the start of the test.
    void record(const QStringList &names)
    {
        // Frames posted before this call are lost, so tests call it before they connect.
        for (const QString &name : names)
            observer.observe(name,
                [this](const LQNotification &n) { posted << n.objectAs<LQSocketMessagePtr>(); });
    }
    // Finds the newest recorded frame whose cid, written as text, equals name. With fromUid set,
    // the body must name that user either as uid or inside user: "10024" with "10002" finds the
    // arrival of 10002 and passes over that of anyone else. Gives null when the time limit runs
    // out.
    LQSocketMessagePtr waitForPosted(const QString &name, const QString &fromUid = {})
    {
        LQSocketMessagePtr got;
        lqtest::waitUntil([&] {
            for (const auto &f : posted)
                if (f && QString::number(f->cid) == name
                    && (fromUid.isEmpty() || f->getJsonDict().value("uid") == fromUid
                        || f->getJsonDict().value("user").toMap().value("uid") == fromUid))
                    got = f;
            return got != nullptr;
        });
        return got;
    }
    QList<LQSocketMessagePtr> posted;

    StandinService service;
    LQNotificationObserver observer;
};

TEST_F(StandinLoopbackTest, TwoUsersExchangeTextsWithReceipts)
{
    auto &server = service.messageSocket();
    record({ "2001", "2005" });
    QList<bool> verified;
    LQSocketMessageCenter::socketConnectWithHost(
        "127.0.0.1", service.port("message"), [&](bool ok) { verified << ok; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return !verified.isEmpty(); }));
    ASSERT_EQ(verified, QList<bool>({ true }));
    // The heartbeat is counted under the verified uid, which shows that the client's own frames
    // reach the server before the second user joins.
    ASSERT_TRUE(lqtest::waitUntil([&] { return server.heartbeats.value(10001) == 1; }));

    RawClient peer(service.port("message"));
    // The centre verifies the client by itself; a raw connection has to send its own 1000 and see
    // it answered before it takes part.
    peer.send(1000, 10002,
        { { "driverid", "D2" }, { "token", "standin-token-10002" }, { "drivertoken", "" },
            { "pid", "2" } });
    ASSERT_TRUE(peer.waitFor(1000));
    EXPECT_EQ(peer.waitFor(1000)->getJsonDict().value("code").toInt(), 1);

    // 10001 -> 10002: the server's receipt to the sender asks for no receipt back.
    LQSocketMessageHelper::sendSocketTextMessage("你好", "10002", "m-1");
    // A text reaches the other user as 2005 with 2001 in extend1, while its sender gets the answer
    // under 2001. The cid thus tells an incoming text from the receipt for one's own.
    const auto delivered = peer.waitFor(2005);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->uid, 10001);
    EXPECT_EQ(delivered->extend1, 2001);
    EXPECT_EQ(delivered->getJsonDict().value("content"), "你好");
    const auto receipt = waitForPosted("2001");
    ASSERT_TRUE(receipt);
    // The whole body is compared, so an added field fails the test as well as a missing one.
    EXPECT_EQ(receipt->getJsonDict(),
        QVariantMap({ { "msgid", "m-1" }, { "status", "1" }, { "touid", "10002" }, { "code", 1 },
            { "msg", "成功" } }));
    // RawClient acknowledges nothing by itself, so the test sends the receipt for m-1.
    peer.send(1003, 10002, { { "msgid", "m-1" } });

    // 10002 -> 10001, claiming to be someone else in the header: the server
    // stamps the verified sender, and the client acknowledges with 1003.
    peer.send(
        2001, 55555, { { "content", "收到" }, { "touid", "10001" }, { "msgid", "m-2" } }, 2001);
    const auto reply = waitForPosted("2005");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->senderUid(), "10002");
    EXPECT_EQ(reply->getJsonDict().value("content"), "收到");
    ASSERT_TRUE(lqtest::waitUntil([&] { return server.receipts.value(10001).contains("m-2"); }));
    // Needs no wait: the peer sent this receipt before m-2 on the same connection, and m-2 has
    // already made its way through the server.
    EXPECT_EQ(server.receipts.value(10002), QStringList({ "m-1" }));
}

TEST_F(StandinLoopbackTest, OfflineFramesAndPushesArriveAtTheNextVerify)
{
    auto &server = service.messageSocket();
    RawClient peer(service.port("message"));
    peer.send(1000, 10002, { { "token", "standin-token-10002" }, { "pid", "2" } });
    ASSERT_TRUE(peer.waitFor(1000));
    peer.send(
        2001, 10002, { { "content", "在吗" }, { "touid", "10001" }, { "msgid", "m-3" } }, 2001);
    // 10001 is not connected yet, so this push and the peer's text above are both held for it. The
    // text has to cross a socket first, hence the wait for a count of 2.
    server.push(10001, 2010, { { "msgid", "f-1" }, { "uid", "10002" } });
    ASSERT_TRUE(lqtest::waitUntil([&] { return server.offlineCount(10001) == 2; }));

    QStringList names;
    for (const char *name : { "2005", "2010" })
        observer.observe(name, [&names](const LQNotification &n) { names << n.name; });
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", service.port("message"), nullptr);
    ASSERT_TRUE(lqtest::waitUntil([&] { return names.size() == 2; }));
    // Sorted because the order in which the two arrive is not part of the check.
    names.sort();
    EXPECT_EQ(names, QStringList({ "2005", "2010" }));
    // The client acknowledges held frames just as it does live ones.
    ASSERT_TRUE(lqtest::waitUntil([&] { return server.receipts.value(10001).size() == 2; }));
}

TEST_F(StandinLoopbackTest, DemoPushesWaitForTheSeededUserAndTheHookPlaysAPush)
{
    StandinService::Options options;
    options.demoPushes = true;
    // A second service beside the fixture's, which runs without demo pushes and serves below as
    // the counterexample.
    StandinService demo(options);
    ASSERT_TRUE(demo.start());
    // Posts a push to the service's HTTP hook and gives back one number: the code in the reply
    // body when the HTTP status is 200, else the status negated. So -3 is the hook's own refusal
    // of bad input, while -404 means that there is no such page.
    auto hook = [](const StandinService &on, const QVariantMap &params) {
        QUrlQuery form;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            form.addQueryItem(it.key(), it.value().toString());
        form.addQueryItem("controlkey", on.controlKey());
        QNetworkRequest request(QUrl(on.httpBase() + "standin/push.html"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        static QNetworkAccessManager manager;
        QNetworkReply *reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        // Deletion waits for the event loop, so the reply can still be read in the lines below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status == 200
            ? QJsonDocument::fromJson(reply->readAll()).object().value("code").toInt()
            : -status;
    };

    RawClient user(demo.port("message"));
    user.send(1000, 10001,
        { { "driverid", "DATA-1" }, { "token", "standin-token-10001" }, { "pid", "2" } });
    // The verify reply, a friend's four red packets, three friends' messages,
    // the server's waiting pushes, then the official messages and notifications.
    constexpr int kRedPackets = 4;
    // The 27 are 1 verify reply, 3 friends' messages, 6 waiting pushes and 17 official frames (8 +
    // 8 + 1); the 4 red packets make it 31.
    constexpr int kWelcomeFrames = 27 + kRedPackets;
    ASSERT_TRUE(lqtest::waitUntil([&] { return user.frames.size() == kWelcomeFrames; }));
    for (const auto &frame : user.frames.mid(1, kRedPackets)) {
        EXPECT_EQ(frame->cid, 2019);
        EXPECT_EQ(frame->uid, 10101);
    }
    // Starts at the last red packet, not after it: that packet takes index 0, where the verify
    // reply would stand without packets. Indexes 1 to 3 are then the friends' messages, 4 to 9 the
    // waiting pushes and 10 to 26 the official frames.
    const auto afterPackets = user.frames.mid(kRedPackets);
    QList<qint32> pushed;
    for (const auto &frame : afterPackets.mid(4, 6))
        pushed << frame->cid;
    EXPECT_EQ(pushed, (QList<qint32> { 2032, 2010, 2031, 2034, 2035, 2005 }));
    EXPECT_EQ(afterPackets.at(9)->uid, 1000) << "the service account's message";
    QList<qint32> official;
    for (const auto &frame : afterPackets.mid(10))
        official << frame->cid;
    // Only the number of each kind is checked here, not the order.
    EXPECT_EQ(official.count(2031), 8);
    EXPECT_EQ(official.count(2034), 8);
    EXPECT_EQ(official.count(2035), 1);
    QStringList senders;
    for (const auto &frame : afterPackets.mid(1, 3)) {
        EXPECT_EQ(frame->cid, 2005);
        EXPECT_EQ(frame->extend1, 2001);
        EXPECT_EQ(frame->getJsonDict().value("touid"), "10001");
        senders << QString::number(frame->uid);
    }
    EXPECT_EQ(senders, QStringList({ "10102", "10103", "10103" }));
    // Receipted, as the client does once they are stored; else they would come again.
    for (const auto &frame : user.frames.mid(1))
        user.send(1003, 10001, { { "msgid", frame->getJsonDict().value("msgid") } });
    // One less than the frames received, 30 of 31, because the verify reply is not receipted.
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return demo.messageSocket().receipts.value(10001).size() == kWelcomeFrames - 1; }));

    EXPECT_EQ(
        hook(demo, { { "uid", "10001" }, { "cid", "1001" }, { "body", R"({"msg":"elsewhere"})" } }),
        1);
    // The first user is still connected, so the push reaches it directly.
    const LQSocketMessagePtr elsewhere = user.waitFor(1001);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->getJsonDict().value("msg"), "elsewhere");
    EXPECT_EQ(hook(demo, { { "uid", "10001" }, { "cid", "1001" }, { "body", "not json" } }), -3);
    EXPECT_EQ(hook(demo, { { "uid", "x" }, { "cid", "1001" } }), -3);
    EXPECT_EQ(hook(service, { { "uid", "10001" }, { "cid", "1001" } }), -404)
        << "only with the demo's pushes";

    // Once per device (its id lives in the client's data folder): signing in
    // again from it brings nothing, a fresh data folder brings them again.
    for (const auto &[device, expected] :
        { std::pair("DATA-1", 1), std::pair("DATA-2", kWelcomeFrames) }) {
        RawClient again(demo.port("message"));
        again.send(1000, 10001,
            { { "driverid", device }, { "token", "standin-token-10001" }, { "pid", "2" } });
        ASSERT_TRUE(again.waitFor(1000));
        // For DATA-1 this wait is expected to run out: the 300 ms give unwanted frames time to
        // arrive before the count is checked to be 1. For DATA-2 it ends as soon as all 31 are
        // there.
        lqtest::waitUntil([&] { return again.frames.size() >= kWelcomeFrames; }, 300);
        EXPECT_EQ(again.frames.size(), expected) << device;
    }
}

TEST_F(StandinLoopbackTest, UnknownUsersAreRefused)
{
    // Replaces the fixture's credentials before connecting. The uid is the same as in the other
    // tests, so it is the token that gets refused.
    LQSocketSession::setProvider([] {
        return LQSocketCredentials { "10001", "wrong", "DEVICE", "" };
    });
    QVariantMap status;
    observer.observe(
        "SocketStatusChange", [&](const LQNotification &n) { status = n.object.toMap(); });
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", service.port("message"), nullptr);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !status.isEmpty(); }));
    // The refusal is reported by notification, so it is seen even though no callback was given.
    EXPECT_EQ(status.value("status").toInt(), 4);
    EXPECT_FALSE(LQSocketMessageCenter::isConnected());
}

TEST_F(StandinLoopbackTest, RoomEnterChatExitRoundTrip)
{
    auto &room = service.roomSocket();
    record({ "10000", "10024", "10036" });
    // Entering a room is a frame of its own, so it is sent from the callback, once the connection
    // is up. If connecting fails nothing is sent, and the wait below gives null.
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", service.port("room"), [](bool ok) {
        if (ok)
            LQSocketBarHelper::socketEnterChatBarWithRoomId("501", "", 0);
    });
    const auto entered = waitForPosted("10000");
    ASSERT_TRUE(entered);
    // The room id travels twice, as a number in extend1 and as text in the body.
    EXPECT_EQ(entered->extend1, 501);
    EXPECT_EQ(entered->getJsonDict().value("roomId"), "501");
    EXPECT_EQ(room.membersOf("501"), QStringList({ "10001" }));

    RawClient viewer(service.port("room"));
    viewer.send(10000, 10002,
        { { "roomId", "501" }, { "token", "standin-token-10002" }, { "roomKey", "" },
            { "livingType", 0 } });
    const auto arrival = waitForPosted("10024", "10002");
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->uid, 10002);
    // The count includes the newcomer: 10001 and 10002.
    EXPECT_EQ(arrival->getJsonDict().value("num").toInt(), 2);

    LQSocketBarHelper::socketSendTextWithMessage("大家好", "", false);
    const auto line = viewer.waitFor(10023);
    ASSERT_TRUE(line);
    // The viewer gets the text in msg, and its sender both in msgdata and in the frame header.
    EXPECT_EQ(line->getJsonDict().value("msg"), "大家好");
    EXPECT_EQ(line->getJsonDict().value("msgdata").toMap().value("uid"), "10001");
    EXPECT_EQ(line->uid, 10001);

    LQSocketBarHelper::socketSendLike();
    const auto like = viewer.waitFor(11003);
    ASSERT_TRUE(like);
    EXPECT_EQ(like->getJsonDict(), QVariantMap({ { "uid", "10001" }, { "num", 1 } }));
    // Played on the server side, so no client has to send a gift. Both users are in the room, and
    // the client sees it as a 10036.
    room.sendGift("501", 10002, "7");
    const auto gift = waitForPosted("10036");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->getJsonDict().value("gid"), "7");
    EXPECT_EQ(gift->getJsonDict().value("num").toInt(), 1);
    EXPECT_EQ(gift->getJsonDict().value("fromuser").toMap().value("uid"), "10002");
    // The sender's next unit of the same gift continues the combo, under a new id.
    room.sendGift("501", 10002, "7");
    QList<QVariantMap> gifts;
    // waitForPosted would be content with the first gift, so the test waits until two are
    // recorded. The list is rebuilt on each poll, or the same gift would be counted again.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        gifts.clear();
        for (const auto &f : posted)
            if (f && f->cid == 10036)
                gifts << f->getJsonDict();
        return gifts.size() == 2;
    }));
    EXPECT_EQ(gifts.at(1).value("num").toInt(), 2);
    EXPECT_NE(gifts.at(1).value("msgId"), gifts.at(0).value("msgId"));
    EXPECT_EQ(gifts.at(1).value("touser").toMap().value("uid"), "501")
        << "an anchor's room id is its uid";

    LQSocketBarHelper::socketExitChatRoomWithroomKey("vdo-501", 0);
    const auto left = viewer.waitFor(10001);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->getJsonDict().value("uid"), "10001");
    // The count is of those who remain, here only the viewer.
    EXPECT_EQ(left->getJsonDict().value("num").toInt(), 1);
    EXPECT_EQ(room.membersOf("501"), QStringList({ "10002" }));
}

TEST_F(StandinLoopbackTest, RoomEnterIsAnsweredByTheRoomsState)
{
    // One entry attempt and its expected answer. Only the fields listed are checked; others in the
    // reply are ignored.
    struct Case {
        const char *room;
        qint64 uid;
        int code;
        QVariantMap fields;
    };
    // The answer depends on the user as well as on the room: 10208 turns 10001 away and lets 10002
    // in. The two rooms refused with -20036 differ only in cause.
    const QList<Case> cases {
        { "10201", 10001, 1,
            { { "roomId", "10201" }, { "guard", "90002" }, { "livestate", "0" }, { "num", "4" },
                { "owner", "10201" } } },
        { "10205", 10001, 1, { { "livestate", "1" }, { "liveControl", "0" }, { "liked", "0" } } },
        { "10203", 10001, -20036, { { "cause", "0" }, { "roomId", "10203" } } },
        { "10206", 10001, -20036, { { "cause", "1" } } },
        { "10207", 10001, -20019, {} },
        { "10208", 10001, -20012, {} },
        { "10208", 10002, 1, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.room << " as " << c.uid);
        // A new connection for each case, closed at the end of the round, so that no case starts
        // from inside another room.
        RawClient user(service.port("room"));
        user.send(10000, c.uid,
            { { "roomId", c.room }, { "token", QStringLiteral("standin-token-%1").arg(c.uid) },
                { "roomKey", "" }, { "livingType", 0 } });
        const auto reply = user.waitFor(10000);
        ASSERT_TRUE(reply);
        const QVariantMap body = reply->getJsonDict();
        EXPECT_EQ(body.value("code").toInt(), c.code);
        // A refusal names the room asked for too.
        EXPECT_EQ(reply->extend1, QString(c.room).toInt());
        // Compared as text, so it makes no difference whether the server sends a value as a number
        // or as a string.
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            EXPECT_EQ(body.value(it.key()).toString(), it.value().toString())
                << it.key().toStdString();
        // Only code 1 makes the user a member; a refused user must leave no trace in the room.
        EXPECT_EQ(
            service.roomSocket().membersOf(c.room).contains(QString::number(c.uid)), c.code == 1);
    }
}

TEST_F(StandinLoopbackTest, RoomFramesCarryUsersTotalsAndTheEndOfTheLive)
{
    auto &room = service.roomSocket();
    RawClient anchor(service.port("room"));
    RawClient viewer(service.port("room"));
    const auto enter = [](RawClient &c, qint64 uid, const QString &roomId) {
        c.send(10000, uid,
            { { "roomId", roomId }, { "token", QStringLiteral("standin-token-%1").arg(uid) } });
        return c.waitFor(10000);
    };
    ASSERT_EQ(enter(viewer, 10001, "10204")->getJsonDict().value("num").toInt(), 31)
        << "with the 30 audience";
    // count tells the server how many users the client already holds, and a page has at most 20.
    // With 31 in the room, count 0 brings 20 and count 20 brings the remaining 11.
    viewer.send(10021, 10001, { { "count", 0 } }, 10204);
    const auto first = viewer.waitFor(10021);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getJsonDict().value("users").toList().size(), 20);
    EXPECT_EQ(first->getJsonDict().value("users").toList()[0].toMap().value("uid"), "10001");
    // Without this the next wait would find the first page again.
    viewer.frames.clear();
    viewer.send(10021, 10001, { { "count", 20 } }, 10204);
    const auto rest = viewer.waitFor(10021);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->getJsonDict().value("users").toList().size(), 11)
        << "the page after the users held";

    room.sendToRoom("10204", 10023, { { "bonds", "7" } }, 10204);
    EXPECT_TRUE(viewer.waitFor(10023));
    viewer.frames.clear();
    // The first argument chooses the room whose members get the frame; the last only fills
    // extend1.
    room.sendToRoom("10204", 10041, {}, 10201);
    const auto foreign = viewer.waitFor(10041);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->extend1, 10201) << "a test may send a frame naming another room";

    // 10204's anchor gets a session for the test.
    service.context().sessions.insert("10204", "standin-token-10204");
    // The anchor is the user whose uid equals the room id.
    ASSERT_EQ(enter(anchor, 10204, "10204")->getJsonDict().value("code").toInt(), 1);
    anchor.send(11004, 10204, { { "state", 1 } }, 10204);
    const auto paused = viewer.waitFor(11004);
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->getJsonDict().value("state").toInt(), 1);
    // The pause is also kept by the service, so someone who enters later learns of it from the
    // reply.
    EXPECT_EQ(service.liveRooms().enterReply("10204", "10002", 1).value("livestate"), "1");
    viewer.frames.clear();
    // A viewer's attempt to resume gets no answer to wait for. The loop below looks for the 11004
    // it must not cause; the frames were cleared above so that the anchor's own pause is not found
    // there.
    viewer.send(11004, 10001, { { "state", 0 } }, 10204);
    anchor.send(10001, 10204, {}, 10204);
    const auto ended = viewer.waitFor(11001);
    ASSERT_TRUE(ended) << "the anchor left";
    EXPECT_TRUE(anchor.waitFor(11001)) << "the anchor gets the summary too";
    EXPECT_EQ(ended->getJsonDict().value("cause").toInt(), 0);
    for (const auto &f : viewer.frames)
        EXPECT_NE(f->cid, 11004) << "only the anchor pauses the room";
    // Once the anchor has left, the room answers newcomers with the same code as the ended rooms
    // in the entry test.
    EXPECT_EQ(service.liveRooms().enterReply("10204", "10002", 1).value("code").toInt(), -20036);
}

// The members the anchor saw arrive are the onlookers of the live's summary.
TEST_F(StandinLoopbackTest, TheLivesSummaryCountsTheMembersThatArrived)
{
    // 10212 seats no audience; its anchor gets a session for the test.
    service.context().sessions.insert("10212", "standin-token-10212");
    RawClient anchor(service.port("room"));
    anchor.send(10000, 10212, { { "roomId", "10212" }, { "token", "standin-token-10212" } });
    ASSERT_TRUE(anchor.waitFor(10000));
    service.roomSocket().setAudienceEnabled(true, 5);
    // Frames come in order: every arrival sent before the summary is read before it.
    const auto arrivals = [&anchor] {
        // A set, so a user who arrives twice counts once.
        QSet<QString> uids;
        for (const auto &f : anchor.frames)
            if (f->cid == 10024)
                uids << f->getJsonDict().value("user").toMap().value("uid").toString();
        uids.remove("10212"); // the anchor's own coming in
        return uids;
    };
    // Two arrivals keep the comparison below from passing on an empty room.
    ASSERT_TRUE(lqtest::waitUntil([&] { return arrivals().size() >= 2; }));
    // Stops the audience before the anchor leaves, so that the count settles.
    service.roomSocket().setAudienceEnabled(false, 5);
    anchor.send(10001, 10212, {}, 10212);
    const auto ended = anchor.waitFor(11001);
    ASSERT_TRUE(ended);
    // Counted again after the summary, because more users may have arrived since the wait ended.
    const QSet<QString> arrived = arrivals();
    EXPECT_EQ(ended->getJsonDict().value("looknum").toInt(), arrived.size());
}

TEST_F(StandinLoopbackTest, ModerationCommandsReachTheirTarget)
{
    // Gives the anchor a session, so that its token is accepted on entering.
    service.context().sessions.insert("10204", "standin-token-10204");
    RawClient anchor(service.port("room"));
    RawClient first(service.port("room"));
    RawClient second(service.port("room"));
    const auto enter = [](RawClient &c, qint64 uid) {
        c.send(10000, uid,
            { { "roomId", "10204" }, { "token", QStringLiteral("standin-token-%1").arg(uid) } });
        return c.waitFor(10000);
    };
    ASSERT_TRUE(enter(anchor, 10204));
    ASSERT_TRUE(enter(first, 10001));
    ASSERT_TRUE(enter(second, 10002));
    auto &room = service.roomSocket();

    // A viewer tries to name a controller before the anchor does. Nothing is awaited for this
    // attempt; its lack of effect is checked on the room below.
    first.send(10040, 10001, { { "toUid", "10002" } }, 10204);
    anchor.send(10040, 10204, { { "toUid", "10001" } }, 10204);
    const auto made = first.waitFor(10041);
    ASSERT_TRUE(made) << "the anchor names a controller";
    EXPECT_EQ(made->extend1, 10204);
    EXPECT_TRUE(room.isController("10204", "10001"));
    EXPECT_FALSE(room.isController("10204", "10002")) << "a viewer names none";

    // 10001 may gag now that it is a controller. The reply goes to the one who gave the command,
    // and the gag itself is read from the room.
    first.send(10016, 10001, { { "toUid", "10002" } }, 10204);
    const auto gagged = first.waitFor(10016);
    ASSERT_TRUE(gagged);
    EXPECT_EQ(gagged->getJsonDict().value("code").toInt(), 1);
    EXPECT_TRUE(room.isGagged("10204", "10002"));
    first.frames.clear();
    // 10029 lifts the gag, so the refusal further down starts from a user who is not gagged.
    first.send(10029, 10001, { { "toUid", "10002" } }, 10204);
    ASSERT_TRUE(first.waitFor(10029));
    EXPECT_FALSE(room.isGagged("10204", "10002"));

    anchor.send(10040, 10204, { { "toUid", "10002" } }, 10204);
    // The two commands travel on different connections, so the test must see the naming done
    // before the gag is tried; otherwise 10002 might still be a plain viewer.
    ASSERT_TRUE(second.waitFor(10041));
    // Drops the successful 10016 from before, which the next wait could otherwise take for the
    // refusal.
    first.frames.clear();
    first.send(10016, 10001, { { "toUid", "10002" } }, 10204);
    const auto refused = first.waitFor(10016);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->getJsonDict().value("code").toInt(), -20057) << "a controller is not gagged";
    EXPECT_FALSE(room.isGagged("10204", "10002"));

    anchor.send(10042, 10204, { { "toUid", "10001" } }, 10204);
    // The user who loses the role is told by 10043, as 10041 told them of gaining it.
    ASSERT_TRUE(first.waitFor(10043));
    EXPECT_FALSE(room.isController("10204", "10001"));
}

} // namespace
