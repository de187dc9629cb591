// What a message costs in a long conversation: a user whose one conversation
// holds 1,000,000 stored messages (written once per run, raw, where the
// client keeps them) beside a user whose one conversation holds 12, each in a
// file of its own; in the layout a new user's file has (every peer in the
// shared "PeerChatTable") and in the earlier one (a table per peer).
// - markRead: one unread message of the peer waits (filed before timing), then
//   the open chat marks the conversation read, as its screen does after every
//   message, and the badge is told; the queue's work is waited for, so the
//   figure holds all the work the mark costs, on whichever thread.
// - a filed push: one message of the peer goes through the push batch writer
//   (one burst, one commit) while the conversation list is open, which reloads
//   with its unread counts on the writer's "YaoXinRefresh".
// - a message arriving in the open chat: the filed push, then the chat's mark.
// - the same, stamped before every stored message (its sender's clock runs
//   behind): the unread row is not the newest by time, so a mark that walks
//   the conversation by time passes every stored message.
// Each message is taken off the chat again, untimed, so the chats keep their
// lengths (the chat of 12 grew by thousands of rows over a run, the
// baseline with it).
// The ratios: long conversation / short one (the aim: at most 1.5). The
// sizes' repetitions take turns, so a spell of load on a shared machine falls
// on both sides of a ratio alike.
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatPlace.h"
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
#include <string_view>
#include <vector>

namespace
{

constexpr int kLongChat = 1'000'000;
constexpr int kShortChat = 12;
// The earlier layout's peers, each with a table of its own.
const QString kLongPeer = QStringLiteral("20001");
const QString kShortPeer = QStringLiteral("20002");
// A new user's peers, in the shared table.
const QString kLongSharedPeer = QStringLiteral("20003");
const QString kShortSharedPeer = QStringLiteral("20004");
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

// The peer's messages raw, in one transaction, where the client keeps them:
// a table of the peer's own, made as the client made it in the earlier
// layout, or the shared table that every new user's file has.
bool fillRaw(const QString &dataDir, const QString &peer, int count, bool ownTable)
{
    if (!signIn(peer) || (ownTable && !LQDBCreateTable::createSingleChatTableWithFid(peer)))
        return false;
    const QString path = dataDir + '/' + userOf(peer) + ".sqlite";
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const QByteArray sql
        = (ownTable ? QStringLiteral("INSERT INTO [SingleChat%1Table] ([cid], [time], [isread], "
                                     "[uid], [content], [msgid]) VALUES ('2001', ?, '1', ?, ?, ?)")
                          .arg(peer)
                    : QStringLiteral("INSERT INTO [%1] ([cid], [time], [isread], [uid], [content], "
                                     "[msgid], [peer]) VALUES ('2001', ?, '1', ?, ?, ?, '%2')")
                          .arg(LQSingleChatPlace::kSharedTable, peer))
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

// Before every stored message (they begin at 1,600,000,000,000).
constexpr qint64 kBehindMs = 1'500'000'000'000;

// stampMs 0: stamped by the clock.
QString arrivalMsgid(int n)
{
    return QStringLiteral("new-%1").arg(n);
}

LQSocketMessagePtr frameFrom(const QString &peer, qint64 stampMs = 0)
{
    const QVariantMap body { { "msgid", arrivalMsgid(++gNext) },
        { "content", QStringLiteral("刚到的消息") },
        { "userinfo", QVariantMap { { "uid", peer }, { "nickname", "peer" } } } };
    auto frame = LQSocketFrameBuilder::create(2005, peer.toLongLong(), body, 2001);
    if (stampMs > 0)
        frame->time = stampMs;
    return frame;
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

// Takes the last message off the peer's chat again, untimed.
void takeBack(benchmark::State &state, const QString &peer)
{
    state.PauseTiming();
    LQSingleChatDBOperate::deleteSingleChatMessageWithFid(
        peer, { { QStringLiteral("msgid"), arrivalMsgid(gNext) } });
    drainQueue();
    state.ResumeTiming();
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
        takeBack(state, peer);
    }
}

// A push filed into the peer's chat; with the chat open it is also marked read.
void filePushes(benchmark::State &state, const QString &peer, bool chatOpen, qint64 stampMs = 0)
{
    if (!signIn(peer)) {
        state.SkipWithError("cannot sign in");
        return;
    }
    LQYaoXinTableView list(QRectF(0, 0, 375, 554));
    LQSocketMessageDBOperate writer;
    for (auto _ : state) {
        writer.addSocketMessageWithModel(frameFrom(peer, stampMs));
        writer.writeSocketMessageToDataBase();
        if (chatOpen)
            markRead(peer);
        drainQueue();
        takeBack(state, peer);
    }
    state.counters["rows"] = double(list.dataArray().size());
}

void BM_FiledPush(benchmark::State &state, const QString &peer)
{
    filePushes(state, peer, false);
}

void BM_ArrivalInOpenChat(benchmark::State &state, const QString &peer)
{
    filePushes(state, peer, true);
}

void BM_ArrivalStampedBehind(benchmark::State &state, const QString &peer)
{
    filePushes(state, peer, true, kBehindMs);
}

using Bench = void (*)(benchmark::State &, const QString &);
struct Kind {
    const char *name;
    Bench run;
    const char *label;
};
const Kind kKinds[] = {
    { "BM_MarkRead", BM_MarkRead, "markRead" },
    { "BM_FiledPush", BM_FiledPush, "a filed push" },
    { "BM_ArrivalInOpenChat", BM_ArrivalInOpenChat, "a message arriving in the open chat" },
    { "BM_ArrivalStampedBehind", BM_ArrivalStampedBehind,
        "a message stamped before the stored ones arriving in the open chat" },
};
struct Layout {
    const char *name;
    QString longPeer;
    QString shortPeer;
    const char *label;
};
const Layout kLayouts[] = {
    { "shared", kLongSharedPeer, kShortSharedPeer, "a new user's shared table" },
    { "own", kLongPeer, kShortPeer, "a table per peer (earlier files)" },
};
constexpr int kRepetitions = 5;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    platform::Settings::shared().set("data-dir", dir.path());
    platform::RunLoop::main().useManualClock();
    bool filled = dir.isValid();
    for (const Layout &layout : kLayouts) {
        const bool own = layout.name == std::string_view("own");
        filled = filled && fillRaw(dir.path(), layout.longPeer, kLongChat, own)
            && fillRaw(dir.path(), layout.shortPeer, kShortChat, own);
    }
    if (!filled) {
        std::fprintf(stderr, "cannot fill the bench conversations\n");
        return 1;
    }
    // One repetition of each at a time, in turns (the names tell them apart).
    std::vector<bench::Ratio> ratios;
    for (const Layout &layout : kLayouts) {
        for (const Kind &kind : kKinds) {
            ratios.push_back({ .label
                = QStringLiteral("%1 with a chat of 1,000,000 messages / of "
                                 "12, %2")
                      .arg(QLatin1String(kind.label), QLatin1String(layout.label))
                      .toStdString(),
                .measured
                = QStringLiteral("^%1/%2/1000000").arg(kind.name, layout.name).toStdString(),
                .baseline = QStringLiteral("^%1/%2/12").arg(kind.name, layout.name).toStdString(),
                .target = bench::atMost(1.5) });
        }
    }
    for (int round = 0; round < kRepetitions; ++round) {
        for (const Layout &layout : kLayouts) {
            for (const Kind &kind : kKinds) {
                for (const auto &[peer, size] : { std::pair { layout.longPeer, "1000000" },
                         std::pair { layout.shortPeer, "12" } }) {
                    benchmark::RegisterBenchmark(QStringLiteral("%1/%2/%3")
                                                     .arg(kind.name, layout.name, size)
                                                     .toStdString()
                                                     .c_str(),
                        kind.run, peer)
                        ->Unit(benchmark::kMicrosecond)
                        ->MinTime(0.2);
                }
            }
        }
    }
    return bench::runBenchmarks(argc, argv, ratios);
}
