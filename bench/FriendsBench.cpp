// The friends page's load from the tables with 5,000 friends in four groups:
// the group list with its members as the page reads it (cache level 2: the
// tables, then memory), its four section lists and the header counts, next to
// raw prepared statements reading the same rows with the same join (sqlite3 C
// API, statements prepared before timing, every column read as text).
#include "BenchRatio.h"
#include "LQStorageTables.h"
#include "LQYaoYouCacheOperate.h"
#include "LQYaoYouDBOperate.h"
#include "UserDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Must stay a multiple of kGroups: the check after the page load multiplies the first group's size
// by the number of groups.
constexpr int kFriends = 5'000;
constexpr int kGroups = 4;
constexpr const char *kUser = "90003";

// Membership and details are built separately but must use the same uid formula, since the join
// links them by uid. The writes stop at the first failure, and main then ends without running a
// benchmark.
bool fillTables()
{
    QVariantList groups;
    LQFriendInfosList details;
    for (int g = 1; g <= kGroups; ++g) {
        QVariantList members;
        // Deals the friends out in turn, so nobody is in two groups and each group gets 1,250.
        // Group 2 takes i = 1, 5, 9 up to 4997, that is uids 100001, 100005 up to 104997.
        for (int i = g - 1; i < kFriends; i += kGroups)
            members << QString::number(100'000 + i);
        groups << QVariantMap { { "setId", g }, { "setName", QStringLiteral("group %1").arg(g) },
            { "friends", members } };
    }
    for (int i = 0; i < kFriends; ++i) {
        auto model = std::make_shared<LQFriendInfosTableModel>();
        model->uid = QString::number(100'000 + i);
        model->nickname = QStringLiteral("friend %1").arg(i);
        model->face = QStringLiteral("face/%1.jpg").arg(i);
        model->level = QString::number(i % 30);
        model->lev = model->level;
        model->sex = QString::number(i % 2);
        model->age = QString::number(18 + i % 40);
        model->constellation = QStringLiteral("双鱼座");
        // One friend in seven has a remark, 715 in all; the others store an empty one.
        model->markname = i % 7 == 0 ? QStringLiteral("remark %1").arg(i) : QString();
        details << model;
    }
    return LQYaoYouDBOperate::writeAllDataToSetInfoTable(groups)
        && LQYaoYouDBOperate::writeAllDataToSetFriendTable(groups)
        && LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(details);
}

void BM_FriendsPageLoad(benchmark::State &state)
{
    std::array<LQFriendInfosList, kGroups> sections;
    std::array<qsizetype, kGroups> counts {};
    for (auto _ : state) {
        LQYaoYouCacheOperate::getSetListWithType(
            2,
            [&](const LQFriendSetList &sets) {
                // Walks the fixed number of sections, not the sets received, so a missing group
                // empties its section and count instead of leaving the values of an earlier
                // iteration.
                for (int s = 0; s < kGroups; ++s) {
                    sections[size_t(s)] = s < sets.size() ? sets[s]->friends : LQFriendInfosList {};
                    counts[size_t(s)] = sections[size_t(s)].size();
                }
            },
            nullptr);
        benchmark::DoNotOptimize(counts);
    }
    // Looks at the last iteration only: 1,250 friends in the first group give 5,000, while an
    // empty load gives 0 and marks the run as failed.
    if (counts[0] * kGroups != kFriends)
        state.SkipWithError("the groups were not read back");
}

void BM_RawPreparedJoin(benchmark::State &state, const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    const QByteArray setsSql
        = QStringLiteral("SELECT * FROM [%1]").arg(LQStorageTables::kSetInfo).toUtf8();
    // The LEFT JOIN keeps a member who has no details row, with nulls in the detail columns, so
    // the row count follows the membership table. The group id is a parameter, which lets one
    // prepared statement serve all groups.
    const QByteArray membersSql
        = QStringLiteral("SELECT DISTINCT [sf].[uid] AS [linkedUid], [fi].* FROM [%1] [sf] "
                         "LEFT JOIN [%2] [fi] ON [sf].[uid] = [fi].[uid] WHERE [sf].[setId] = ?")
              .arg(LQStorageTables::kSetFriend, LQStorageTables::kFriendInfos)
              .toUtf8();
    sqlite3_stmt *sets = nullptr;
    sqlite3_stmt *members = nullptr;
    sqlite3_prepare_v2(db, setsSql.constData(), int(setsSql.size()), &sets, nullptr);
    sqlite3_prepare_v2(db, membersSql.constData(), int(membersSql.size()), &members, nullptr);
    size_t rows = 0;
    for (auto _ : state) {
        // Rows are copied into strings, nested as groups, rows and columns, so the baseline also
        // pays for building and freeing a result in memory.
        std::vector<std::vector<std::vector<std::string>>> groups;
        while (sqlite3_step(sets) == SQLITE_ROW) {
            // The column is read by position from a SELECT *, so setId has to be the first column
            // of its table.
            const auto *setId = reinterpret_cast<const char *>(sqlite3_column_text(sets, 0));
            // SQLITE_TRANSIENT makes SQLite copy the id, because the text belongs to the sets
            // statement and is valid only until that one steps on.
            sqlite3_bind_text(members, 1, setId ? setId : "", -1, SQLITE_TRANSIENT);
            std::vector<std::vector<std::string>> group;
            while (sqlite3_step(members) == SQLITE_ROW) {
                std::vector<std::string> row(size_t(sqlite3_column_count(members)));
                for (int c = 0; c < int(row.size()); ++c) {
                    const auto *text
                        = reinterpret_cast<const char *>(sqlite3_column_text(members, c));
                    // A NULL column comes back as a null pointer, which std::string must not be
                    // built from, so it is stored as empty text.
                    row[size_t(c)] = text ? text : "";
                }
                group.push_back(std::move(row));
            }
            // Without this reset the next group's bind would be refused, as SQLite rejects binding
            // to a statement that has been stepped and not reset.
            sqlite3_reset(members);
            groups.push_back(std::move(group));
        }
        // Rewinds the group query so that the next iteration reads the groups again.
        sqlite3_reset(sets);
        // Starts again from zero, so the check after the loop sees one iteration's rows and not
        // the sum of all of them.
        rows = 0;
        for (const auto &group : groups)
            rows += group.size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows != size_t(kFriends))
        state.SkipWithError("the raw join read another number of rows");
    // Both statements go before the connection, since sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(sets);
    sqlite3_finalize(members);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    // Stays in scope until the run ends, because the raw join opens this database by its path. It
    // has to be ready before the tables are filled.
    const bench::UserDatabase user(kUser);
    if (!user.ready() || !fillTables()) {
        std::fprintf(stderr, "cannot fill the bench tables\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_FriendsPageLoad/5000", BM_FriendsPageLoad)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_RawPreparedJoin/5000", BM_RawPreparedJoin, user.path())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    return bench::runBenchmarks(argc, argv,
        { { .label = "friends page load from the tables / raw prepared join (5,000 friends)",
            .measured = "FriendsPageLoad",
            .baseline = "RawPreparedJoin",
            .target = bench::atMost(3) } });
}
