// The gift displays over the live room's video, drawn as one 375 x 667 @2x
// frame: both banner tracks popping a new count every 0.6 s, the global
// banner flying, and a full-screen show's sender strip popping its count.
// The baseline is the bare video picture. The heaviest show: the cupid at
// full heart rain with 200 likes hearts in flight.
#include "LQCacheDataShare.h"
#include "LQCupidAnimateView.h"
#include "LQEmitterView.h"
#include "LQGiftAnimation.h"
#include "LQGiftCupidAnimation.h"
#include "LQGiftDataModel.h"
#include "LQGiftNormalAnimation.h"
#include "LQGlobalGiftAnimation.h"
#include "LQHeartRainFactory.h"
#include "LayerAnimator.h"
#include "PrescaledImages.h"
#include "Screen.h"
#include "Snapshot.h"
#include "VideoRoomFrame.h"

namespace
{

constexpr int kFramesPerCount = 36; // a new banner count every 0.6 s

// What a full-screen show draws of the base: the sender strip. The shows'
// own pictures come with their classes.
class StripShow : public LQGiftAnimation
{
public:
    using LQGiftAnimation::LQGiftAnimation;
    void setupAnimationModel(const LQGiftAnimationModel::Ptr &model) override
    {
        LQGiftAnimation::setupAnimationModel(model);
        addGiftLabel();
    }
};

LQGiftAnimationModel::Ptr event(const QString &from, const QString &gid, int num)
{
    return LQGiftAnimationModel::initWithDataDict({ { "gid", gid }, { "num", num },
        { "msgId", from + QString::number(num) },
        { "fromuser",
            QVariantMap { { "uid", from }, { "nickname", "观众" + from }, { "level", "12" } } } });
}

struct GiftScene : bench::VideoRoom {
    std::shared_ptr<ui::View> layer;
    std::array<LQGiftNormalAnimation::Ptr, 2> banners;
    std::shared_ptr<StripShow> show;
    LQGiftAnimation::Ptr global;
    int count = 1;

    GiftScene()
    {
        // A fresh clock: animations of an earlier scene must not linger.
        ui::LayerAnimator::shared().reset();
        LQModelArray catalogue;
        for (const auto &[gid, price, name] : { std::tuple { "103", "10", "么么哒" },
                 std::tuple { "105", "50", "香吻" }, std::tuple { "20008", "300", "龙虾" } })
            catalogue << LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap {
                { "gid", gid }, { "price", price }, { "currency", "3" }, { "name", name } });
        LQCacheDataShare::shareStore()->setGiftModelArray(catalogue);
        layer = std::make_shared<ui::View>(window->bounds());
        window->addSubview(layer);

        show = std::make_shared<StripShow>(QRectF(0, 133, 375, 267));
        window->addSubview(show);
        show->setupAnimationModel(event("7", "20008", 1));
        show->startGiftAnimation();

        startGlobal();
        nextCounts();
        platform::RunLoop::main().advance(500);
        window->layoutIfNeeded();
    }
    void startGlobal()
    {
        if (global)
            global->removeGiftAnimation();
        global
            = LQGiftAnimation::animationWithType(LQGiftAnimation::Global, QRectF(0, 133, 375, 267));
        window->addSubview(global);
        global->setupAnimationDict(
            { { "info",
                  QVariantMap { { "content", "土豪阿明 在 502 房间送出 丘比特 x1" },
                      { "gid", "20020" },
                      { "tips",
                          QVariantMap { { "mark", QVariantList { "0-3" } },
                              { "color", QVariantList { "FFD23F" } } } } } },
                { "user", QVariantMap { { "level", "20" } } } });
        global->startGiftAnimation();
    }
    // Each track's next count: a fresh banner in place of the last, as the centre does.
    void nextCounts()
    {
        ++count;
        for (int track = 0; track < 2; ++track) {
            if (banners[track])
                banners[track]->removeViewWithAnimated(false);
            banners[track]
                = std::make_shared<LQGiftNormalAnimation>(QRectF(0, 133 + track * 67, 240, 57));
            layer->addSubview(banners[track]);
            banners[track]->dataModel
                = event(QString::number(80 + track), track ? "105" : "103", count);
            banners[track]->showView();
        }
        show->updateNumberLableWithModel(event("7", "20008", count), true);
    }
    const QImage &frame(int index)
    {
        if (index % kFramesPerCount == 0)
            nextCounts();
        if (!global->isAnimating())
            startGlobal();
        tick();
        return draw();
    }
};

// Hands the emitter a likes heart from its pool.
class LikesSource : public LQEmitterViewDelegate
{
public:
    std::shared_ptr<LQEmitterViewCell> cellForEmitterView(LQEmitterView &emitter) override
    {
        auto cell = emitter.cellForIdentifier(kLikesId);
        if (cell)
            cell->imageView().setImage(
                ui::Image::named(QStringLiteral("live_bubble_%1").arg(1 + next++ % 15)));
        return cell;
    }
    static inline const QString kLikesId = QStringLiteral("likes");
    int next = 0;
};

// The cupid hovering in the middle of its heart rain (300 drops, each
// falling, fading and growing), with 200 likes hearts in the air.
struct CupidScene {
    static constexpr qint64 kRainFullMs = 7500; // the rain started at 5.9 s
    static constexpr qint64 kRainFadesMs = 11500; // it fades from 11.9 s
    static constexpr int kLikesInFlight = 200;

    bench::VideoRoom base;
    std::shared_ptr<LQGiftCupidAnimation> show;
    std::shared_ptr<LQEmitterView> likes;
    LikesSource source;
    qint64 startedMs = 0;
    int inFlight = 0;

    explicit CupidScene(bool withLikes)
    {
        ui::LayerAnimator::shared().reset();
        inFlight = withLikes ? kLikesInFlight : 0;
        show = std::make_shared<LQGiftCupidAnimation>(base.window->bounds());
        base.window->addSubview(show);
        likes = std::make_shared<LQEmitterView>(QRectF(375 - 150, 667 - 590 - 40, 150, 590));
        likes->launchPoint = QPointF(110, 570);
        likes->cellSize = QSizeF(30, 30);
        likes->duration = 4.0;
        likes->durationRange = 1.0;
        likes->horizontalOffsetRange = 80;
        likes->recieveLength = 150;
        likes->regisetCellWithName(
            [] { return std::make_shared<LQEmitterViewCell>(); }, LikesSource::kLikesId);
        likes->delegate = &source;
        base.window->addSubview(likes);
        restart();
    }
    ~CupidScene() { likes->delegate = nullptr; }
    // Plays the show up to its full rain, launching likes on the way.
    void restart()
    {
        show->startGiftAnimation();
        startedMs = platform::RunLoop::main().nowMs();
        while (platform::RunLoop::main().nowMs() - startedMs < kRainFullMs)
            tick();
    }
    void tick()
    {
        if (likes->subviews().size() < size_t(inFlight))
            likes->emitterLaunchCellForced(true);
        bench::VideoRoom::tick();
    }
    const QImage &frame(benchmark::State &state)
    {
        if (platform::RunLoop::main().nowMs() - startedMs >= kRainFadesMs) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        tick();
        return base.draw();
    }
};

void BM_VideoOnlyFrame(benchmark::State &state)
{
    bench::videoOnlyFrames(state);
}
BENCHMARK(BM_VideoOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_GiftDisplaysFrame(benchmark::State &state)
{
    GiftScene scene;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(i++));
}
BENCHMARK(BM_GiftDisplaysFrame)->Unit(benchmark::kMillisecond);

void cupidFrames(benchmark::State &state, bool withLikes)
{
    CupidScene scene(withLikes);
    // Drops falling, and those of them the frame shows: only these are drawn.
    int raining = 0;
    int shown = 0;
    const QRectF screen = scene.base.window->bounds();
    for (const auto &drop : scene.show->cupidAnimationView()->heartFactory()->heartImages()) {
        raining += ui::LayerAnimator::shared().hasAnimations(*drop) ? 1 : 0;
        const ui::LayerState &at = drop->presentationLayer();
        shown += at.alpha > 0 && at.toSuperview().mapRect(at.bounds).intersects(screen) ? 1 : 0;
    }
    state.counters["drops"] = raining;
    state.counters["shown"] = shown;
    state.counters["likes"] = double(scene.likes->subviews().size());
    // A look at the first frame measured: LQ_BENCH_PNG_DIR=<folder> writes it there.
    if (const QString dir = qEnvironmentVariable("LQ_BENCH_PNG_DIR"); !dir.isEmpty())
        ui::snapshot(*scene.base.window, 2)
            .save(dir + (withLikes ? "/cupid-rain-likes.png" : "/cupid-rain.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame(state));
    state.counters["kept"] = double(ui::PrescaledImages::cachedCount());
    state.counters["kept_MB"] = double(ui::PrescaledImages::cachedBytes()) / (1 << 20);
}

// The heart rain's lines take each frame's fastest repetition, run
// interleaved with the others (see main): against the fixed 60 Hz budget, a
// spell of load on the machine would otherwise decide the line.
constexpr int kCupidRepetitions = 5;

void BM_CupidHeartRainWithLikesFrame(benchmark::State &state)
{
    cupidFrames(state, true);
}
BENCHMARK(BM_CupidHeartRainWithLikesFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kCupidRepetitions);

void BM_CupidHeartRainFrame(benchmark::State &state)
{
    cupidFrames(state, false);
}
BENCHMARK(BM_CupidHeartRainFrame)->Unit(benchmark::kMillisecond)->Repetitions(kCupidRepetitions);

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args = bench::withInterleavedRepetitions(argc, argv);
    return bench::runOffscreen(int(args.size()) - 1, args.data(),
        { bench::perFrameBudget(
              "gift displays frame (two tracks, global banner, show strip) / 60 Hz frame",
              "BM_GiftDisplaysFrame", 0.25),
            { .label = "gift displays frame / bare video frame",
                .measured = "BM_GiftDisplaysFrame",
                .baseline = "BM_VideoOnlyFrame" },
            bench::perFrameBudget("cupid at full heart rain + 200 likes hearts / 60 Hz frame",
                "BM_CupidHeartRainWithLikesFrame", 0.25, true),
            { .label = "cupid at full heart rain + 200 likes hearts / bare video frame",
                .measured = "BM_CupidHeartRainWithLikesFrame",
                .baseline = "BM_VideoOnlyFrame",
                .cpuTime = true },
            bench::perFrameBudget("cupid at full heart rain, no likes / 60 Hz frame",
                "BM_CupidHeartRainFrame/", 0.25, true) });
}
