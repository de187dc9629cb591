// The conversation list's reload over 5,000 conversations (4,995 one-to-one
// rows whose chat tables hold read and unread messages, and the five fixed
// rows), next to raw prepared statements on the same file reading what the
// list reads: its first page (every column, visible rows newest first), the
// page's kept unread counts, and the total the list posts (kept counts of
// visible chats up to the badge's cap, and the fixed rows), the statements
// prepared before timing.
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQSingleChatDBOperate.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinTableView.h"
#include "ScrollFrame.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <vector>

namespace
{

// With the five fixed rows this makes 5,000 rows in the list, the count in the benchmark names.
constexpr int kChats = 4995;
const char *const kFixedRows[]
    = { "GiftAward", "FriendRequest", "OfficialMessage", "NotificationMessage", "RecommendAnchor" };
QString gDatabasePath;

// Gives uids "30000" to "34994". The same string goes into the row's uid, its typeId and its
// messages, which is what ties a chat to its list row.
QString peerOf(int i)
{
    return QString::number(30'000 + i);
}

bool fill()
{
    // Every chat's messages and the list rows are written inside this one call, and its result is
    // what fill returns.
    return LQDBManager::executeInTransaction([] {
        LQYaoXinList rows;
        for (int i = 0; i < kChats; ++i) {
            auto row = std::make_shared<LQYaoXinModel>();
            row->uid = peerOf(i);
            row->typeId = "singleChat" + row->uid;
            row->nickname = QString("peer %1").arg(i);
            row->face = QString("face/%1.jpg").arg(i);
            row->level = QString::number(i % 30);
            row->lev = row->level;
            row->content = QString("last message %1").arg(i);
            // Chats lie one second apart, so a higher i is newer. All the times here have 13
            // digits, so they sort the same as text and as numbers.
            row->time = QString::number(1'700'000'000'000 + i * 1000);
            rows << row;
            LQSingleChatMessageList messages;
            for (int m = 0; m < 4; ++m) {
                auto message = std::make_shared<LQSingleChatMessageModel>();
                message->msgid = QString("%1-%2").arg(i).arg(m);
                message->uid = row->uid;
                message->cid = "2001";
                message->content = "hello";
                // The sum binds before the comparison: an even chat has m = 0 and 1 read and two
                // messages unread, an odd chat has three read and one unread.
                message->isread = m < 2 + i % 2 ? "1" : "0";
                messages << message;
            }
            LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(row->uid, messages);
        }
        int n = 0;
        for (const char *typeId : kFixedRows) {
            auto row = std::make_shared<LQYaoXinModel>();
            row->typeId = typeId;
            row->content = "fixed";
            row->unread = "1";
            // Later than any chat's time, so the fixed rows come first on the newest-first page;
            // the last of them, at 1,800,000,000,005, leads it.
            row->time = QString::number(1'800'000'000'000 + ++n);
            rows << row;
        }
        LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(rows, { "typeId" });
    });
}

void BM_ConversationListReload(benchmark::State &state)
{
    // Built once outside the loop, so the timing covers initData on an existing view and not the
    // view's construction.
    LQYaoXinTableView list(QRectF(0, 0, 375, 554));
    for (auto _ : state) {
        list.initData();
        benchmark::DoNotOptimize(list.dataArray().size());
    }
    state.counters["rows"] = double(list.dataArray().size());
}

void BM_RawPreparedListAndCounts(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    // A separate read-only connection to the file the list uses; gDatabasePath must be set before
    // this runs.
    if (sqlite3_open_v2(gDatabasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    const auto prepare = [db](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        return stmt;
    };
    // A row is visible when isdelete is NULL or '0'. The typeId order settles equal times, so the
    // page is the same on each run.
    sqlite3_stmt *page = prepare(
        "SELECT DISTINCT * FROM [YaoXinInfosTable] WHERE [isdelete] IS NULL OR [isdelete] = '0' "
        "ORDER BY [time] DESC, [typeId] ASC LIMIT ?");
    // Bound once for all iterations: sqlite3_reset rewinds a statement but keeps its bindings.
    sqlite3_bind_int(page, 1, LQYaoXinTableView::kPageRows);
    sqlite3_stmt *count = prepare("SELECT [unread] FROM [UnreadCountTable] WHERE [name] = ?");
    // "PeerChatTable:" is 14 characters long, so substr from 15 leaves the uid:
    // "PeerChatTable:30000" joins the row "singleChat30000". Each counted row adds at least 1, so
    // 100 rows are enough to bring the sum to 100.
    sqlite3_stmt *chatTotal
        = prepare("SELECT u.[unread] FROM [UnreadCountTable] AS u JOIN [YaoXinInfosTable] AS y ON "
                  "y.[typeId] = 'singleChat' || substr(u.[name], 15) WHERE "
                  "u.[unread] > 0 AND (y.[isdelete] IS NULL OR y.[isdelete] = '0') LIMIT 100");
    // Raising the last letter turns a prefix match into a range: 'GiftAward' up to but not
    // including 'GiftAware' takes each typeId that starts with GiftAward. Of the five fixed rows
    // two qualify, each filled with an unread of 1.
    sqlite3_stmt *fixedRows = prepare(
        "SELECT [unread] FROM [YaoXinInfosTable] WHERE ([typeId] >= 'GiftAward' AND [typeId] < "
        "'GiftAware') OR ([typeId] >= 'FriendRequest' AND [typeId] < 'FriendRequesu')");
    for (auto _ : state) {
        struct Row {
            std::vector<QByteArray> columns;
            qint64 unread = 0;
        };
        std::vector<Row> rows;
        const int columnCount = sqlite3_column_count(page);
        // The columns are copied into byte arrays because SQLite's text pointers hold only until
        // the next step or reset.
        while (sqlite3_step(page) == SQLITE_ROW) {
            Row row;
            row.columns.reserve(size_t(columnCount));
            for (int c = 0; c < columnCount; ++c)
                row.columns.emplace_back(
                    reinterpret_cast<const char *>(sqlite3_column_text(page, c)),
                    sqlite3_column_bytes(page, c));
            rows.push_back(std::move(row));
        }
        sqlite3_reset(page);
        for (Row &row : rows) {
            // The key uses the first column that SELECT * returns, so this look-up depends on the
            // table's column order.
            const QByteArray key = "PeerChatTable:" + row.columns[0];
            // SQLITE_STATIC makes no copy, so key has to outlive the step below; the next row
            // binds its own key before stepping again. A name without a kept count leaves unread
            // at 0.
            sqlite3_bind_text(count, 1, key.constData(), int(key.size()), SQLITE_STATIC);
            if (sqlite3_step(count) == SQLITE_ROW)
                row.unread = sqlite3_column_int64(count, 0);
            sqlite3_reset(count);
        }
        qint64 total = 0;
        for (sqlite3_stmt *stmt : { chatTotal, fixedRows }) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                total += sqlite3_column_int64(stmt, 0);
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(total);
    }
    // Statements go before the connection, since sqlite3_close refuses to close while any is still
    // open.
    for (sqlite3_stmt *stmt : { page, count, chatTotal, fixedRows })
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared ahead of the run so that the folder with the database outlives the benchmarks; it
    // is removed when main returns.
    QTemporaryDir dir;
    return bench::runOffscreen(argc, argv,
        { { .label = "conversation list reload / raw prepared rows and unread counts (5,000 "
                     "conversations)",
            .measured = "ConversationListReload",
            .baseline = "RawPreparedListAndCounts",
            .target = bench::atMost(3) } },
        [&dir] {
            // The order matters: the data folder and the uid are set before the tables are
            // created, as together they give the database's path, used again below for the raw
            // connection.
            platform::Settings::shared().set("data-dir", dir.path());
            LQCacheDataShare::shareStore()->userVerifyInfo()->uid = "90036";
            if (!LQDBCreateTable::createBatabaseTables() || !fill())
                std::fprintf(stderr, "cannot fill the bench tables\n");
            gDatabasePath = dir.path() + "/90036.sqlite";
            benchmark::RegisterBenchmark(
                "BM_ConversationListReload/5000", BM_ConversationListReload)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark(
                "BM_RawPreparedListAndCounts/5000", BM_RawPreparedListAndCounts)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
        });
}
