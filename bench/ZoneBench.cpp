// The own personal space pulled down 100 points and back over 60 frames, each
// drawn at 375 x 667 points, 2x: with the page's refill of every piece before
// each layout (as a pull runs it), next to the same frames with the pieces
// filled once and only moved. The pictures are those in memory.
#include "BenchRatio.h"
#include "KeptFrame.h"
#include "LQDialogView.h"
#include "LQZonePhotosView.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "ScrollFrame.h"
#include "ScrollView.h"
#include "Settings.h"
#include "UserDatabase.h"
#include "Window.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace
{

// Also the number of frames in one benchmark iteration, so a reported time is that of a whole
// pull; divide it by 60 for one frame.
constexpr int kPullFrames = 60;
constexpr qreal kPull = 100;

std::shared_ptr<LQZoneInfosModel> ownRecord()
{
    // The uid is the one pullFrames signs in with, and the fields are filled widely so that a
    // refill has photos, guards and a vehicle to set.
    auto zone = std::make_shared<LQZoneInfosModel>();
    QVariantList photos;
    for (const char *photo : { "a", "b", "c", "d", "e", "f" })
        photos << QStringLiteral("zone/90001-%1.jpg").arg(QLatin1String(photo));
    zone->setValueWithDict(QVariantMap { { "uid", "90001" }, { "nickname", QStringLiteral("小明") },
        { "face", "face/90001.jpg" }, { "sex", "1" }, { "age", "24" },
        { "addr", QStringLiteral("杭州") }, { "level", "12" }, { "lev", "12" },
        { "diamond", "1280" }, { "gold", "360.5" }, { "charm", "860" }, { "rich", "1200" },
        { "follow", "3" }, { "like", "1" }, { "showTime", "5400" }, { "imgs", photos },
        { "guard", QVariantMap { { "face", "face/10002.jpg" }, { "level", "25" } } },
        { "richGuard", QVariantMap { { "face", "face/10201.jpg" }, { "level", "18" } } },
        { "vehicle",
            QVariantMap {
                { "mname", QStringLiteral("小跑车") }, { "resource", "motoring/3.png" } } } });
    return zone;
}

struct ZoneScene {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQZoneViewController> zone = std::make_shared<LQZoneViewController>();
    std::shared_ptr<ui::NavigationController> nav;
    bench::KeptFrame picture;

    ZoneScene()
    {
        // Set before the navigation controller takes the page and the window lays it out, so it
        // already holds when the page is first shown.
        zone->setIsFromMain(true);
        nav = std::make_shared<ui::NavigationController>(zone);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        zone->setZoneModel(ownRecord());
        // The loads of the loaded view find no server; their toast goes.
        for (int i = 0; i < 200; ++i) {
            // 200 steps of 16 ms move the hand-driven clock on by 3.2 s without waiting for real
            // time. Posted events are delivered after each step, so what they start can go on in
            // the next one.
            platform::RunLoop::main().advance(16);
            QCoreApplication::sendPostedEvents();
        }
        LQDialogView::dismissDialog();
        // Set again after the loads have ended, so that the measured frames start from this record
        // whatever the loads did to the page.
        zone->setZoneModel(ownRecord());
    }
    const QImage &frame(int i, bool refill)
    {
        // Half a sine wave: frame 0 gives 0, frames 29 and 30 about -99.96, frame 59 gives 0
        // again. Dividing by kPullFrames - 1 brings the last frame back to rest, so each pull
        // starts where the one before it ended.
        const qreal y = -kPull * std::sin(std::numbers::pi * (i % kPullFrames) / (kPullFrames - 1));
        zone->scrollView()->setContentOffset(QPointF(0, y));
        // After the offset and before the drawing, so the refill falls within the same frame as
        // the move. This call is the only difference between the two benchmarks.
        if (refill)
            zone->updateView();
        return picture.draw(*window);
    }
};

void pullFrames(benchmark::State &state, bool refill)
{
    // Static because this function runs again for each benchmark and repetition, which all share
    // one database. It has to come before the scene: it sets the data folder, the manual clock
    // that the scene advances and the signed-in uid.
    static bench::UserDatabase database(QStringLiteral("90001"));
    platform::Settings::shared().set("api-base", QStringLiteral("http://127.0.0.1:9"));
    ZoneScene scene;
    // Read once the scene is built, so the fills of its set-up are left out. The counter below is
    // the total over all iterations, not a figure per pull.
    const int reloadsBefore = scene.zone->photosView()->reloadCount();
    for (auto _ : state) {
        for (int i = 0; i < kPullFrames; ++i)
            benchmark::DoNotOptimize(scene.frame(i, refill));
    }
    state.counters["tile reloads"] = scene.zone->photosView()->reloadCount() - reloadsBefore;
}

void BM_ZonePullRefilled(benchmark::State &state)
{
    pullFrames(state, true);
}
BENCHMARK(BM_ZonePullRefilled)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_ZonePullMovedOnly(benchmark::State &state)
{
    pullFrames(state, false);
}
BENCHMARK(BM_ZonePullMovedOnly)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // With a target of 1.3, a pull that costs 100 ms with the pieces only moved may cost up to 130
    // ms with the refills.
    return bench::runOffscreen(argc, argv,
        { { .label = "own page pulled, refilled before each layout / pieces only moved",
            .measured = "BM_ZonePullRefilled",
            .baseline = "BM_ZonePullMovedOnly",
            .target = bench::atMost(1.3),
            .cpuTime = true } });
}
