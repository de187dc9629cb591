// What many conversations cost: a user's file with 10,000 one-to-one
// conversations beside one with 100, each conversation a chat table as the
// client makes it (4 messages, 2 of them unread) and its row in the
// conversation list.
// - the conversation list's reload (rows and unread counts), as every filed
//   push makes it;
// - a new peer's first message through the push batch writer (its table made,
//   the row filed, the list row written), one new peer per iteration, 300
//   of them a repetition, taken back after it: a few iterations settle into
//   levels of the process rather than of the file, and the repetitions of
//   both files run in turns, so that what holds for the process holds for
//   both.
// The ratios: 10,000 conversations / 100 (the aim: close to 1).
// Building 10,000 tables takes SQLite minutes whatever writes them (each
// CREATE reads the whole schema), so the file of 10,000 is made once and kept
// beside this program (bench-data/), and each run works on a copy.
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinTableView.h"
#include "RunLoop.h"
#include "ScrollFrame.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace
{

constexpr int kManyConversations = 10'000;
constexpr int kFewConversations = 100;
constexpr int kMessagesPerConversation = 4;
constexpr int kNewPeersPerRepetition = 300;
// Bump when the kept file's content changes.
const QString kKeptFile = QStringLiteral("conversations-%1-v2.sqlite");
QString gCurrentUser;
int gNewPeer = 500'000;

QString peerOf(int i)
{
    return QString::number(30'000 + i);
}

QString userOf(int conversations)
{
    return QString::number(90'000 + conversations);
}

// Signs the user in on its file: the file opened and checked, as at login.
bool signIn(const QString &uid)
{
    if (gCurrentUser == uid)
        return true;
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = uid;
    gCurrentUser = uid;
    return LQDBCreateTable::createBatabaseTables();
}

bool exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    const bool ok
        = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", error ? error : "?");
    sqlite3_free(error);
    return ok;
}

// The schema entries the client made for one peer's table, to make the others alike.
QStringList peerSchema(sqlite3 *db, const QString &table)
{
    QStringList sql;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT [sql] FROM [sqlite_master] WHERE [tbl_name] = ? ORDER BY rowid",
        -1, &stmt, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sql << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return sql;
}

// The user's file with its conversations: the login tables and one peer's
// table made by the client, the rest alike in one raw transaction.
bool build(const QString &path, const QString &uid, int conversations)
{
    if (!signIn(uid) || !LQDBCreateTable::createSingleChatTableWithFid(peerOf(0)))
        return false;
    LQYaoXinList rows;
    for (int i = 0; i < conversations; ++i) {
        auto row = std::make_shared<LQYaoXinModel>();
        row->uid = peerOf(i);
        row->typeId = LQYaoXinDBOperate::kSingleChatPrefix + row->uid;
        // The rows on screen (the newest) read alike in both files: only the
        // number of conversations differs, not the texts drawn.
        row->nickname = QStringLiteral("peer %1").arg(i % 100);
        row->face = QStringLiteral("face/%1.jpg").arg(i % 100);
        row->level = QString::number(i % 100 % 30);
        row->lev = row->level;
        row->content = QStringLiteral("last message %1").arg(i % 100);
        row->time = QString::number(1'700'000'000'000 + i * 1000);
        rows << row;
    }
    if (!LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(rows, { "typeId" }))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QString first = QStringLiteral("SingleChat%1Table").arg(peerOf(0));
    const QStringList schema = peerSchema(db, first);
    bool ok = !schema.isEmpty() && exec(db, "PRAGMA cache_size = -262144") && exec(db, "BEGIN");
    for (int i = 0; ok && i < conversations; ++i) {
        const QString table = QStringLiteral("SingleChat%1Table").arg(peerOf(i));
        for (int s = 0; ok && i > 0 && s < schema.size(); ++s)
            ok = exec(db, QString(schema[s]).replace(first, table));
        for (int m = 0; ok && m < kMessagesPerConversation; ++m)
            ok = exec(db,
                QStringLiteral("INSERT INTO [%1] ([cid], [time], [isread], [uid], [content], "
                               "[msgid]) VALUES ('2001', '%2', '%3', '%4', 'hello', '%4-%5')")
                    .arg(table)
                    .arg(1'700'000'000'000 + i * 1000 + m)
                    .arg(m < 2 ? 1 : 0)
                    .arg(peerOf(i))
                    .arg(m));
    }
    ok = exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    return ok;
}

// The file of the user with that many conversations in the data folder: made
// there, or copied from the kept one (made and kept first when missing).
bool prepare(const QString &dataDir, int conversations, bool keep)
{
    const QString uid = userOf(conversations);
    const QString path = QDir(dataDir).filePath(uid + ".sqlite");
    if (!keep)
        return build(path, uid, conversations);
    const QString keptDir = QCoreApplication::applicationDirPath() + "/bench-data";
    const QString kept = QDir(keptDir).filePath(kKeptFile.arg(conversations));
    if (!QFile::exists(kept)) {
        std::fprintf(stderr, "making %d conversations once (kept in %s)\n", conversations,
            qPrintable(keptDir));
        QTemporaryDir scratch;
        platform::Settings::shared().set("data-dir", scratch.path());
        const QString made = QDir(scratch.path()).filePath(uid + ".sqlite");
        const bool ok = build(made, uid, conversations);
        LQDBManager::initDataBaseWithName(QStringLiteral("closed")); // lets go of the file
        gCurrentUser.clear();
        platform::Settings::shared().set("data-dir", dataDir);
        if (!ok || !QDir().mkpath(keptDir) || !QFile::copy(made, kept + ".part")
            || !QFile::rename(kept + ".part", kept))
            return false;
    }
    return QFile::copy(kept, path);
}

void BM_ConversationListReload(benchmark::State &state, int conversations)
{
    if (!signIn(userOf(conversations))) {
        state.SkipWithError("cannot sign in");
        return;
    }
    LQYaoXinTableView list(QRectF(0, 0, 375, 554));
    for (auto _ : state) {
        list.initData();
        benchmark::DoNotOptimize(list.dataArray().size());
    }
    state.counters["rows"] = double(list.dataArray().size());
}

// The new peers' tables and list rows go, so that every repetition starts
// from the file's own number of conversations.
bool takeBackPeers(int first, int last)
{
    LQSqlStatements statements;
    for (int peer = first; peer <= last; ++peer) {
        const QString uid = QString::number(peer);
        statements << LQSqlStatement { QStringLiteral("DROP TABLE IF EXISTS [%1]")
                                           .arg(LQDBCreateTable::singleChatTableName(uid)),
            {} };
        statements << LQSqlStatement { QStringLiteral("DELETE FROM [%1] WHERE [typeId] = ?")
                                           .arg(LQStorageTables::kYaoXinInfos),
            { LQYaoXinDBOperate::kSingleChatPrefix + uid } };
    }
    return statements.isEmpty() || LQDBManager::executeSyncMultiUpdate(statements);
}

void BM_NewPeerFirstMessage(benchmark::State &state, int conversations)
{
    if (!signIn(userOf(conversations))) {
        state.SkipWithError("cannot sign in");
        return;
    }
    LQSocketMessageDBOperate writer;
    const int firstPeer = gNewPeer + 1;
    for (auto _ : state) {
        const QString peer = QString::number(++gNewPeer);
        const QVariantMap body { { "msgid", "first-" + peer }, { "content", "你好" },
            { "userinfo", QVariantMap { { "uid", peer }, { "nickname", "new peer" } } } };
        writer.addSocketMessageWithModel(
            LQSocketFrameBuilder::create(2005, peer.toLongLong(), body, 2001));
        writer.writeSocketMessageToDataBase();
    }
    if (!takeBackPeers(firstPeer, gNewPeer))
        state.SkipWithError("cannot take the new peers back");
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    std::vector<char *> args = bench::withInterleavedRepetitions(argc, argv);
    return bench::runOffscreen(int(args.size()) - 1, args.data(),
        { { .label = "conversation list reload at 10,000 conversations / at 100",
              .measured = "^BM_ConversationListReload/10000/",
              .baseline = "^BM_ConversationListReload/100/",
              .target = bench::atMost(1.5) },
            { .label = "a new peer's first message at 10,000 conversations / at 100",
                .measured = "^BM_NewPeerFirstMessage/10000/",
                .baseline = "^BM_NewPeerFirstMessage/100/",
                .target = bench::atMost(1.5) } },
        [&dir] {
            platform::Settings::shared().set("data-dir", dir.path());
            if (!prepare(dir.path(), kFewConversations, false)
                || !prepare(dir.path(), kManyConversations, true)) {
                std::fprintf(stderr, "cannot make the bench conversations\n");
                std::exit(1);
            }
            for (const int conversations : { kFewConversations, kManyConversations }) {
                benchmark::RegisterBenchmark(QStringLiteral("BM_ConversationListReload/%1")
                                                 .arg(conversations)
                                                 .toStdString()
                                                 .c_str(),
                    BM_ConversationListReload, conversations)
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(5);
                // Each iteration adds a conversation, taken back after the repetition.
                benchmark::RegisterBenchmark(QStringLiteral("BM_NewPeerFirstMessage/%1")
                                                 .arg(conversations)
                                                 .toStdString()
                                                 .c_str(),
                    BM_NewPeerFirstMessage, conversations)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kNewPeersPerRepetition)
                    ->Repetitions(5);
            }
        });
}
