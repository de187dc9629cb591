// Both users chat while the stand-in cuts the user's connection again and
// again and the user's client is killed once mid-burst and started again:
// nothing receipted is lost, nothing is stored twice, every message the user
// sent ends received or failed, and none shows as received that the service
// never got. Each step waits for what the client has done, not for a time:
// a client slowed down by a busy machine is cut and killed at the same
// points of its burst as a quick one, and a connection is cut only once it
// has carried one of the user's own messages (a slow client, verified late,
// would otherwise be cut before it ever sends). How many of its messages get
// through is not fixed: one that waits past its receipt time-out (the
// client's own clock) fails by design.
#include "RealTime.h"
#include "SqliteDatabase.h"
#include "StandinMessageSocketServer.h"
#include "StandinService.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace
{

constexpr qint64 kUser = 10001;
constexpr qint64 kPeer = 10002;
// Short, so that messages lost in a cut fail within the test.
constexpr int kReceiptTimeOutMs = 3000;

void spin(int ms)
{
    lqtest::waitUntil([] { return false; }, ms);
}

class ChatClient
{
public:
    ChatClient(const QString &dir, quint16 port, int first, int count)
    {
        m_process.start(QStringLiteral(LQ_CHAT_CLIENT),
            { dir, QString::number(port), QString::number(first), QString::number(count),
                QString::number(kReceiptTimeOutMs) });
        m_process.waitForStarted(5000);
    }
    ~ChatClient() { kill(); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The msgids whose pending rows the client committed.
    QStringList stored()
    {
        m_output += m_process.readAllStandardOutput();
        QStringList msgids;
        for (const QByteArray &line : m_output.split('\n')) {
            if (line.startsWith("stored "))
                msgids << QString::fromUtf8(line.mid(7));
        }
        return msgids;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

TEST(StandinChatCutsTest, CutsAndAKillLoseNothingReceiptedAndDoubleNothing)
{
    StandinService service;
    ASSERT_TRUE(service.start());
    auto &server = service.messageSocket();
    QTemporaryDir dir;
    const quint16 port = service.port("message");

    int peerSent = 0;
    const auto relayedCount = [&] { return server.relayed.value(kUser).size(); };
    qsizetype relayedAtCut = 0;
    // Whether the service relayed one of this client's messages since the
    // last cut (frames of a killed client may still arrive after it died).
    const auto carriedOwn = [&](ChatClient &client) {
        const QStringList since = server.relayed.value(kUser).mid(relayedAtCut);
        const QStringList own = client.stored();
        return std::any_of(
            since.begin(), since.end(), [&](const QString &msgid) { return own.contains(msgid); });
    };
    // The peer talks, a message every 10 ms, until the client has stored
    // that many of its own and, if asked, its connection has carried one.
    const auto peerTalksUntil = [&](ChatClient &client, int ownStored, bool carried) {
        const bool done = lqtest::waitUntil(
            [&] {
                server.deliver(kUser,
                    { 2005,
                        { { "msgid", QString("p-%1").arg(peerSent) }, { "content", "来自对方" } },
                        kPeer, 2001 });
                ++peerSent;
                spin(10);
                return client.stored().size() >= ownStored && (!carried || carriedOwn(client));
            },
            platform::realTimeLimitMs(60'000));
        relayedAtCut = relayedCount();
        return done;
    };

    auto client = std::make_unique<ChatClient>(dir.path(), port, 0, 80);
    ASSERT_TRUE(peerTalksUntil(*client, 20, true)) << "no own message relayed";
    server.cutConnectionsOf(kUser);
    ASSERT_TRUE(peerTalksUntil(*client, 50, false));
    client->kill(); // mid-burst: frames both ways, the writer's batch open
    QStringList storedByUser = client->stored();
    ASSERT_LT(storedByUser.size(), 80) << "killed after its burst";
    client = std::make_unique<ChatClient>(dir.path(), port, 80, 80);
    ASSERT_TRUE(peerTalksUntil(*client, 40, true)) << "no own message relayed after the kill";
    server.cutConnectionsOf(kUser);
    ASSERT_TRUE(peerTalksUntil(*client, 80, false));

    // Quiet: everything delivered gets stored and receipted.
    EXPECT_TRUE(lqtest::waitUntil(
        [&] { return server.unreceiptedCount(kUser) == 0 && server.offlineCount(kUser) == 0; },
        platform::realTimeLimitMs(20'000)));
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.path() + "/10001.sqlite"));
    QMap<QString, int> copies;
    QMap<QString, QString> status, failed;
    const auto readRows = [&] {
        copies.clear();
        const auto rows = db.query(
            { "SELECT [msgid], [status], [isFail] FROM [PeerChatTable] WHERE [peer] = '10002'",
                {} });
        for (const auto &row : rows.value_or(platform::SqlRows {})) {
            const QString msgid = row.value("msgid").toString();
            ++copies[msgid];
            status[msgid] = row.value("status").toString();
            failed[msgid] = row.value("isFail").toString();
        }
    };
    // Every own message ends: received, or failed by its receipt time-out.
    EXPECT_TRUE(lqtest::waitUntil(
        [&] {
            const QStringList mine = storedByUser + client->stored();
            readRows();
            return std::all_of(mine.begin(), mine.end(), [&](const QString &msgid) {
                return status.value(msgid) == "1" || failed.value(msgid) == "1";
            });
        },
        platform::realTimeLimitMs(20'000)));
    storedByUser += client->stored();
    client->kill();
    readRows();
    storedByUser.removeDuplicates();
    for (auto it = copies.begin(); it != copies.end(); ++it)
        EXPECT_EQ(it.value(), 1) << "doubled: " << it.key().toStdString();

    const QStringList receipted = server.receipts.value(kUser);
    EXPECT_EQ(QSet<QString>(receipted.begin(), receipted.end()).size(), peerSent)
        << "every peer message receipted";
    for (const QString &msgid : receipted)
        EXPECT_EQ(copies.value(msgid), 1) << "receipted, not stored: " << msgid.toStdString();

    const QStringList relayed = server.relayed.value(kUser);
    EXPECT_FALSE(relayed.isEmpty());
    for (const QString &msgid : relayed)
        EXPECT_EQ(copies.value(msgid), 1) << "sent, not stored: " << msgid.toStdString();
    for (const QString &msgid : storedByUser) {
        EXPECT_EQ(copies.value(msgid), 1) << msgid.toStdString();
        // Received only what the service got; the rest failed, never both.
        if (status.value(msgid) == "1") {
            EXPECT_TRUE(relayed.contains(msgid))
                << "shown received, never sent: " << msgid.toStdString();
            EXPECT_NE(failed.value(msgid), "1") << "received and failed: " << msgid.toStdString();
        } else {
            EXPECT_TRUE(status.value(msgid).isEmpty()) << msgid.toStdString();
            EXPECT_EQ(failed.value(msgid), "1") << "left waiting: " << msgid.toStdString();
        }
    }
}
