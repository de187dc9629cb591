// 10,000 received text frames from 10 peers filed through the push batch
// writer (the 200th waiting frame writes at once), next to raw prepared
// inserts of the same rows into the same kind of tables, one transaction.
#include "BenchRatio.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatMessageModel.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "RunLoop.h"
#include "Settings.h"
#include "SqliteDatabase.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFrames = 10'000;
constexpr int kPeers = 10;

QList<LQSocketMessagePtr> makeFrames()
{
    QList<LQSocketMessagePtr> frames;
    for (int i = 0; i < kFrames; ++i) {
        const qint64 peer = 20'000 + i % kPeers;
        const QVariantMap body{{"msgid", QString("msg-%1").arg(i)},
                               {"content", QString("message number %1").arg(i)},
                               {"userinfo", QVariantMap{{"uid", peer}, {"nickname", QString("peer %1").arg(peer)}}}};
        const QString json = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
        frames << std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, 2001, 0, json.toUtf8().size(), peer,
                                                         1'700'000'000'000 + i, 0, 382, json);
    }
    return frames;
}

void clearChatTables()
{
    for (int p = 0; p < kPeers; ++p)
        LQDBHelper::deleteAllDataFromTableWithName(QString("SingleChat%1Table").arg(20'000 + p));
}

void BM_PushFilingBatchWriter(benchmark::State &state)
{
    const QList<LQSocketMessagePtr> frames = makeFrames();
    LQSocketMessageDBOperate writer;
    for (auto _ : state) {
        state.PauseTiming();
        clearChatTables();
        state.ResumeTiming();
        for (const LQSocketMessagePtr &frame : frames)
            writer.addSocketMessageWithModel(frame);
        writer.writeSocketMessageToDataBase(); // nothing waits: 10,000 is a multiple of 200
    }
}

void BM_RawPreparedInserts(benchmark::State &state, const QString &path)
{
    const QList<LQSocketMessagePtr> frames = makeFrames();
    platform::SqliteDatabase db;
    db.open(path);
    const QStringList columns = LQBaseModel::allPropertyNames<LQSingleChatMessageModel>();
    for (int p = 0; p < kPeers; ++p)
        db.execute({QString("CREATE TABLE IF NOT EXISTS [raw%1] ([%2] TEXT)").arg(p).arg(columns.join("] TEXT, [")), {}});
    for (auto _ : state) {
        state.PauseTiming();
        for (int p = 0; p < kPeers; ++p)
            db.execute({QString("DELETE FROM [raw%1]").arg(p), {}});
        state.ResumeTiming();
        db.transaction([&frames](platform::SqliteDatabase &d) {
            for (const LQSocketMessagePtr &frame : frames) {
                const QVariantMap body = frame->getJsonDict();
                if (!d.execute({QString("INSERT INTO [raw%1] ([cid], [time], [isread], [uid], [nickname], [content], "
                                        "[msgid]) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                    .arg(frame->uid % kPeers),
                                {"2001", QString::number(frame->time), "0", QString::number(frame->uid),
                                 body["userinfo"].toMap()["nickname"], body["content"], body["msgid"]}}))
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
    platform::RunLoop::main().useManualClock();
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = "90002";
    if (!LQDBCreateTable::createBatabaseTables()) {
        std::fprintf(stderr, "cannot create the bench tables\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_PushFilingBatchWriter/10000", BM_PushFilingBatchWriter)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawPreparedInserts/10000", BM_RawPreparedInserts, dir.path() + "/raw.sqlite")
        ->Unit(benchmark::kMillisecond);
    return bench::runBenchmarks(argc, argv,
                                {{.label = "push filing through the batch writer / raw prepared inserts (10,000 frames)",
                                  .measured = "PushFiling",
                                  .baseline = "RawPrepared",
                                  .target = bench::atLeast(0.5),
                                  .speed = true}});
}
