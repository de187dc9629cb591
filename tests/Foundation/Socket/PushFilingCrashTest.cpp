// The batch writer's process killed in the middle of a burst: the file opens,
// is whole, and holds every row of every committed burst and nothing of half a
// burst.
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// The writer reports each burst on its standard output once it is committed. The test kills it
// after the fifth report and compares the file with the last number read.
TEST(PushFilingCrashTest, AKilledWriterLeavesEveryCommittedBurstAndASoundFile)
{
    QTemporaryDir dir;
    QProcess writer;
    writer.start(QStringLiteral(LQ_PUSHFILING_WRITER), { dir.path() });
    ASSERT_TRUE(writer.waitForStarted(5000));
    int committed = 0;
    QByteArray output;
    while (committed < 5 && writer.waitForReadyRead(10'000)) {
        output += writer.readAllStandardOutput();
        // The whole output is split again on each read, since a line may arrive in pieces; the
        // last matching line decides.
        const auto lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
        static const QRegularExpression line(QStringLiteral("^committed (\\d+)$"));
        for (const QString &text : lines) {
            if (const auto match = line.match(text); match.hasMatch())
                committed = match.captured(1).toInt();
        }
    }
    writer.kill(); // SIGKILL: no destructor, no checkpoint, mid-transaction
    ASSERT_TRUE(writer.waitForFinished(5000));
    ASSERT_GE(committed, 5) << writer.readAllStandardError().toStdString();

    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.path() + "/90001.sqlite"));
    const auto check = db.query({ "PRAGMA integrity_check", {} });
    ASSERT_TRUE(check);
    ASSERT_EQ(check->size(), 1);
    EXPECT_EQ(check->first().value("integrity_check"), "ok");

    // The burst number lies between the first character of the msgid and the dash. For one shaped
    // like "x12-7" the dash is at position 4, so two characters from position 2 give "12".
    const auto counts
        = db.query({ "SELECT substr([msgid], 2, instr([msgid], '-') - 2) AS [burst], "
                     "COUNT(*) AS [rows], COUNT(DISTINCT [msgid]) AS "
                     "[distinct] FROM [PeerChatTable] WHERE [peer] = '20001' GROUP BY [burst]",
            {} });
    ASSERT_TRUE(counts);
    QMap<int, int> rowsByBurst;
    for (const auto &row : *counts) {
        EXPECT_EQ(row.value("rows"), row.value("distinct"));
        rowsByBurst.insert(row.value("burst").toInt(), row.value("rows").toInt());
    }
    // A missing burst reads as 0 from value(), so a committed burst that was lost fails here too.
    for (int burst = 1; burst <= committed; ++burst)
        EXPECT_EQ(rowsByBurst.value(burst), 200) << "burst " << burst;
    // The file may hold bursts committed after the last report was read. Those are allowed, but
    // they must be whole as well.
    for (auto it = rowsByBurst.begin(); it != rowsByBurst.end(); ++it)
        EXPECT_EQ(it.value(), 200) << "burst " << it.key() << " is half there";
}
