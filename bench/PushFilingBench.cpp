// 10,000 received text frames from 10 peers filed through the push batch
// writer (one burst, one transaction), next to raw prepared inserts of the same
// rows into the same kind of tables: the sqlite3 C API, one prepared insert per
// table, values bound as UTF-8, one transaction, the rows prepared before timing.
// Both files run in WAL mode with NORMAL syncing and index msgid, time and the
// unread rows, as the user's database does. The receipts the socket sends after the commit
// are not filing and are left out.
#include "BenchRatio.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQStorageTables.h"
#include "UserDatabase.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{

constexpr int kFrames = 10'000;
constexpr int kPeers = 10;

QVariantMap bodyOf(int i, qint64 peer)
{
    return { { "msgid", QString("msg-%1").arg(i) },
        { "content", QString("message number %1").arg(i) },
        { "userinfo",
            QVariantMap { { "uid", peer }, { "nickname", QString("peer %1").arg(peer) } } } };
}

// The frames as the socket delivers them.
QByteArray stream()
{
    QByteArray bytes;
    for (int i = 0; i < kFrames; ++i) {
        const qint64 peer = 20'000 + i % kPeers;
        const QString json = QString::fromUtf8(
            QJsonDocument::fromVariant(bodyOf(i, peer)).toJson(QJsonDocument::Compact));
        bytes += LQSocketMessageParse::encoderDataWithModel(LQSocketMessageModel("L", "Q", 2, 1,
            2001, 0, json.toUtf8().size(), peer, 1'700'000'000'000 + i, 0, 382, json));
    }
    return bytes;
}

// Fresh records cut from the bytes, bodies not yet read.
QList<LQSocketMessagePtr> cutFrames(const QByteArray &bytes)
{
    LQSocketMessageQueue queue;
    queue.addAcceptMessageWithData(bytes);
    QList<LQSocketMessagePtr> frames;
    while (queue.isHaveAcceptMessage())
        frames << queue.readAcceptMessage();
    return frames;
}

void clearChatTables()
{
    for (int p = 0; p < kPeers; ++p)
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(QString::number(20'000 + p));
}

void BM_PushFilingBatchWriter(benchmark::State &state)
{
    const QByteArray bytes = stream();
    LQSocketMessageDBOperate writer;
    for (auto _ : state) {
        state.PauseTiming();
        clearChatTables();
        const QList<LQSocketMessagePtr> frames = cutFrames(bytes);
        state.ResumeTiming();
        for (const LQSocketMessagePtr &frame : frames)
            writer.addSocketMessageWithModel(frame);
        writer.writeSocketMessageToDataBase();
    }
}

bool run(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The row values as UTF-8, per frame: cid, time, isread, uid, nickname, content, msgid.
constexpr std::array<const char *, 7> kRawColumns { "cid", "time", "isread", "uid", "nickname",
    "content", "msgid" };
constexpr size_t kRawMsgid = 6;
struct RawRow {
    int table;
    std::array<QByteArray, kRawColumns.size()> values;
};

QList<RawRow> rawRows()
{
    QList<RawRow> rows;
    for (int i = 0; i < kFrames; ++i) {
        const qint64 peer = 20'000 + i % kPeers;
        const QVariantMap body = bodyOf(i, peer);
        rows << RawRow { int(peer % kPeers),
            { QByteArray("2001"), QByteArray::number(1'700'000'000'000 + i), QByteArray("0"),
                QByteArray::number(peer), body["userinfo"].toMap()["nickname"].toString().toUtf8(),
                body["content"].toString().toUtf8(), body["msgid"].toString().toUtf8() } };
    }
    return rows;
}

// A file in WAL mode with NORMAL syncing and a chat table per peer named
// prefix<n>, with every column of a chat row, its msgid and time indexes and
// an index of its unread rows (each new row is one), each with its insert of
// the row values prepared.
class RawFile
{
public:
    RawFile(const QString &path, const QString &prefix)
        : m_prefix(prefix)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            return;
        run(m_db, "PRAGMA journal_mode = WAL");
        run(m_db, "PRAGMA synchronous = NORMAL");
        const QStringList columns = LQBaseModel::allPropertyNames<LQSingleChatMessageModel>();
        QStringList named;
        for (const char *column : kRawColumns)
            named << column;
        for (int p = 0; p < kPeers; ++p) {
            const QString table = QString("[%1%2]").arg(prefix).arg(p);
            run(m_db,
                QString("CREATE TABLE IF NOT EXISTS %1 ([%2] TEXT)")
                    .arg(table, columns.join("] TEXT, ["))
                    .toUtf8());
            for (const char *indexed : { "msgid", "time" })
                run(m_db,
                    QString("CREATE INDEX IF NOT EXISTS [%1%2_%3] ON %4 ([%3])")
                        .arg(prefix)
                        .arg(p)
                        .arg(indexed, table)
                        .toUtf8());
            run(m_db,
                QString("CREATE INDEX IF NOT EXISTS [%1%2_unread] ON %3 ([uid]) WHERE %4")
                    .arg(prefix)
                    .arg(p)
                    .arg(table, LQSingleChatUnreadCounts::kUnread)
                    .toUtf8());
            m_inserts[size_t(p)] = prepare(
                QString("INSERT INTO %1 ([%2]) VALUES (%3)")
                    .arg(table, named.join("], ["), QStringList(named.size(), "?").join(", ")));
        }
        m_ready = std::find(m_inserts.begin(), m_inserts.end(), nullptr) == m_inserts.end();
    }
    ~RawFile()
    {
        for (sqlite3_stmt *statement : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }
    bool ready() const { return m_ready; }
    sqlite3 *db() const { return m_db; }
    QString table(int peer) const { return QString("[%1%2]").arg(m_prefix).arg(peer); }
    sqlite3_stmt *prepare(const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
        if (statement)
            m_statements.push_back(statement);
        return statement;
    }
    void clear()
    {
        for (int p = 0; p < kPeers; ++p)
            run(m_db, QString("DELETE FROM %1").arg(table(p)).toUtf8());
    }
    // Binds the row's values to its table's insert and runs it.
    void insert(const RawRow &row)
    {
        sqlite3_stmt *insert = m_inserts[size_t(row.table)];
        for (size_t v = 0; v < row.values.size(); ++v)
            sqlite3_bind_text(insert, int(v) + 1, row.values[v].constData(),
                int(row.values[v].size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }

private:
    QString m_prefix;
    sqlite3 *m_db = nullptr;
    std::array<sqlite3_stmt *, kPeers> m_inserts {};
    std::vector<sqlite3_stmt *> m_statements;
    bool m_ready = false;
};

void BM_RawPreparedInserts(benchmark::State &state, const QString &path)
{
    const QList<RawRow> rows = rawRows();
    RawFile file(path, "raw");
    if (!file.ready()) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        file.clear();
        state.ResumeTiming();
        run(file.db(), "BEGIN");
        for (const RawRow &row : rows)
            file.insert(row);
        run(file.db(), "COMMIT");
    }
}

// The floor of the writer's own statements: the same rows as the writer files
// them, by conversation (one look-up of the burst's msgids in the msgid index,
// then an insert of the columns each new row sets, then the conversation's
// unread count), raw C API, one transaction. What the writer adds over this
// is its own work.
void BM_RawInsertIfAbsent(benchmark::State &state, const QString &path)
{
    std::array<QList<RawRow>, kPeers> byPeer;
    for (const RawRow &row : rawRows())
        byPeer[size_t(row.table)] << row;
    std::array<QByteArray, kPeers> msgids; // each peer's as a JSON array
    for (int p = 0; p < kPeers; ++p) {
        QByteArrayList quoted;
        for (const RawRow &row : std::as_const(byPeer[size_t(p)]))
            quoted << '"' + row.values[kRawMsgid] + '"';
        msgids[size_t(p)] = '[' + quoted.join(',') + ']';
    }
    RawFile file(path, "floor");
    run(file.db(),
        "CREATE TABLE IF NOT EXISTS [counts] ([name] TEXT PRIMARY KEY, [unread] INTEGER)");
    std::array<sqlite3_stmt *, kPeers> lookups {};
    for (int p = 0; p < kPeers; ++p)
        lookups[size_t(p)] = file.prepare(QString("SELECT t.[msgid] FROM json_each(?) AS j CROSS "
                                                  "JOIN %1 AS t ON t.[msgid] = j.[value]")
                                              .arg(file.table(p)));
    sqlite3_stmt *count = file.prepare("INSERT INTO [counts] ([name], [unread]) VALUES (?, ?) ON "
                                       "CONFLICT ([name]) DO UPDATE SET [unread] = [unread] + "
                                       "excluded.[unread]");
    if (!file.ready() || !count
        || std::find(lookups.begin(), lookups.end(), nullptr) != lookups.end()) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        file.clear();
        state.ResumeTiming();
        run(file.db(), "BEGIN");
        for (int p = 0; p < kPeers; ++p) {
            sqlite3_stmt *lookup = lookups[size_t(p)];
            sqlite3_bind_text(lookup, 1, msgids[size_t(p)].constData(),
                int(msgids[size_t(p)].size()), SQLITE_STATIC);
            std::vector<std::string> stored;
            while (sqlite3_step(lookup) == SQLITE_ROW)
                stored.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(lookup, 0)));
            sqlite3_reset(lookup);
            // A repeated msgid adds nothing, within the burst too.
            std::unordered_set<std::string_view> taken(stored.begin(), stored.end());
            int unread = 0;
            for (const RawRow &row : std::as_const(byPeer[size_t(p)])) {
                const QByteArray &msgid = row.values[kRawMsgid];
                if (taken.emplace(msgid.constData(), size_t(msgid.size())).second) {
                    file.insert(row);
                    ++unread;
                }
            }
            const QByteArray name = file.table(p).toUtf8();
            sqlite3_bind_text(count, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_int(count, 2, unread);
            sqlite3_step(count);
            sqlite3_reset(count);
        }
        run(file.db(), "COMMIT");
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bench::UserDatabase user("90002");
    if (!user.ready())
        return 1;
    // Five repetitions each, the ratios taken of the CPU time of every thread
    // (the writer hands its statements to the database queue's thread): the
    // wall time of a thread that waits for another swings with the load of a
    // shared machine, the work done does not.
    benchmark::RegisterBenchmark("BM_PushFilingBatchWriter/10000", BM_PushFilingBatchWriter)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark(
        "BM_RawPreparedInserts/10000", BM_RawPreparedInserts, user.file("raw.sqlite"))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark(
        "BM_RawInsertIfAbsent/10000", BM_RawInsertIfAbsent, user.file("floor.sqlite"))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->Repetitions(5);
    return bench::runBenchmarks(argc, argv,
        { { .label = "push filing through the batch writer / raw prepared inserts (10,000 frames)",
              .measured = "PushFiling",
              .baseline = "RawPrepared",
              .target = bench::atLeast(0.5),
              .speed = true,
              .cpuTime = true },
            { .label = "the writer's own statements, raw / raw prepared inserts (its floor)",
                .measured = "RawInsertIfAbsent",
                .baseline = "RawPrepared",
                .speed = true,
                .cpuTime = true } });
}
