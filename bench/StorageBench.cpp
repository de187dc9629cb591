// 10,000 rows written by key in one batch (delete-then-insert per row, one
// transaction) next to raw prepared inserts in one transaction.
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQDBTableCatalog.h"
#include "Settings.h"
#include "SqliteDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

// Times two ways of filling an emptied SQLite table with the same generated rows and compares
// their speed. main points the settings at a temporary directory, then registers the table, sets
// the user id and creates table and index, all before either benchmark runs. One benchmark writes
// through LQDBHelper, the other through its own connection to a separate file, so neither touches
// the other's rows. Emptying the table stays outside the timing on both sides.
constexpr int kRows = 10'000;
const QString kTable = QStringLiteral("BenchAnchorTable");
const QStringList kColumns { "roomId", "nickname", "city", "time" };

// Room ids run from 0 to 9999 without a repeat, so in an emptied table no row replaces another.
// The map keys are the names in kColumns, and the times, held as text, run from 1700000000000 to
// 1700000009999.
QVariantList makeRows()
{
    QVariantList rows;
    for (int i = 0; i < kRows; ++i)
        rows << QVariantMap { { "roomId", QString::number(i) },
            { "nickname", QStringLiteral("anchor %1").arg(i) }, { "city", "sh" },
            { "time", QString::number(1'700'000'000'000LL + i) } };
    return rows;
}

void BM_WriteByKeyBatch(benchmark::State &state)
{
    const QVariantList rows = makeRows();
    for (auto _ : state) {
        // Without this untimed clearing, every pass after the first would replace the 10,000 rows
        // of the one before instead of adding new ones.
        state.PauseTiming();
        LQDBHelper::deleteAllDataFromTableWithName(kTable);
        state.ResumeTiming();
        if (!LQDBHelper::writeMultiDictToTableWithName(kTable, rows, QString("roomId")))
            state.SkipWithError("write failed");
    }
}

void BM_RawPreparedInserts(benchmark::State &state, const QString &path)
{
    const QVariantList rows = makeRows();
    platform::SqliteDatabase db;
    db.open(path);
    // The same file settings and key index as the user's database.
    db.execute({ "PRAGMA journal_mode = WAL", {} });
    db.execute({ "PRAGMA synchronous = NORMAL", {} });
    // The file outlives one call, and the benchmark library may call this function several times
    // while it settles the iteration count, hence IF NOT EXISTS here and on the index.
    db.execute({ "CREATE TABLE IF NOT EXISTS [raw] ([roomId] TEXT, [nickname] TEXT, [city] TEXT, "
                 "[time] TEXT)",
        {} });
    db.execute({ "CREATE INDEX IF NOT EXISTS [raw_roomId] ON [raw] ([roomId])", {} });
    for (auto _ : state) {
        state.PauseTiming();
        db.execute({ "DELETE FROM [raw]", {} });
        state.ResumeTiming();
        db.transaction([&rows](platform::SqliteDatabase &d) {
            for (const QVariant &row : rows) {
                const QVariantMap r = row.toMap();
                // Values bind by position, so their order must follow the columns of the CREATE
                // TABLE above.
                if (!d.execute({ "INSERT INTO [raw] VALUES (?, ?, ?, ?)",
                        { r["roomId"], r["nickname"], r["city"], r["time"] } }))
                    return false;
            }
            return true;
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    platform::Settings::shared().set("data-dir", dir.path());
    LQDBTableCatalog::shared().addLoginTable(kTable, kColumns);
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = "90001";
    // Writes by key find their rows through an index, as the real tables do.
    if (!LQDBCreateTable::createBatabaseTables()
        || !LQDBManager::executeSyncUpdate({ "CREATE INDEX IF NOT EXISTS [BenchAnchorTable_roomId] "
                                             "ON [BenchAnchorTable] ([roomId])",
            {} })) {
        std::fprintf(stderr, "cannot create the bench tables\n");
        return 1;
    }
    // The 10000 in both names is plain text; the row count itself comes from kRows.
    benchmark::RegisterBenchmark("BM_WriteByKeyBatch/10000", BM_WriteByKeyBatch)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "BM_RawPreparedInserts/10000", BM_RawPreparedInserts, dir.path() + "/raw.sqlite")
        ->Unit(benchmark::kMillisecond);
    return bench::runBenchmarks(argc, argv,
        { { .label = "write by key / raw prepared inserts (10,000 rows, one transaction each)",
            .measured = "WriteByKey",
            .baseline = "RawPrepared",
            .speed = true } });
}
