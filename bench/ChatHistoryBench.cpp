// Opening a conversation: the list asks for its newest page and has every row
// of it placed and measured (heights cached, texts laid out), from a table of
// 10,000 stored messages, beside the same on a table of 12; and the chat
// screen itself opened on each until its last page is drawn (heights from the
// list's cache, never measured while drawing). The ratio shows
// whether opening grows with the history (the aim: it does not). Medians of
// five runs: the list waits for the database queue, which a loaded machine
// delays at random.
#include "LQCacheDataShare.h"
#include "LQChatTextCell.h"
#include "LQChatTextLayoutCache.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQStorageTables.h"
#include "LQUserInfosModel.h"
#include "Screen.h"
#include "ScrollFrame.h"
#include "Settings.h"
#include "Snapshot.h"

#include <QTemporaryDir>

#include <cstdio>

namespace
{

constexpr int kPage = 12;
const QString kLongPeer = QStringLiteral("20001");
const QString kShortPeer = QStringLiteral("20002");

bool store(const QString &peer, int count)
{
    const QString texts[] = { QStringLiteral("好的"), QStringLiteral("周末一起看直播吗[微笑]"),
        QStringLiteral("今天的歌唱得真好听，下次还来你的房间听歌，记得提前告诉我时间哦") };
    constexpr int kBatch = 1000;
    for (int start = 0; start < count; start += kBatch) {
        LQSingleChatMessageList models;
        for (int i = start; i < qMin(count, start + kBatch); ++i) {
            auto model = std::make_shared<LQSingleChatMessageModel>();
            model->cid = QStringLiteral("2001");
            model->msgid = QStringLiteral("%1-%2").arg(peer).arg(i);
            model->uid = i % 3 ? peer : QStringLiteral("100");
            // A time row every few messages, as a real chat has.
            model->time = QString::number(1'600'000'000'000LL + qint64(i) * 50'000);
            model->content = texts[i % 3];
            model->isread = QStringLiteral("1");
            models << model;
        }
        if (!LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(peer, models))
            return false;
    }
    return true;
}

void openConversation(benchmark::State &state, const QString &peer)
{
    for (auto _ : state) {
        state.PauseTiming();
        LQChatTextLayoutCache::shared().clear();
        state.ResumeTiming();
        auto list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = peer;
        list->limits = kPage;
        list->heightBlock = [](const LQSingleChatMessageModel &model) {
            return model.cid == LQSingleChatDataSourceHelper::kTimeRowCid
                ? 30.0
                : LQChatTextCell::sizeForMessage(
                    model.content, model.uid == QLatin1String("100") ? 1 : 0)
                      .height();
        };
        list->getHistoryMessage();
        if (list->numberOfDataSource() - list->timeCount() != kPage) {
            state.SkipWithError("the newest page did not come");
            break;
        }
        benchmark::DoNotOptimize(
            list->heightForCellAtIndexPath({ 0, int(list->numberOfDataSource() - 1) }));
    }
}

void openChatScreen(benchmark::State &state, const QString &peer)
{
    for (auto _ : state) {
        state.PauseTiming();
        LQChatTextLayoutCache::shared().clear();
        state.ResumeTiming();
        auto screen = LQSingleChatViewController::singleChatViewControllerForUID(peer);
        screen->view()->setFrame(ui::Screen::main().bounds());
        screen->view()->layoutIfNeeded();
        const QImage drawn = ui::snapshot(*screen->view(), 1);
        if (screen->dataSourceHelper()->numberOfDataSource()
                - screen->dataSourceHelper()->timeCount()
            != kPage) {
            state.SkipWithError("the newest page did not come");
            break;
        }
        benchmark::DoNotOptimize(drawn.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    return bench::runOffscreen(argc, argv,
        { { .label = "open a chat of 10,000 stored messages / of 12",
              .measured = "^BM_OpenConversation/10000/",
              .baseline = "^BM_OpenConversation/12/",
              .target = bench::atMost(1.2) },
            { .label = "open the chat screen on 10,000 stored messages / on 12",
                .measured = "^BM_OpenChatScreen/10000/",
                .baseline = "^BM_OpenChatScreen/12/",
                .target = bench::atMost(1.2) } },
        [&dir] {
            platform::Settings::shared().set("data-dir", dir.path());
            LQStorageTables::registerTables(LQDBTableCatalog::shared());
            auto user = std::make_shared<LQUserInfosModel>();
            user->uid = QStringLiteral("100");
            LQCacheDataShare::shareStore()->setUserDetailInfo(user);
            LQCacheDataShare::shareStore()->userVerifyInfo()->uid = QStringLiteral("100");
            if (!LQDBCreateTable::createBatabaseTables() || !store(kLongPeer, 10'000)
                || !store(kShortPeer, kPage)) {
                std::fprintf(stderr, "cannot store the bench conversations\n");
                std::exit(1);
            }
            // The screen asks the service nothing here.
            LQSingleChatScreenServices::shared() = {};
            benchmark::RegisterBenchmark("BM_OpenChatScreen/10000", openChatScreen, kLongPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("BM_OpenChatScreen/12", openChatScreen, kShortPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("BM_OpenConversation/10000", openConversation, kLongPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("BM_OpenConversation/12", openConversation, kShortPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
        });
}
