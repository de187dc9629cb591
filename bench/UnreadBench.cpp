// What a message costs in a long conversation: a user whose one conversation
// holds 1,000,000 stored messages (written once per run, raw, into the table
// the client made) beside a user whose one conversation holds 12, each in a
// file of its own.
// - markRead: one unread message of the peer waits (filed before timing), then
//   the open chat marks the conversation read, as its screen does after every
//   message, and the badge is told; the queue's work is waited for, so the
//   figure holds all the work the mark costs, on whichever thread.
// - a filed push: one message of the peer goes through the push batch writer
//   (one burst, one commit) while the conversation list is open, which reloads
//   with its unread counts on the writer's "YaoXinRefresh".
// The ratios: long conversation / short one (the aim: at most 1.5).
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageDBOperate.h"
#include "LQYaoXinTableView.h"
#include "RunLoop.h"
#include "ScrollFrame.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace
{

constexpr int kLongChat = 1'000'000;
constexpr int kShortChat = 12;
const QString kLongPeer = QStringLiteral("20001");
const QString kShortPeer = QStringLiteral("20002");
int gNext = 0;
QString gCurrentUser;

// The user whose one conversation is with peer.
QString userOf(const QString &peer)
{
    return QString::number(90'000 + peer.toInt() % 100);
}

// Signs the peer's user in on its file: the file opened and checked, as at login.
bool signIn(const QString &peer)
{
    const QString uid = userOf(peer);
    if (gCurrentUser == uid)
        return true;
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = uid;
    gCurrentUser = uid;
    return LQDBCreateTable::createBatabaseTables();
}

// The peer's table as the client makes it, then the messages raw, in one transaction.
bool fillRaw(const QString &dataDir, const QString &peer, int count)
{
    if (!signIn(peer) || !LQDBCreateTable::createSingleChatTableWithFid(peer))
        return false;
    const QString path = dataDir + '/' + userOf(peer) + ".sqlite";
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const QByteArray sql = QStringLiteral("INSERT INTO [SingleChat%1Table] ([cid], [time], "
                                          "[isread], [uid], [content], [msgid]) VALUES "
                                          "('2001', ?, '1', ?, ?, ?)")
                               .arg(peer)
                               .toUtf8();
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    bool ok = insert != nullptr;
    for (int i = 0; ok && i < count; ++i) {
        const QByteArray time = QByteArray::number(1'600'000'000'000LL + qint64(i) * 1000);
        const QByteArray uid = (i % 3 ? peer : userOf(peer)).toUtf8();
        const QByteArray content = "message number " + QByteArray::number(i);
        const QByteArray msgid = peer.toUtf8() + '-' + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, content.constData(), int(content.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, msgid.constData(), int(msgid.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

LQSocketMessagePtr frameFrom(const QString &peer)
{
    const QVariantMap body { { "msgid", QStringLiteral("new-%1").arg(++gNext) },
        { "content", QStringLiteral("刚到的消息") },
        { "userinfo", QVariantMap { { "uid", peer }, { "nickname", "peer" } } } };
    return LQSocketFrameBuilder::create(2005, peer.toLongLong(), body, 2001);
}

// One unread message of the peer, as the push filing stores it.
void fileUnread(const QString &peer)
{
    LQSocketMessageDBOperate writer;
    writer.addSocketMessageWithModel(frameFrom(peer));
    writer.writeSocketMessageToDataBase();
}

// What the chat screen does to mark its conversation read.
void markRead(const QString &peer)
{
    LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(peer);
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("TabbbarUnreadCount"));
}

// Waits for whatever the queue still holds.
void drainQueue()
{
    LQDBManager::executeSyncQuery({ QStringLiteral("SELECT 1"), {} });
    QCoreApplication::processEvents();
}

void BM_MarkRead(benchmark::State &state, const QString &peer)
{
    if (!signIn(peer)) {
        state.SkipWithError("cannot sign in");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fileUnread(peer);
        drainQueue();
        state.ResumeTiming();
        markRead(peer);
        drainQueue();
    }
}

void BM_FiledPush(benchmark::State &state, const QString &peer)
{
    if (!signIn(peer)) {
        state.SkipWithError("cannot sign in");
        return;
    }
    LQYaoXinTableView list(QRectF(0, 0, 375, 554));
    LQSocketMessageDBOperate writer;
    for (auto _ : state) {
        writer.addSocketMessageWithModel(frameFrom(peer));
        writer.writeSocketMessageToDataBase();
        drainQueue();
    }
    state.counters["rows"] = double(list.dataArray().size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    platform::Settings::shared().set("data-dir", dir.path());
    platform::RunLoop::main().useManualClock();
    if (!dir.isValid() || !fillRaw(dir.path(), kLongPeer, kLongChat)
        || !fillRaw(dir.path(), kShortPeer, kShortChat)) {
        std::fprintf(stderr, "cannot fill the bench conversations\n");
        return 1;
    }
    for (const auto &[peer, name] :
        { std::pair { kLongPeer, "1000000" }, std::pair { kShortPeer, "12" } }) {
        benchmark::RegisterBenchmark(
            QStringLiteral("BM_MarkRead/%1").arg(name).toStdString().c_str(), BM_MarkRead, peer)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(
            QStringLiteral("BM_FiledPush/%1").arg(name).toStdString().c_str(), BM_FiledPush, peer)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5);
    }
    return bench::runBenchmarks(argc, argv,
        { { .label = "markRead in a chat of 1,000,000 messages / of 12",
              .measured = "^BM_MarkRead/1000000/",
              .baseline = "^BM_MarkRead/12/",
              .target = bench::atMost(1.5) },
            { .label = "a filed push with a chat of 1,000,000 messages / of 12",
                .measured = "^BM_FiledPush/1000000/",
                .baseline = "^BM_FiledPush/12/",
                .target = bench::atMost(1.5) } });
}
