// One frame of the main interface (the rooms tab, 750 x 1334 px) with the
// drawer closed and open, next to a plain QPainter drawing of the same
// backgrounds, texts and pictures (each view's own draw; no shadow, clip or
// group), skipping what the renderer skips: what the renderer adds over the
// drawing itself. The interface is the client's own, built by the shell as
// after sign-in (drawer, menu, the three tabs and the tab bar) for a user
// whose stored first page of hot rooms fills the rooms list; nothing answers
// its requests, so what shows is what the client shows from its own store.
#include "BenchRatio.h"
#include "DrawerController.h"
#include "LQCacheDataShare.h"
#include "LQMainViewControllerHelper.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevDBOperate.h"
#include "LayerAnimator.h"
#include "RunLoop.h"
#include "Screen.h"
#include "Settings.h"
#include "UserDatabase.h"
#include "ViewRenderer.h"
#include "Window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace
{

constexpr QSize kFramePixels(750, 1334);
constexpr int kStoredRooms = 20;
const char *const kUid = "10001";
// A closed loopback port: the interface's requests find no server.
const char *const kNoServer = "http://127.0.0.1:9/";

// The signed-in user's stored first page of the hot list.
bool storeHotRooms()
{
    LQVevOzevAnchorList rooms;
    for (int i = 0; i < kStoredRooms; ++i) {
        auto room = std::make_shared<LQVevOzevAnchorModel>();
        room->roomId = QString::number(40001 + i);
        room->uid = QString::number(30001 + i);
        room->nickname = QStringLiteral("热门主播%1").arg(i + 1);
        room->city = QStringLiteral("北京");
        room->hot = QString::number(5000 - i * 37);
        room->lev = QString::number(5 + i % 30);
        room->introduce = QStringLiteral("今晚八点不见不散");
        rooms << room;
    }
    return LQVevOzevDBOperate::writeMultiDataToHotVevOzevTableWithModelArray(rooms);
}

struct MainInterface {
    bench::UserDatabase database { QString::fromLatin1(kUid) };
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    bool ready = false;

    MainInterface()
    {
        platform::Settings::shared().set("api-base", kNoServer);
        auto infos = std::make_shared<LQUserInfosModel>();
        infos->uid = kUid;
        infos->nickname = QStringLiteral("小明");
        infos->level = QStringLiteral("12");
        LQCacheDataShare::shareStore()->setUserDetailInfo(infos);
        ready = database.ready() && storeHotRooms();
        window->makeKeyAndVisible();
        helper().setWindow(window);
        helper().createMainViewController();
        settle();
    }
    static LQMainViewControllerHelper &helper()
    {
        return LQMainViewControllerHelper::defaultHelper();
    }
    static void settle()
    {
        for (int t = 0; t < 1200; t += 16)
            platform::RunLoop::main().advance(16);
    }
    void setDrawerOpen(bool open)
    {
        const auto &drawer = helper().leftSliderController();
        if (open)
            drawer->openDrawer(false);
        else
            drawer->closeDrawer(false);
        settle();
        window->layoutIfNeeded();
    }
};

MainInterface &mainInterface()
{
    static MainInterface main;
    return main;
}

// Each view's background and own drawing, placed as the renderer places it,
// where the renderer draws them: what it skips (a view off the device, a
// background its subviews cover) is skipped here too.
void drawPlain(QPainter &painter, ui::View &view)
{
    const ui::LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0
        && !ui::ViewRenderer::hiddenBySubviews(painter, view, state))
        painter.fillRect(state.bounds, state.backgroundColor);
    painter.save();
    painter.translate(state.bounds.topLeft());
    view.draw(painter, QRectF(QPointF(0, 0), state.bounds.size()));
    painter.restore();
    for (const auto &subview : view.subviews()) {
        const ui::LayerState &sub = subview->presentationLayer();
        painter.save();
        painter.setTransform(sub.toSuperview(), true);
        if (!ui::ViewRenderer::offDevice(painter, *subview, sub))
            drawPlain(painter, *subview);
        painter.restore();
    }
}

void frame(benchmark::State &state, bool open, bool plain)
{
    MainInterface &main = mainInterface();
    if (!main.ready) {
        state.SkipWithError("the user's stored rooms could not be written");
        return;
    }
    main.setDrawerOpen(open);
    QImage target(kFramePixels, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.scale(2, 2);
        if (plain) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                | QPainter::TextAntialiasing);
            drawPlain(painter, *main.window);
        } else {
            main.window->render(painter);
        }
    }
}

void BM_FrameDrawerClosed(benchmark::State &state)
{
    frame(state, false, false);
}
void BM_PlainPainterDrawerClosed(benchmark::State &state)
{
    frame(state, false, true);
}
void BM_FrameDrawerOpen(benchmark::State &state)
{
    frame(state, true, false);
}
void BM_PlainPainterDrawerOpen(benchmark::State &state)
{
    frame(state, true, true);
}
BENCHMARK(BM_FrameDrawerClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterDrawerClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDrawerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterDrawerOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::RunLoop::main().useManualClock();
    ui::Screen::main().reset();
    ui::LayerAnimator::shared().setJumpsToEnd(true);
    return bench::runBenchmarks(argc, argv,
        {
            { .label = "main interface frame, drawer closed / plain QPainter",
                .measured = "BM_FrameDrawerClosed",
                .baseline = "BM_PlainPainterDrawerClosed",
                .target = bench::atMost(3) },
            { .label = "main interface frame, drawer closed / 60 Hz frame",
                .measured = "BM_FrameDrawerClosed",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame",
                .target = bench::below(0.1) },
            // The share of a frame is the machine's speed as much as the
            // renderer's: the plain drawing's own share goes beside it.
            { .label = "plain QPainter drawing, drawer closed / 60 Hz frame (this machine's floor "
                       "for the line above)",
                .measured = "BM_PlainPainterDrawerClosed",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame" },
            { .label = "main interface frame, drawer open / plain QPainter",
                .measured = "BM_FrameDrawerOpen",
                .baseline = "BM_PlainPainterDrawerOpen",
                .target = bench::atMost(3) },
            { .label = "main interface frame, drawer open / 60 Hz frame",
                .measured = "BM_FrameDrawerOpen",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame",
                .target = bench::below(0.1) },
            // The share of a frame is the machine's speed as much as the
            // renderer's: the plain drawing's own share goes beside it.
            { .label = "plain QPainter drawing, drawer open / 60 Hz frame (this machine's floor "
                       "for the line above)",
                .measured = "BM_PlainPainterDrawerOpen",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame" },
        });
}
