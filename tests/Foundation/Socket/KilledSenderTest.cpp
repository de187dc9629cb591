// A client killed the moment its text is receipted: the service has the text
// and so must the sender's history.
#include "SqliteDatabase.h"
#include "StandinMessageSocketServer.h"
#include "StandinService.h"
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

// Runs the sender as a process of its own against a service living in this one, then reads the
// database file the sender left behind.
TEST(KilledSenderTest, ATextReceiptedJustBeforeTheKillIsInTheSendersHistory)
{
    StandinService service;
    ASSERT_TRUE(service.start());
    QTemporaryDir dir;
    const QString msgid = QStringLiteral("sent-then-killed");
    QProcess sender;
    sender.start(QStringLiteral(LQ_TEXT_SENDER),
        { dir.path(), QString::number(service.port("message")), msgid });
    ASSERT_TRUE(sender.waitForStarted(5000));
    // The test sends no signal itself; it waits up to 20 seconds for the sender to go down, and
    // the CrashExit below tells that from an ordinary exit.
    ASSERT_TRUE(lqtest::waitUntil([&] { return sender.state() == QProcess::NotRunning; }, 20'000));
    EXPECT_EQ(sender.exitStatus(), QProcess::CrashExit)
        << sender.readAllStandardError().toStdString();
    ASSERT_TRUE(sender.readAllStandardOutput().contains("sent " + msgid.toUtf8()));
    EXPECT_TRUE(service.messageSocket().relayed.value(10001).contains(msgid));

    // Opened once the process is gone, so the rows found are those that survived the kill.
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.path() + "/10001.sqlite"));
    const auto rows = db.query(
        { "SELECT [content], [uid] FROM [PeerChatTable] WHERE [peer] = '10002' AND [msgid] = ?",
            { msgid } });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1) << "the receipted text is not in the sender's history";
    EXPECT_EQ(rows->first().value("content"), QStringLiteral("刚发出的话"));
    EXPECT_EQ(rows->first().value("uid"), "10001");
}
