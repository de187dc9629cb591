// The live room's overlay over its video, drawn as one 375 x 667 @2x frame:
// the room header (its broadcast bar scrolling) with a strip of 50 heads, 200 chat lines (new ones
// arriving at 20 a second), the tool bar, ten heart flights and the family column
// (its button; its list of ten anchors loaded, not slid in). The baseline
// is the bare video picture. Both count the CPU time of every thread, so
// that the lines rendered on the parse queue weigh in the overlay's frame.
// Beside them, the floor of such a frame: the overlay's pixels alone,
// flattened into one picture and blended over the video.
//
// And one room chat line: its frame arrives, waits for its 0.5 s batch, is
// rendered on the parse queue, inserted and drawn once in the list, against
// the same text laid out and drawn by a plain QTextLayout; CPU time of every
// thread per line, and the heap bytes a line keeps while it is in the list.
//
// And a 640 x 360 landscape stream's frame in the room, filling it cropped as
// the room shows it, against the same frame stretched over the room whole.
#include "Font.h"
#include "InkSpans.h"
#include "LQCacheDataShare.h"
#include "LQChatRoomInfoModel.h"
#include "LQEmitterView.h"
#include "LQFamilyView.h"
#include "LQLiveChatRenderer.h"
#include "LQLiveChatStyle.h"
#include "LQLiveChatTableView.h"
#include "LQLiveChatTableViewCell.h"
#include "LQLiveFunctionView.h"
#include "LQLivePictureView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomUsersManager.h"
#include "LQSocketMessageModel.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "N_LQLiveActivityView.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQRedPacketView.h"
#include "RowBands.h"
#include "Screen.h"
#include "VideoRoomFrame.h"
#include "ViewRenderer.h"
#include "WorkQueue.h"

#include <QJsonDocument>
#include <QSemaphore>
#include <QTextLayout>

#include <malloc.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

namespace
{

constexpr int kLines = 200;
constexpr int kFlights = 10;
constexpr int kHeads = 50;
constexpr int kFramesPerLine = 3; // 20 lines a second
constexpr int kLinesPerBatch = 10;
constexpr int kPreparedLines = 1000; // ids repeat long after the list let them go
const QRectF kChatListFrame(0, 300, 319, 250);

QString lineNickname(int n)
{
    return QStringLiteral("观众%1").arg(n % 50);
}

QString lineText(int n)
{
    return QStringLiteral("第%1条：主播今天的歌真好听，再来一首吧").arg(n);
}

// A room chat line's frame body as the socket delivers it, UTF-8 bytes; made
// ahead, so that a benchmark counts the client's work on it, not the server's.
const QByteArray &lineBody(int n)
{
    static const std::vector<QByteArray> bodies = [] {
        std::vector<QByteArray> made;
        for (int i = 0; i < kPreparedLines; ++i) {
            const QString level = QString::number(i % 41);
            const QVariantMap body { { "code", 1 }, { "msg", lineText(i) },
                { "msgdata",
                    QVariantMap { { "id", QString::number(i) },
                        { "uid", QString::number(90000 + i % 50) }, { "nickname", lineNickname(i) },
                        { "level", level }, { "lev", level }, { "type", "1" } } } };
            made.push_back(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
        }
        return made;
    }();
    return bodies[size_t(n % kPreparedLines)];
}

// A site-wide announcement for the header's bar, as the message socket hands it on.
void postAnnouncement(int n)
{
    auto frame = std::make_shared<LQSocketMessageModel>();
    frame->cid = 4000;
    frame->jsondata = QString::fromUtf8(QJsonDocument::fromVariant(
        QVariantMap { { "content", QStringLiteral("土豪阿明 在 40002 房间送出 丘比特 x1") },
            { "priority", 10 }, { "msgid", QStringLiteral("bench-%1").arg(n) } })
                                            .toJson(QJsonDocument::Compact));
    LQNotificationCenter::sendNotificationWithName(
        "4000", QVariant::fromValue(LQSocketMessagePtr(frame)));
}

void postLine(int n)
{
    auto frame = std::make_shared<LQSocketMessageModel>();
    frame->cid = 10023;
    frame->extend1 = 501;
    const QByteArray &body = lineBody(n);
    frame->jsondata = LQSocketFrameBody::fromBytes(body, 0, body.size());
    LQNotificationCenter::sendNotificationWithName(
        "10023", QVariant::fromValue(LQSocketMessagePtr(frame)));
}

struct OverlayScene : bench::VideoRoom {
    static constexpr int kFamilyAnchors = 10;
    std::shared_ptr<LQLiveFunctionView> overlay;
    std::shared_ptr<LQFamilyView> family;
    LQLiveChatTableView *list = nullptr;
    int next = 0;
    bool announcementWaiting = false;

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
        // Outside review mode: the header carries the scrolling broadcast bar.
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
        overlay = std::make_shared<LQLiveFunctionView>(
            window->bounds(), std::weak_ptr<ui::ViewController>());
        window->addSubview(overlay);
        overlay->registerNotification();
        overlay->updateFunctionView();
        list = &overlay->chatTableView();
        addFamilyColumn();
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
        platform::RunLoop::main().advance(LQLiveChatStyle::kBatchMs);
        tick();
        window->layoutIfNeeded();
    }
    // The family column at the right of the second page, under its fade mask:
    // its button, the list of the family's anchors loaded but not slid in
    // (a slid-in list hides the header's strip and bar, which the frame shows).
    void addFamilyColumn()
    {
        const qreal w = window->bounds().width();
        const QRectF column(2 * w - 80, 100, 80, overlay->chatContainer().frame().top() - 115);
        family = std::make_shared<LQFamilyView>(QRectF(QPointF(), column.size()));
        overlay->addSubview(LQFamilyView::fadingColumn(column, family));
        LQFamilyView::Anchors anchors;
        for (int i = 0; i < kFamilyAnchors; ++i)
            anchors << LQBaseModel::initWithJsonDict<LQFamilyAnchorModel>(
                QVariantMap { { "uid", QString::number(70000 + i) },
                    { "nickname", QStringLiteral("主播%1").arg(i) },
                    { "level", QString::number(5 + i * 3) }, { "lev", QString::number(5 + i * 3) },
                    { "boss", i == 0 ? "1" : "0" }, { "live", i % 2 == 0 ? "1" : "0" } });
        family->setFamilyArray(anchors);
    }
    // Ten hearts always in flight.
    void keepHeartsFlying()
    {
        while (int(overlay->emitter().subviews().size()) < kFlights)
            overlay->emitter().emitterLaunchCellForced(true);
    }
    // A new announcement once the last one has scrolled out: one posted while
    // the bar waits to scroll would start its wait again, and it never scrolls.
    void keepBarScrolling(int index)
    {
        if (overlay->slideBroadcast()->isScrolling()) {
            announcementWaiting = false;
        } else if (!announcementWaiting) {
            postAnnouncement(index);
            announcementWaiting = true;
        }
    }
    // One frame: a line now and then, time moves on, results come in, drawn.
    const QImage &frame(int index, bool reshapeVisibleRows)
    {
        if (index % kFramesPerLine == 0)
            postLine(next++);
        keepHeartsFlying();
        keepBarScrolling(index);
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

// The heap's bytes in use; every thread allocates from the one heap (see
// main), so this counts what the parse queue's workers keep too.
double heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
}

// The room's chat list on its own, taking lines from room frames.
struct RoomChatLines {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQLiveChatTableView> list;
    QImage picture { (kChatListFrame.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied };
    int next = 0;

    RoomChatLines()
    {
        list = std::make_shared<LQLiveChatTableView>(kChatListFrame, ui::TableView::Style::Plain,
            LQLiveChatNeighbours { .currentRoomId = [] { return QStringLiteral("501"); } });
        window->addSubview(list);
        bench::VideoRoom::tick();
    }
    // Frames of a batch come, the batch goes in, the list is drawn once.
    void addBatch()
    {
        for (int i = 0; i < kLinesPerBatch; ++i)
            postLine(next++);
        platform::RunLoop::main().advance(LQLiveChatStyle::kBatchMs);
        bench::VideoRoom::tick();
        window->layoutIfNeeded();
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(2, 2);
        painter.translate(-kChatListFrame.topLeft());
        window->render(painter);
    }
};

// The same texts laid out by QTextLayout at the chat's width and drawn into
// a picture of the list; the list's number of layouts are kept.
struct PlainTextLines {
    std::deque<std::unique_ptr<QTextLayout>> kept;
    QImage picture { (kChatListFrame.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied };
    int next = 0;

    void addBatch()
    {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(2, 2);
        painter.setPen(Qt::white);
        qreal y = 0;
        for (int i = 0; i < kLinesPerBatch; ++i, ++next) {
            auto layout = std::make_unique<QTextLayout>(lineNickname(next % kPreparedLines)
                    + QStringLiteral("：") + lineText(next % kPreparedLines),
                ui::Font::system(LQLiveChatStyle::kFontSize));
            layout->beginLayout();
            qreal height = 0;
            for (QTextLine line = layout->createLine(); line.isValid();
                 line = layout->createLine()) {
                line.setLineWidth(LQLiveChatRenderer::textWidth());
                line.setPosition(QPointF(0, height));
                height += line.height();
            }
            layout->endLayout();
            layout->draw(&painter, QPointF(LQLiveChatStyle::kContentX, y));
            y += height + LQLiveChatStyle::kRowMargin;
            kept.push_back(std::move(layout));
            if (int(kept.size()) > LQLiveChatStyle::kLineCap)
                kept.pop_front();
        }
    }
};

struct BytesKept {
    double perLine = 0;
    // What a sink keeps whatever its number of lines: a list with the rows a
    // screen of it shows and their pictures, with its first lines.
    double firstLines = 0;
};

// Both workers of the parse queue lay a line out, so that each has loaded
// its fonts (a worker's own, as every thread's are): the first job waits for
// the second, which the queue then gives to its other worker.
void warmParseQueueFonts()
{
    const auto layOut = [] {
        benchmark::DoNotOptimize(LQLiveChatRenderer::measure(
            LQLiveChatRenderer::createAttributedStringForString(lineNickname(0) + lineText(0))));
    };
    constexpr int kWaitMs = 1000; // a queue of one worker gets the second job after this
    auto second = std::make_shared<QSemaphore>();
    ui::WorkQueue &queue = ui::WorkQueue::parseQueue();
    queue.runThen(
        [layOut, second] {
            layOut();
            second->tryAcquire(1, kWaitMs);
        },
        [] {});
    queue.runThen(
        [layOut, second] {
            layOut();
            second->release();
        },
        [] {});
    queue.waitForIdle();
    QCoreApplication::sendPostedEvents();
}

// Heap bytes per line while a list fills up. A list's worth goes through
// another sink first, so that the caches all lines share are warm (the
// workers' fonts, the badges' and the shadows' pictures). The sink's first
// batches make the rows a screen of the list shows (the list scrolls its first
// lines in), which stay as more lines come: they are counted on their own.
template <class Sink> BytesKept measureKept()
{
    constexpr int kBatches = LQLiveChatStyle::kLineCap / kLinesPerBatch;
    constexpr int kFirstBatches = 3;
    warmParseQueueFonts();
    Sink warm;
    for (int i = 0; i < kBatches; ++i)
        warm.addBatch();
    const double empty = heapInUse();
    Sink sink;
    for (int i = 0; i < kFirstBatches; ++i)
        sink.addBatch();
    const double before = heapInUse();
    for (int i = kFirstBatches; i < kBatches; ++i)
        sink.addBatch();
    return { .perLine = (heapInUse() - before) / ((kBatches - kFirstBatches) * kLinesPerBatch),
        .firstLines = before - empty };
}

// Measured once, before any benchmark runs: a list gone leaves its rows'
// pictures in the renderer's cache until a later sweep, which would free them
// in the middle of another measurement.
template <class Sink> BytesKept &bytesKept()
{
    static BytesKept kept;
    return kept;
}

void measureBytesKept()
{
    bytesKept<RoomChatLines>() = measureKept<RoomChatLines>();
    bytesKept<PlainTextLines>() = measureKept<PlainTextLines>();
}

// The ratios of CPU take each side's fastest repetition, and the
// repetitions of every benchmark run interleaved (see main), so a spell of
// load on the machine falls on both sides of a ratio alike.
constexpr int kRepetitions = 5;

template <class Sink> void linesInBatches(benchmark::State &state)
{
    state.counters["bytesKeptPerLine"] = bytesKept<Sink>().perLine;
    state.counters["bytesFirstLines"] = bytesKept<Sink>().firstLines;
    Sink sink;
    for (auto _ : state)
        sink.addBatch();
    state.SetItemsProcessed(state.iterations() * kLinesPerBatch);
}

void BM_RoomChatLine(benchmark::State &state)
{
    linesInBatches<RoomChatLines>(state);
}
BENCHMARK(BM_RoomChatLine)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_PlainTextLine(benchmark::State &state)
{
    linesInBatches<PlainTextLines>(state);
}
BENCHMARK(BM_PlainTextLine)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

// The overlay with the activity corner (picture and a ring part-filled) and
// a red bag kept in mid-spring, laid again with its rain every spring's time.
struct ActivityScene : OverlayScene {
    static constexpr int kFramesPerBag = 48;
    std::shared_ptr<N_LQLiveActivityView> corner;
    std::shared_ptr<N_LQLiveProgressActivityModel> full;
    std::shared_ptr<N_LQRedPacketView> bag;

    ActivityScene()
    {
        const qreal w = window->bounds().width();
        corner = std::make_shared<N_LQLiveActivityView>(QRectF(w + 15, 130, 60, 125));
        overlay->addSubview(corner);
        corner->setupProgressActivityView();
        full = LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(
            QVariantMap { { "processcode", "1" }, { "num", "30" }, { "total", "100" },
                { "complete", "0" }, { "title", QStringLiteral("红包雨") } });
        corner->progressActivityView()->setupProgressActivityWithModel(full, false);
        full->complete = "9001";
    }
    const QImage &frame(int index)
    {
        if (index % kFramesPerBag == 0) {
            if (bag)
                bag->dismissSelfWithAnimate(false);
            auto *ring = corner->progressActivityView();
            bag = N_LQRedPacketView::showRedPacketViewFromRect(
                ring->convertRectTo(ring->bounds(), overlay.get()), full, overlay.get());
        }
        return OverlayScene::frame(index, false);
    }
};

// The room with only a stream's frame in its picture view, drawn at 2x.
void streamFrames(benchmark::State &state, const std::shared_ptr<ui::ImageView> &picture)
{
    platform::RunLoop::main().useManualClock();
    auto window = std::make_shared<ui::Window>();
    QImage frame(640, 360, QImage::Format_RGB32);
    {
        QPainter p(&frame);
        QLinearGradient g(0, 0, 640, 360);
        g.setColorAt(0, QColor("#2b3a55"));
        g.setColorAt(1, QColor("#7a4f6d"));
        p.fillRect(frame.rect(), g);
    }
    picture->setFrame(window->bounds());
    picture->setImage(ui::Image(frame));
    window->addSubview(picture);
    bench::KeptFrame drawn;
    for (auto _ : state) {
        bench::VideoRoom::tick();
        benchmark::DoNotOptimize(drawn.draw(*window));
    }
}

void BM_LandscapeStreamCropped(benchmark::State &state)
{
    streamFrames(state, std::make_shared<LQLivePictureView>());
}
BENCHMARK(BM_LandscapeStreamCropped)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_LandscapeStreamStretched(benchmark::State &state)
{
    streamFrames(state, std::make_shared<ui::ImageView>());
}
BENCHMARK(BM_LandscapeStreamStretched)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_VideoOnlyFrame(benchmark::State &state)
{
    bench::videoOnlyFrames(state);
}
BENCHMARK(BM_VideoOnlyFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_LiveOverlayFrame(benchmark::State &state)
{
    OverlayScene scene;
    int i = 0;
    const quint64 picturesBefore = ui::ViewRenderer::picturesMade();
    const quint64 pixelsBefore = ui::ViewRenderer::picturePixelsDrawn();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++, false));
    // Pictures of rasterized layers made anew per frame: what changed, or was thought to.
    state.counters["picturesPerFrame"]
        = double(ui::ViewRenderer::picturesMade() - picturesBefore) / std::max(1, i);
    // Kept pictures' pixels blended per frame: the overlay's own share of the blending.
    state.counters["picturePixelsPerFrame"]
        = double(ui::ViewRenderer::picturePixelsDrawn() - pixelsBefore) / std::max(1, i);
    state.counters["lines"] = scene.list->dataSourceHelper().numberOfData();
    state.counters["heads"] = double(LQRoomUsersManager::getOnlineUsersArray().size());
}
BENCHMARK(BM_LiveOverlayFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_LiveOverlayFrameWithActivity(benchmark::State &state)
{
    ActivityScene scene;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++));
}
BENCHMARK(BM_LiveOverlayFrameWithActivity)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

void BM_LiveOverlayFrameReshapingRows(benchmark::State &state)
{
    OverlayScene scene;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++, true));
}
BENCHMARK(BM_LiveOverlayFrameReshapingRows)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

// The floor of any compositor that blends the overlay over the video every
// frame: the overlay of one frame (a batch of lines in, hearts in flight)
// flattened into one picture and blended by the runs of its parts over the
// bare video, with no view walked, nothing animated and no text laid out.
void BM_FlattenedOverlayFrame(benchmark::State &state)
{
    // The scene is gone before the frames are timed: its timers and
    // animations would otherwise run on the same clock and count in them.
    const QImage overlay = [] {
        constexpr int kFramesBefore = 60;
        OverlayScene scene;
        for (int i = 0; i < kFramesBefore; ++i)
            scene.frame(i, false);
        scene.video->setHidden(true);
        bench::KeptFrame alone;
        return alone.draw(*scene.window);
    }();
    const std::vector<QRect> parts = ui::RowBands::visibleParts(overlay);
    std::vector<ui::InkSpans> runs(parts.size());
    std::transform(parts.begin(), parts.end(), runs.begin(),
        [&](const QRect &part) { return ui::InkSpans(overlay, part); });
    bench::VideoRoom bare;
    for (auto _ : state) {
        bench::VideoRoom::tick();
        QImage &frame = bare.picture.draw(*bare.window);
        for (size_t i = 0; i < parts.size(); ++i)
            runs[i].blendInto(frame, frame.rect(), parts[i].topLeft(), overlay);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["pixelsPerFrame"] = double(std::accumulate(runs.begin(), runs.end(),
        qsizetype(0), [](qsizetype sum, const ui::InkSpans &r) { return sum + r.pixels(); }));
}
BENCHMARK(BM_FlattenedOverlayFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char **argv)
{
    // One heap for every thread, before any thread starts: heapInUse() then
    // sees what workers allocate.
    mallopt(M_ARENA_MAX, 1);
    std::vector<char *> args = bench::withInterleavedRepetitions(argc, argv);
    return bench::runOffscreen(int(args.size()) - 1, args.data(),
        { { .label = "room chat line (CPU, all threads) / plain text line",
              .measured = "BM_RoomChatLine",
              .baseline = "BM_PlainTextLine",
              .target = bench::atMost(1.5),
              .perItem = true,
              .cpuTime = true },
            { .label = "room chat line kept / plain text line kept",
                .measured = "BM_RoomChatLine",
                .baseline = "BM_PlainTextLine",
                .target = bench::atMost(5),
                .bytesCounter = "bytesKeptPerLine" },
            bench::perFrameBudget(
                "live overlay frame (header and its scrolling bar, 50 heads, 200 lines, tool "
                "bar, 10 hearts, the family column's button; CPU, all threads) / 60 Hz "
                "frame",
                "BM_LiveOverlayFrame/", 0.25, true),
            { .label = "live overlay frame / bare video frame (CPU, all threads)",
                .measured = "BM_LiveOverlayFrame/",
                .baseline = "BM_VideoOnlyFrame",
                .target = bench::atMost(1.5),
                .cpuTime = true },
            { .label
                = "live overlay flattened into one picture and blended over the video (the "
                  "least a frame that blends it can cost) / bare video frame (CPU, all threads)",
                .measured = "BM_FlattenedOverlayFrame",
                .baseline = "BM_VideoOnlyFrame",
                .cpuTime = true },
            { .label = "landscape stream frame cropped to fill the room / stretched over it "
                       "(CPU, all threads)",
                .measured = "BM_LandscapeStreamCropped",
                .baseline = "BM_LandscapeStreamStretched",
                .target = bench::atMost(1.1),
                .cpuTime = true },
            { .label = "overlay with the activity corner, a springing bag and its rain / overlay",
                .measured = "BM_LiveOverlayFrameWithActivity",
                .baseline = "BM_LiveOverlayFrame/",
                .target = bench::atMost(1.3),
                .cpuTime = true },
            { .label = "rows shaping their text each frame / cached layouts (what the cache "
                       "saves: at least 1)",
                .measured = "BM_LiveOverlayFrameReshapingRows",
                .baseline = "BM_LiveOverlayFrame/",
                .target = bench::atLeast(1.0),
                .cpuTime = true } },
        measureBytesKept);
}
