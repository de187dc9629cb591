// 10,000 received text frames from 10 peers filed through the push batch
// writer (one burst, one transaction), next to raw prepared inserts of the same
// rows into the same kind of tables: the sqlite3 C API, one prepared insert per
// table, values bound as UTF-8, one transaction, the rows prepared before timing.
// Both files run in WAL mode with NORMAL syncing and index msgid and time, as
// the user's database does.
#include "BenchRatio.h"
#include "LQDBHelper.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatMessageModel.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQStorageTables.h"
#include "UserDatabase.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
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
        LQDBHelper::deleteAllDataFromTableWithName(QString("SingleChat%1Table").arg(20'000 + p));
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

void BM_RawPreparedInserts(benchmark::State &state, const QString &path)
{
    // The row values as UTF-8, per frame: cid, time, isread, uid, nickname, content, msgid.
    struct Row {
        int table;
        std::array<QByteArray, 7> values;
    };
    QList<Row> rows;
    for (int i = 0; i < kFrames; ++i) {
        const qint64 peer = 20'000 + i % kPeers;
        const QVariantMap body = bodyOf(i, peer);
        rows << Row { int(peer % kPeers),
            { QByteArray("2001"), QByteArray::number(1'700'000'000'000 + i), QByteArray("0"),
                QByteArray::number(peer), body["userinfo"].toMap()["nickname"].toString().toUtf8(),
                body["content"].toString().toUtf8(), body["msgid"].toString().toUtf8() } };
    }

    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    run(db, "PRAGMA journal_mode = WAL");
    run(db, "PRAGMA synchronous = NORMAL");
    const QStringList columns = LQBaseModel::allPropertyNames<LQSingleChatMessageModel>();
    std::array<sqlite3_stmt *, kPeers> inserts {};
    for (int p = 0; p < kPeers; ++p) {
        run(db,
            QString("CREATE TABLE IF NOT EXISTS [raw%1] ([%2] TEXT)")
                .arg(p)
                .arg(columns.join("] TEXT, ["))
                .toUtf8());
        run(db,
            QString("CREATE INDEX IF NOT EXISTS [raw%1_msgid] ON [raw%1] ([msgid])")
                .arg(p)
                .toUtf8());
        run(db,
            QString("CREATE INDEX IF NOT EXISTS [raw%1_time] ON [raw%1] ([time])").arg(p).toUtf8());
        const QByteArray sql
            = QString("INSERT INTO [raw%1] ([cid], [time], [isread], [uid], [nickname], [content], "
                      "[msgid]) VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .arg(p)
                  .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &inserts[size_t(p)], nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int p = 0; p < kPeers; ++p)
            run(db, QString("DELETE FROM [raw%1]").arg(p).toUtf8());
        state.ResumeTiming();
        run(db, "BEGIN");
        for (const Row &row : rows) {
            sqlite3_stmt *insert = inserts[size_t(row.table)];
            for (int v = 0; v < 7; ++v)
                sqlite3_bind_text(insert, v + 1, row.values[size_t(v)].constData(),
                    int(row.values[size_t(v)].size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        run(db, "COMMIT");
    }
    for (sqlite3_stmt *insert : inserts)
        sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The floor of the writer's own statements: the same rows as the writer files
// them (a look-up of the msgid, then an insert binding every column of the
// chat row, NULL where the frame has nothing), raw C API, one transaction.
// What the writer adds over this is its own work.
void BM_RawInsertIfAbsent(benchmark::State &state, const QString &path)
{
    const QStringList columns = LQBaseModel::allPropertyNames<LQSingleChatMessageModel>();
    const QStringList filled { "cid", "time", "isread", "uid", "nickname", "content", "msgid" };
    struct Row {
        int table;
        std::vector<QByteArray> values; // one per column; null: NULL
    };
    QList<Row> rows;
    for (int i = 0; i < kFrames; ++i) {
        const qint64 peer = 20'000 + i % kPeers;
        const QVariantMap body = bodyOf(i, peer);
        const QByteArray given[] = { QByteArray("2001"), QByteArray::number(1'700'000'000'000 + i),
            QByteArray("0"), QByteArray::number(peer),
            body["userinfo"].toMap()["nickname"].toString().toUtf8(),
            body["content"].toString().toUtf8(), body["msgid"].toString().toUtf8() };
        Row row { int(peer % kPeers), std::vector<QByteArray>(size_t(columns.size())) };
        for (qsizetype f = 0; f < filled.size(); ++f)
            row.values[size_t(columns.indexOf(filled[f]))] = given[f];
        rows << row;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    run(db, "PRAGMA journal_mode = WAL");
    run(db, "PRAGMA synchronous = NORMAL");
    const size_t key = size_t(columns.indexOf("msgid"));
    std::array<sqlite3_stmt *, kPeers> inserts {}, checks {};
    for (int p = 0; p < kPeers; ++p) {
        run(db,
            QString("CREATE TABLE IF NOT EXISTS [floor%1] ([%2] TEXT)")
                .arg(p)
                .arg(columns.join("] TEXT, ["))
                .toUtf8());
        run(db,
            QString("CREATE INDEX IF NOT EXISTS [floor%1_msgid] ON [floor%1] ([msgid])")
                .arg(p)
                .toUtf8());
        run(db,
            QString("CREATE INDEX IF NOT EXISTS [floor%1_time] ON [floor%1] ([time])")
                .arg(p)
                .toUtf8());
        const QByteArray check
            = QString("SELECT 1 FROM [floor%1] WHERE [msgid] = ? LIMIT 1").arg(p).toUtf8();
        sqlite3_prepare_v2(db, check.constData(), int(check.size()), &checks[size_t(p)], nullptr);
        const QByteArray sql
            = QString("INSERT INTO [floor%1] ([%2]) VALUES (%3)")
                  .arg(p)
                  .arg(columns.join("], ["), QStringList(columns.size(), "?").join(", "))
                  .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &inserts[size_t(p)], nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int p = 0; p < kPeers; ++p)
            run(db, QString("DELETE FROM [floor%1]").arg(p).toUtf8());
        state.ResumeTiming();
        run(db, "BEGIN");
        for (const Row &row : rows) {
            sqlite3_stmt *check = checks[size_t(row.table)];
            sqlite3_bind_text(
                check, 1, row.values[key].constData(), int(row.values[key].size()), SQLITE_STATIC);
            const bool present = sqlite3_step(check) == SQLITE_ROW;
            sqlite3_reset(check);
            if (present)
                continue;
            sqlite3_stmt *insert = inserts[size_t(row.table)];
            for (size_t v = 0; v < row.values.size(); ++v) {
                const QByteArray &value = row.values[v];
                if (value.isNull())
                    sqlite3_bind_null(insert, int(v) + 1);
                else
                    sqlite3_bind_text(
                        insert, int(v) + 1, value.constData(), int(value.size()), SQLITE_STATIC);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        run(db, "COMMIT");
    }
    for (sqlite3_stmt *check : checks)
        sqlite3_finalize(check);
    for (sqlite3_stmt *insert : inserts)
        sqlite3_finalize(insert);
    sqlite3_close(db);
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
            { .label = "the writer's own statement, raw / raw prepared inserts (its floor)",
                .measured = "RawInsertIfAbsent",
                .baseline = "RawPrepared",
                .speed = true,
                .cpuTime = true } });
}
