// The sockets' sessions: one message connection per signed-in user, and what
// a user's sessions hold (the room entered, the messages delivered and
// receipted) across a restart of the real process with the same state folder.
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "StandinMessageSocketServer.h"
#include "StandinTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

} // namespace
