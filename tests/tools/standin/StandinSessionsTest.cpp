// The sockets' sessions: one message connection per signed-in user, and what
// a user's sessions hold (the room entered, the messages delivered and
// receipted) across a restart of the real process with the same state folder.
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "StandinMessageSocketServer.h"
#include "StandinTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace
{

constexpr int kStartMs = 20000;

QString tokenOf(qint64 uid)
{
    return QStringLiteral("standin-token-%1").arg(uid);
}

// One connection to a stand-in socket, speaking the client's frames.
class FrameClient
{
public:
    explicit FrameClient(quint16 port)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_queue.addAcceptMessageWithData(m_socket.readAll());
            while (m_queue.isHaveAcceptMessage())
                if (const auto frame = m_queue.readAcceptMessage())
                    frames << frame;
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }
    void send(qint32 cid, qint64 uid, const QVariantMap &body)
    {
        m_socket.write(LQSocketMessageParse::encoderDataWithModel(
            *LQSocketFrameBuilder::create(cid, uid, body, 0)));
    }
    // The message socket's verify, from a device; true once accepted.
    bool verify(qint64 uid, const QString &device, const QString &token = {})
    {
        send(1000, uid,
            { { "driverid", device }, { "token", token.isEmpty() ? tokenOf(uid) : token },
                { "drivertoken", "" }, { "pid", "2" } });
        const LQSocketMessagePtr reply = waitFor(1000);
        return reply && reply->getJsonDict().value("code").toInt() == 1;
    }
    // The first frame of that command, waited for a while.
    LQSocketMessagePtr waitFor(qint32 cid, int timeoutMs = 5000)
    {
        LQSocketMessagePtr found;
        lqtest::waitUntil(
            [&] {
                for (const auto &frame : std::as_const(frames))
                    if (frame->cid == cid && !found)
                        found = frame;
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }
    // Every frame before this one has been handled by the service: a chat
    // line to a friend and its receipt.
    bool probe(qint64 uid, const QString &msgid)
    {
        const QString to = uid == 10002 ? QStringLiteral("10001") : QStringLiteral("10002");
        send(2001, uid, { { "touid", to }, { "msgid", msgid }, { "content", "probe" } });
        return lqtest::waitUntil([&] {
            for (const auto &frame : std::as_const(frames))
                if (frame->cid == 2001 && frame->getJsonDict().value("msgid") == msgid)
                    return true;
            return false;
        });
    }
    QStringList deliveredMsgids() const
    {
        QStringList ids;
        for (const auto &frame : frames) {
            const QVariantMap body = frame->getJsonDict();
            if (frame->cid != 1000 && !body.contains("status")
                && !body.value("msgid").toString().isEmpty())
                ids << body.value("msgid").toString();
        }
        return ids;
    }
    bool closedByService()
    {
        return lqtest::waitUntil(
            [this] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    QList<LQSocketMessagePtr> frames;

private:
    QTcpSocket m_socket;
    LQSocketMessageQueue m_queue;
};

using StandinSessionsTest = standintest::StandinTest;

// The newest verify of a user wins: an older connection from another device
// is told it was signed in elsewhere, one from the same device is only stale;
// either is closed, and the user's messages reach the newest.
TEST_F(StandinSessionsTest, ASecondSignInSignsTheOlderConnectionOut)
{
    const quint16 port = service.port("message");
    FrameClient phone(port);
    ASSERT_TRUE(phone.verify(10001, "phone"));
    FrameClient laptop(port);
    ASSERT_TRUE(laptop.verify(10001, "laptop"));

    const LQSocketMessagePtr elsewhere = phone.waitFor(1001);
    ASSERT_TRUE(elsewhere) << "the older device hears of the sign-in elsewhere";
    EXPECT_GT(elsewhere->getJsonDict().value("time").toLongLong(), 1'000'000'000'000LL);
    EXPECT_TRUE(phone.closedByService());
    service.messageSocket().push(10001, 2034, { { "msgid", "to-the-newest" } });
    EXPECT_TRUE(laptop.waitFor(2034)) << "messages go to the newest sign-in";
    EXPECT_TRUE(laptop.isOpen());

    FrameClient laptopAgain(port);
    ASSERT_TRUE(laptopAgain.verify(10001, "laptop"));
    EXPECT_TRUE(laptop.closedByService()) << "the stale connection of the same device goes";
    EXPECT_FALSE(laptop.waitFor(1001, 300)) << "without a sign-in elsewhere";

    FrameClient friendOnline(port);
    ASSERT_TRUE(friendOnline.verify(10002, "phone"));
    EXPECT_TRUE(laptopAgain.isOpen()) << "another user's sign-in is none of its business";
    EXPECT_FALSE(laptopAgain.waitFor(1001, 300));
}

// The real lq-standin process, stopped hard and started again on the same
// ports with the same state folder.
class StandinRestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_NO_FATAL_FAILURE(start({ "--http-port", "0" }));
    }
    void TearDown() override { stop(); }

    void start(QStringList ports)
    {
        const QString portsFile = work.filePath(QStringLiteral("ports-%1.json").arg(++starts));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(LQ_STANDIN_EXE,
            ports << QStringList { "--ports-file", portsFile, "--demo-pushes", "--state-dir",
                work.filePath("state") });
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(lqtest::waitUntil([&] { return QFile::exists(portsFile); }, kStartMs));
        QFile file(portsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        this->ports = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        ASSERT_GT(port("room"), 0);
    }
    void stop()
    {
        process.kill();
        process.waitForFinished();
    }
    void restart()
    {
        stop();
        QStringList same { "--http-port", QString::number(port("http")) };
        for (auto it = ports.constBegin(); it != ports.constEnd(); ++it)
            if (it.key() != "http")
                same << "--port" << it.key() + '=' + it.value().toString();
        ASSERT_NO_FATAL_FAILURE(start(same));
    }
    quint16 port(const QString &name) const { return quint16(ports.value(name).toUInt()); }
    QVariantMap post(const QString &path, const QVariantMap &params, const QString &uid = {})
    {
        return standintest::postFormTo(QStringLiteral("http://127.0.0.1:%1/").arg(port("http")),
            certificate, path, params, uid);
    }
    int code(const QString &path, const QVariantMap &params, const QString &uid = {})
    {
        return post(path, params, uid).value("code").toInt();
    }

    // The process's certificates are computed as any stand-in's.
    const QString certificate = StandinService().context().certificate("appstore", "D1", "382");
    QTemporaryDir work;
    QProcess process;
    QVariantMap ports;
    int starts = 0;
};

TEST_F(StandinRestartTest, TheRoomEachUserIsInAnswersTheReenterAfterARestart)
{
    {
        FrameClient viewer(port("room"));
        viewer.send(10000, 10001,
            { { "roomId", "10201" }, { "token", tokenOf(10001) }, { "roomKey", "" },
                { "livingType", 0 } });
        const LQSocketMessagePtr entered = viewer.waitFor(10000);
        ASSERT_TRUE(entered);
        ASSERT_EQ(entered->getJsonDict().value("code").toInt(), 1);
        // Entered and left again: in no room.
        FrameClient visitor(port("room"));
        visitor.send(10000, 10002,
            { { "roomId", "10202" }, { "token", tokenOf(10002) }, { "roomKey", "" },
                { "livingType", 0 } });
        ASSERT_TRUE(visitor.waitFor(10000));
        visitor.send(10001, 10002, {});
        ASSERT_TRUE(visitor.waitFor(10001));
    }
    ASSERT_NO_FATAL_FAILURE(restart());

    struct Case {
        qint64 uid;
        QString token;
        int code;
        QString roomId;
    };
    const Case cases[] = {
        { 10001, tokenOf(10001), 1, "10201" },
        { 10002, tokenOf(10002), -20000, "" },
        { 10001, "not-the-token", -15, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid);
        FrameClient back(port("room"));
        back.send(8888, c.uid, { { "token", c.token } });
        const LQSocketMessagePtr reply = back.waitFor(8888);
        ASSERT_TRUE(reply) << "the re-enter is answered";
        EXPECT_EQ(reply->getJsonDict().value("code").toInt(), c.code);
        EXPECT_EQ(reply->getJsonDict().value("roomId").toString(), c.roomId);
    }
}

// The demo's waiting messages come once: what the client receipted stays
// delivered after a restart, what it did not comes again.
TEST_F(StandinRestartTest, ReceiptedMessagesAreNotDeliveredAgainAfterARestart)
{
    QString unreceipted;
    {
        FrameClient phone(port("message"));
        ASSERT_TRUE(phone.verify(10001, "phone"));
        ASSERT_TRUE(phone.probe(10001, "probe-1"));
        const QStringList delivered = phone.deliveredMsgids();
        ASSERT_GE(delivered.size(), 3);
        unreceipted = delivered.at(1);
        for (const QString &msgid : delivered)
            if (msgid != unreceipted)
                phone.send(1003, 10001, { { "msgid", msgid } });
        ASSERT_TRUE(phone.probe(10001, "probe-2"));
    }
    ASSERT_NO_FATAL_FAILURE(restart());

    FrameClient phone(port("message"));
    ASSERT_TRUE(phone.verify(10001, "phone"));
    ASSERT_TRUE(phone.probe(10001, "probe-3"));
    EXPECT_EQ(phone.deliveredMsgids(), QStringList { unreceipted });

    // The friend the probes went to was offline: they wait for it still.
    FrameClient friendPhone(port("message"));
    ASSERT_TRUE(friendPhone.verify(10002, "phone"));
    ASSERT_TRUE(friendPhone.probe(10002, "probe-4"));
    EXPECT_EQ(friendPhone.deliveredMsgids().filter("probe-"),
        QStringList({ "probe-1", "probe-2", "probe-3" }));
}

// What people did comes back after a kill -9 and a start on the same folder:
// a table of actions, each with what must hold after it; and a text resent
// with the same msgid after the restart reaches its peer once.
TEST_F(StandinRestartTest, WhatPeopleDidSurvivesAKill)
{
    const auto login = [this](const QString &phone, const QString &password) {
        return post(
            "user/login.html", { { "platuid", phone }, { "pwd", password }, { "plat", "12" } });
    };
    const auto me = [this](const QString &uid) {
        return post("sync/me.html", {}, uid).value("user").toMap();
    };
    const auto space = [this](const QString &fid, const QString &asker) {
        return post("zone/other_v2.html", { { "fid", fid } }, asker).value("data").toMap();
    };
    const qint64 bondsBefore = me("10003").value("bonds").toLongLong();
    struct Action {
        const char *what;
        const char *path;
        const char *by;
        QVariantMap params;
    };
    const Action actions[] = {
        { "a password change", "setting/updatecode.html", "10001",
            { { "pwd", "123456" }, { "newpwd", "changed-1" } } },
        { "a completed profile", "user/reg.html", "",
            { { "platuid", "acc-10008" }, { "phone", "13800000008" }, { "nickname", "晚到的人" },
                { "sex", "1" } } },
        { "gifts", "gift/send.html", "10001",
            { { "fid", "10003" }, { "gift", "105" }, { "num", 2 }, { "atRoom", "0" },
                { "livingType", "0" } } },
        { "a friend request", "friend/apply.html", "10003",
            { { "fid", "10001" }, { "reason", "hi" }, { "from", "1" } } },
        { "a friendship", "friend/add.html", "10001", { { "fid", "10003" }, { "result", "1" } } },
        { "a remark", "friend/upmarkname.html", "10001",
            { { "fid", "10102" }, { "markname", "猫猫" } } },
        { "a follow", "room/like.html", "10002", { { "roomId", "10003" } } },
        { "a blacklist", "friend/black.html", "10002", { { "fid", "10003" } } },
        { "a claimed mission", "task/prize.html", "10004", { { "tid", "202" } } },
    };
    for (const Action &a : actions)
        ASSERT_EQ(code(a.path, a.params, a.by), 1) << a.what;
    const QVariantMap giver = me("10001");

    // A text from 10002 to 10001, who is offline: relayed, waiting.
    const QString msgid = QStringLiteral("sent-before-the-kill");
    const QVariantMap text { { "touid", "10001" }, { "msgid", msgid }, { "content", "在吗" } };
    {
        FrameClient sender(port("message"));
        ASSERT_TRUE(sender.verify(10002, "phone"));
        sender.send(2001, 10002, text);
        ASSERT_TRUE(sender.waitFor(2001));
    }
    ASSERT_NO_FATAL_FAILURE(restart());

    EXPECT_EQ(login("13800000001", "changed-1").value("code").toInt(), 1) << "the new password";
    EXPECT_EQ(login("13800000001", "123456").value("code").toInt(), -16) << "the old one";
    const QVariantMap completed = login("13800000008", "123456");
    EXPECT_EQ(completed.value("code").toInt(), 1) << "the profile is not asked for again";
    EXPECT_EQ(completed.value("uid").toString(), "10008");
    EXPECT_EQ(me("10008").value("nickname").toString(), "晚到的人");
    const QVariantMap anchor = me("10003");
    EXPECT_EQ(anchor.value("bonds").toLongLong(), bondsBefore + 100) << "the anchor's proceeds";
    const QVariantMap giverNow = me("10001");
    for (const char *key : { "gold", "diamond" })
        EXPECT_EQ(giverNow.value(key), giver.value(key)) << "the giver's " << key;
    const QVariantMap received = post(
        "gift/giftrecord.html", { { "page", 1 }, { "pageSize", 60 }, { "uid", "10003" } }, "10003")
                                     .value("list")
                                     .toList()
                                     .value(0)
                                     .toMap();
    EXPECT_EQ(received.value("gid").toString(), "105") << "the anchor's gift messages";
    EXPECT_EQ(space("10003", "10001").value("isfriend").toString(), "1") << "the friendship";
    EXPECT_EQ(space("10102", "10001").value("markName").toString(), "猫猫") << "the remark";
    EXPECT_EQ(code("task/prize.html", { { "tid", "202" } }, "10004"), -2) << "claimed once";
    EXPECT_EQ(space("10003", "10002").value("black").toString(), "1") << "the blacklist";
    const QVariantList fans
        = post("zone/follow.html", { { "userid", "10003" }, { "page", 1 } }, "10001")
              .value("data")
              .toList();
    EXPECT_EQ(fans.size(), 1) << "the follow";
    EXPECT_EQ(fans.value(0).toMap().value("uid").toString(), "10002");

    // The sender heard no receipt it trusted and sends again: only receipted.
    FrameClient sender(port("message"));
    ASSERT_TRUE(sender.verify(10002, "phone"));
    sender.send(2001, 10002, text);
    ASSERT_TRUE(sender.waitFor(2001));
    FrameClient peer(port("message"));
    ASSERT_TRUE(peer.verify(10001, "phone"));
    ASSERT_TRUE(peer.probe(10001, "probe-after"));
    EXPECT_EQ(peer.deliveredMsgids().count(msgid), 1);
    // The completed account's session is known still: no sign-in elsewhere.
    FrameClient late(port("message"));
    ASSERT_TRUE(late.verify(10008, "phone"));
    EXPECT_FALSE(late.waitFor(StandinMessageSocketServer::kSignedInElsewhere, 300));
}

// A stand-in in this process keeping its world in a folder.
StandinService::Options keptIn(const QString &dir)
{
    StandinService::Options options;
    options.stateDir = dir;
    return options;
}

// A state database SQLite cannot read is set aside whole, never written over,
// and the service starts from the seed with a fresh one beside it.
TEST(StandinStateTest, AnUnreadableStateDatabaseIsSetAsideAndNeverOverwritten)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString kept = work.filePath("kept");
    {
        // A real database first, with texts waiting for an offline user.
        StandinService service(keptIn(kept));
        for (int i = 0; i < 20; ++i)
            service.messageSocket().push(10001, 2034, { { "msgid", QString("w%1").arg(i) } });
    }
    QFile real(QDir(kept).filePath(StandinStateStore::kFileName));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    real.close();
    ASSERT_GT(whole.size(), 4096);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "cut in half", whole.left(whole.size() / 2) },
        { "garbage", QByteArray(8192, 'x') },
        { "a JSON list", "[]" },
        { "a header, then garbage", whole.left(100) + QByteArray(8000, '\x5a') },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(StandinStateStore::kFileName);
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.bytes);
        damaged.close();

        StandinService service(keptIn(folder.path()));
        ASSERT_TRUE(service.context().state.isKept()) << "a fresh database beside it";
        service.messageSocket().push(10001, 2034, { { "msgid", "after" } });
        const QStringList aside
            = QDir(folder.path())
                  .entryList({ QStringLiteral("standin.sqlite.unreadable-*") }, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile setAside(QDir(folder.path()).filePath(aside.first()));
        ASSERT_TRUE(setAside.open(QIODevice::ReadOnly));
        EXPECT_EQ(setAside.readAll(), c.bytes) << "kept as it was";
        EXPECT_EQ(service.messageSocket().offlineCount(10001), 1);
    }
    // The sound one reads back whole.
    StandinService again(keptIn(kept));
    EXPECT_EQ(again.messageSocket().offlineCount(10001), 20);
}

// Texts to an offline peer cost one small write each, not the mailbox
// rewritten: the rows written grow with the texts, whatever waits already.
TEST(StandinStateTest, EachTextIsOneSmallWrite)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    StandinService service(keptIn(work.path()));
    ASSERT_TRUE(service.start());
    const StandinStateStore &state = service.context().state;
    FrameClient sender(service.port("message"));
    ASSERT_TRUE(sender.verify(10002, "phone"));
    constexpr int kTexts = 3000;
    const qint64 before = state.rowsWritten();
    for (int i = 0; i < kTexts; ++i)
        sender.send(2001, 10002,
            { { "touid", "10001" }, { "msgid", QString("t%1").arg(i) }, { "content", "在吗" } });
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return service.messageSocket().offlineCount(10001) == kTexts; }, 60'000));
    // The text and its msgid; now and then a sync of the rest of the world.
    EXPECT_LE(state.rowsWritten() - before, 2 * kTexts + 100);

    FrameClient peer(service.port("message"));
    const qint64 delivered = state.rowsWritten();
    ASSERT_TRUE(peer.verify(10001, "phone"));
    ASSERT_TRUE(lqtest::waitUntil([&] { return peer.deliveredMsgids().size() >= kTexts; }, 60'000));
    EXPECT_LE(state.rowsWritten() - delivered, 2 * kTexts + 100) << "moved to unreceipted";
    const qint64 receipted = state.rowsWritten();
    for (int i = 0; i < kTexts; ++i)
        peer.send(1003, 10001, { { "msgid", QString("t%1").arg(i) } });
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return service.messageSocket().unreceiptedCount(10001) == 0; }, 60'000));
    EXPECT_LE(state.rowsWritten() - receipted, kTexts + 100);
}

// "standin/restart.html" brings a socket back on its port; while another
// program holds the port it tries again, and listens once the port is free.
TEST(StandinStateTest, ASocketComesBackOnceItsPortIsFree)
{
    auto &loop = platform::RunLoop::main();
    loop.useManualClock();
    StandinService service;
    ASSERT_TRUE(service.start());
    StandinMessageSocketServer &socket = service.messageSocket();
    const quint16 port = socket.port();
    socket.goDownFor(1000);
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, port));
    loop.advance(1000 + 10 * StandinMessageSocketServer::kComeBackEveryMs);
    EXPECT_TRUE(socket.isDown()) << "still trying";
    squatter.close();
    loop.advance(StandinMessageSocketServer::kComeBackEveryMs);
    EXPECT_FALSE(socket.isDown());
    EXPECT_EQ(socket.port(), port);
    FrameClient back(port);
    EXPECT_TRUE(back.verify(10001, "phone")) << "listening on its port again";
    loop.useSystemClock();
}

} // namespace
