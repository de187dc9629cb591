// The live room's overlay over its video, drawn as one 375 x 667 @2x frame:
// the room header with a strip of 50 heads, 200 chat lines (new ones
// arriving at 20 a second), the tool bar and ten heart flights. The baseline
// is the bare video picture.
#include "LQCacheDataShare.h"
#include "LQChatRoomInfoModel.h"
#include "LQEmitterView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveChatTableViewCell.h"
#include "LQLiveFunctionView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomUsersManager.h"
#include "LQSocketMessageModel.h"
#include "LQUserInfosModel.h"
#include "Screen.h"
#include "VideoRoomFrame.h"
#include "WorkQueue.h"

#include <QJsonDocument>

namespace
{

constexpr int kLines = 200;
constexpr int kFlights = 10;
constexpr int kHeads = 50;
constexpr int kFramesPerLine = 3; // 20 lines a second

void postLine(int n)
{
    auto frame = std::make_shared<LQSocketMessageModel>();
    frame->cid = 10023;
    frame->extend1 = 501;
    const QString level = QString::number(n % 41);
    const QVariantMap body { { "code", 1 },
        { "msg", QStringLiteral("第%1条：主播今天的歌真好听，再来一首吧").arg(n) },
        { "msgdata",
            QVariantMap { { "id", QString::number(n) }, { "uid", QString::number(90000 + n % 50) },
                { "nickname", QStringLiteral("观众%1").arg(n % 50) }, { "level", level },
                { "lev", level }, { "type", "1" } } } };
    frame->jsondata
        = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    LQNotificationCenter::sendNotificationWithName(
        "10023", QVariant::fromValue(LQSocketMessagePtr(frame)));
}

struct OverlayScene : bench::VideoRoom {
    std::shared_ptr<LQLiveFunctionView> overlay;
    LQLiveChatTableView *list = nullptr;
    int next = 0;

    OverlayScene()
    {
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = "100";
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        const auto room = LQRoomInfoManager::shareManager()->roomInfoModel();
        room->roomId = "501";
        room->owner = "501";
        room->nickName = QStringLiteral("今晚唱到天亮");
        room->level = "18";
        room->bonds = "123456";
        room->liked = "1";
        overlay = std::make_shared<LQLiveFunctionView>(
            window->bounds(), std::weak_ptr<ui::ViewController>());
        window->addSubview(overlay);
        overlay->registerNotification();
        overlay->updateFunctionView();
        list = &overlay->chatTableView();
        QVariantList heads;
        for (int i = 0; i < kHeads; ++i)
            heads << QVariantMap { { "uid", QString::number(90000 + i) },
                { "level", QString::number(i % 41) },
                { "nickname", QStringLiteral("观众%1").arg(i) },
                { "isnew", i % 7 == 0 ? "1" : "0" } };
        LQRoomUsersManager::addOnlineUsersWithArray(heads);
        LQRoomUsersManager::updateTotalOnlineUsersCount(kHeads);
        for (; next < kLines; ++next)
            postLine(next);
        platform::RunLoop::main().advance(500);
        settle();
        window->layoutIfNeeded();
    }
    // Ten hearts always in flight.
    void keepHeartsFlying()
    {
        while (int(overlay->emitter().subviews().size()) < kFlights)
            overlay->emitter().emitterLaunchCellForced(true);
    }
    static void settle()
    {
        ui::WorkQueue::parseQueue().waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    // One frame: a line now and then, time moves on, results come in, drawn.
    QImage frame(int index, bool reshapeVisibleRows)
    {
        if (index % kFramesPerLine == 0)
            postLine(next++);
        keepHeartsFlying();
        tick();
        window->layoutIfNeeded();
        if (reshapeVisibleRows) {
            // What a row without the cached layout would do every frame.
            for (const auto &cell : list->visibleCells()) {
                const auto &row = static_cast<LQLiveChatTableViewCell &>(*cell);
                benchmark::DoNotOptimize(ui::TextLayout(row.contentLabel().attributedText(),
                    row.contentLabel().textStyle(), row.contentLabel().width()));
            }
        }
        return draw();
    }
};

void BM_VideoOnlyFrame(benchmark::State &state)
{
    bench::videoOnlyFrames(state);
}
BENCHMARK(BM_VideoOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_LiveOverlayFrame(benchmark::State &state)
{
    OverlayScene scene;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++, false));
    state.counters["lines"] = scene.list->dataSourceHelper().numberOfData();
    state.counters["heads"] = double(LQRoomUsersManager::getOnlineUsersArray().size());
}
BENCHMARK(BM_LiveOverlayFrame)->Unit(benchmark::kMillisecond);

void BM_LiveOverlayFrameReshapingRows(benchmark::State &state)
{
    OverlayScene scene;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++, true));
}
BENCHMARK(BM_LiveOverlayFrameReshapingRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { bench::perFrameBudget(
              "live overlay frame (header, 50 heads, 200 lines, tool bar, 10 hearts) / 60 Hz frame",
              "BM_LiveOverlayFrame$", 0.25),
            { .label = "live overlay frame / bare video frame",
                .measured = "BM_LiveOverlayFrame$",
                .baseline = "BM_VideoOnlyFrame",
                .target = bench::atMost(2.0) },
            { .label = "rows shaping their text each frame / cached layouts",
                .measured = "BM_LiveOverlayFrameReshapingRows",
                .baseline = "BM_LiveOverlayFrame$" } });
}
