/*
 * Drives a platform::TcpSocket against a real QTcpServer on loopback and checks the delegate calls
 * it makes. The recorder turns each callback into one line of text, so order, tag and payload are
 * compared as plain strings. connectAndAccept() brings up both ends, after which a test acts on
 * the socket or on the peer and waits for the matching line. Time-outs run on the fixture's
 * hand-moved clock, while connections and data are real and have to be waited for. A test that
 * needs another connection replaces the socket and sets the delegate on the new one.
 */
#include "TcpSocket.h"

#include "RunLoop.h"
#include "TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace
{

struct Recorder : platform::TcpSocketDelegate {
    QStringList events;
    void socketDidConnect(platform::TcpSocket &, const QString &host, quint16) override
    {
        events << "connect " + host;
    }
    void socketDidRead(platform::TcpSocket &, const QByteArray &data, long tag) override
    {
        events << QStringLiteral("read %1 %2").arg(tag).arg(QString::fromUtf8(data));
    }
    void socketDidWrite(platform::TcpSocket &, long tag) override
    {
        events << QStringLiteral("wrote %1").arg(tag);
    }
    void socketDidDisconnect(platform::TcpSocket &, const QString &error) override
    {
        events << "closed " + error;
    }
};

class TcpSocketTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        socket->setDelegate(&recorder);
    }
    // Waits for both ends, since the client can report its connection before the server has a
    // pending one to hand out. The peer belongs to the server, as is usual for QTcpServer, so
    // nothing here deletes it.
    void connectAndAccept()
    {
        ASSERT_TRUE(socket->connectToHost("127.0.0.1", server.serverPort(), 1000));
        ASSERT_TRUE(lqtest::waitUntil(
            [&] { return socket->isConnected() && server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
    }
    // Matches a whole entry, not a part of one: "read 8 defgh" is found only if those bytes came
    // in a single read with tag 8.
    bool waitFor(const QString &event)
    {
        return lqtest::waitUntil([&] { return recorder.events.contains(event); });
    }

    QTcpServer server;
    Recorder recorder;
    // Declared after the recorder, so it is destroyed first and its delegate outlives it.
    std::unique_ptr<platform::TcpSocket> socket = platform::TcpSocket::create();
    QTcpSocket *peer = nullptr;
};

TEST_F(TcpSocketTest, ReadsOfAGivenLengthThenWhateverArrivesInOrder)
{
    connectAndAccept();
    // Both reads are queued before any data exists. Of the eight bytes sent, the first read takes
    // exactly three, "abc", and the read of length 0 takes the remaining "defgh".
    socket->readData(3, platform::TcpSocket::kNoTimeout, 7);
    socket->readData(0, platform::TcpSocket::kNoTimeout, 8);
    peer->write("abcdefgh");
    ASSERT_TRUE(waitFor("read 8 defgh"));
    EXPECT_EQ(recorder.events, QStringList({ "connect 127.0.0.1", "read 7 abc", "read 8 defgh" }));
}

TEST_F(TcpSocketTest, WritesReachThePeerAndReportTheirTags)
{
    connectAndAccept();
    socket->writeData("hello ", 1000, 1);
    socket->writeData("world", 1000, 2);
    ASSERT_TRUE(waitFor("wrote 2"));
    // A reported write does not mean the peer has the bytes yet, so the test also waits for all
    // 11: 6 of "hello " and 5 of "world".
    ASSERT_TRUE(lqtest::waitUntil([&] { return peer->bytesAvailable() == 11; }));
    EXPECT_EQ(peer->readAll(), QByteArray("hello world"));
    EXPECT_EQ(recorder.events.filter("wrote"), QStringList({ "wrote 1", "wrote 2" }));
}

TEST_F(TcpSocketTest, TimeOutsRunOnTheHandClock)
{
    // Connect: the clock moves before the loop ever sees the connection.
    ASSERT_TRUE(socket->connectToHost("127.0.0.1", server.serverPort(), 1000));
    advance(1000);
    EXPECT_EQ(recorder.events, QStringList({ "closed connect timed out" }));
    EXPECT_FALSE(socket->isConnected());

    // Read: a read of 10 bytes that gets 2 ends the connection after its time-out.
    recorder.events.clear();
    socket = platform::TcpSocket::create();
    socket->setDelegate(&recorder);
    connectAndAccept();
    socket->readData(10, 500, 1);
    peer->write("ab");
    // With a limit of 500, the connection must still stand at 499 and end at 500.
    advance(499);
    EXPECT_TRUE(socket->isConnected());
    advance(1);
    EXPECT_EQ(recorder.events.last(), "closed read timed out");
}

TEST_F(TcpSocketTest, EveryEndIsReportedOnce)
{
    // Refused: nobody listens on the port any more.
    const quint16 port = server.serverPort();
    server.close();
    ASSERT_TRUE(socket->connectToHost("127.0.0.1", port, 1000));
    ASSERT_TRUE(lqtest::waitUntil([&] { return !recorder.events.isEmpty(); }));
    EXPECT_TRUE(recorder.events.first().startsWith("closed "))
        << recorder.events.first().toStdString();
    // The bare "closed " is what an empty error leaves, so a refused connection has to bring a
    // text of its own.
    EXPECT_NE(recorder.events.first(), "closed ");

    // The peer closes.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    recorder.events.clear();
    socket = platform::TcpSocket::create();
    socket->setDelegate(&recorder);
    connectAndAccept();
    peer->close();
    // The two entries are the connect and the close; a second report of the close would not be
    // counted as success if it had already arrived.
    ASSERT_TRUE(lqtest::waitUntil([&] { return recorder.events.size() == 2; }));
    EXPECT_TRUE(recorder.events.last().startsWith("closed "));
    EXPECT_FALSE(socket->isConnected());

    // Our own disconnect: at once not connected, reported on the next turn without error.
    recorder.events.clear();
    socket = platform::TcpSocket::create();
    socket->setDelegate(&recorder);
    connectAndAccept();
    // Drops the connect entry, so whatever is recorded from here on comes from disconnect().
    recorder.events.clear();
    socket->disconnect();
    EXPECT_FALSE(socket->isConnected());
    EXPECT_TRUE(recorder.events.isEmpty());
    platform::RunLoop::main().runPending();
    EXPECT_EQ(recorder.events, QStringList({ "closed " }));
}

TEST_F(TcpSocketTest, StartingWithoutAnAddressFailsAtOnce)
{
    QString error;
    EXPECT_FALSE(socket->connectToHost("", 80, 1000, &error));
    EXPECT_FALSE(error.isEmpty());
    // Port 0 is refused even with a valid host, and without the optional error argument. Neither
    // failed start may reach the delegate.
    EXPECT_FALSE(socket->connectToHost("127.0.0.1", 0, 1000));
    EXPECT_TRUE(recorder.events.isEmpty());
}

} // namespace
