// Files bursts of chat frames through the batch writer without end, printing
// "committed <n>" after each burst's commit, until it is killed. The crash
// test kills it with SIGKILL and reads the file it leaves.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::Settings::shared().set("data-dir", QString::fromLocal8Bit(argv[1]));
    LQStorageTables::registerTables(LQDBTableCatalog::shared());
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = "90001";
    if (!LQDBCreateTable::createBatabaseTables())
        return 1;
    constexpr int kFramesPerBurst = 200;
    constexpr qint64 kPeer = 20001;
    LQSocketMessageDBOperate writer;
    for (int burst = 1;; ++burst) {
        for (int i = 0; i < kFramesPerBurst; ++i) {
            const QByteArray json = QJsonDocument::fromVariant(
                QVariantMap { { "msgid", QString("b%1-%2").arg(burst).arg(i) },
                    { "content", QString("第%1批第%2条").arg(burst).arg(i) } })
                                        .toJson(QJsonDocument::Compact);
            writer.addSocketMessageWithModel(
                std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, 2001, 0, json.size(), kPeer,
                    1'700'000'000'000 + burst, 0, 382, QString::fromUtf8(json)));
        }
        writer.writeSocketMessageToDataBase();
        std::printf("committed %d\n", burst);
        std::fflush(stdout);
    }
}
