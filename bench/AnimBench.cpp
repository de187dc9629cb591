/*
 * Measures one 60 Hz frame of an effects layer, once with drawing and once without. Each benchmark
 * builds its own EffectsScene before its timed loop and moves time by hand, 16 per iteration,
 * through the shared run loop, so the load is the same however fast the machine is. The scene's
 * set-up and teardown change the shared run loop and the shared animator, so two scenes must not
 * be alive at once. main() then sets the drawn frame against the 60 Hz budget.
 */
#include "BenchRatio.h"
#include "EmitterLayer.h"
#include "KeyframeAnimation.h"
#include "LayerAnimator.h"
#include "RunLoop.h"
#include "Screen.h"
#include "Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace
{

constexpr int kParticles = 500;
constexpr int kAnimatedViews = 10;

// A live room's effects layer: a heart emitter holding about 500 particles
// and ten views each running a looping key-frame flight.
struct EffectsScene {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::EmitterLayer> emitter;

    EffectsScene()
    {
        platform::RunLoop::main().useManualClock();
        emitter = std::make_shared<ui::EmitterLayer>(window->bounds());
        emitter->setEmitterShape(ui::EmitterLayer::Shape::Line);
        emitter->setEmitterPosition(QPointF(187, 600));
        emitter->setEmitterSize(QSizeF(300, 0));
        ui::EmitterCell heart;
        heart.contents = QImage(50, 50, QImage::Format_ARGB32_Premultiplied);
        heart.contents.fill(QColor(255, 80, 120));
        heart.contents.setDevicePixelRatio(2);
        // 500 / 5.0 gives 100 births a second; with a lifetime of 5 s about 500 are alive once
        // births and deaths balance.
        heart.birthRate = kParticles / 5.0;
        heart.lifetimeSec = 5;
        heart.velocity = 60;
        heart.velocityRange = 20;
        heart.emissionLongitude = -M_PI / 2;
        heart.emissionRange = M_PI / 3;
        heart.spinRange = 1;
        heart.alphaSpeed = -0.1;
        emitter->setCells({ heart });
        window->addSubview(emitter);
        // Runs past one whole lifetime (5 s), so the timed loop starts with a full emitter instead
        // of one still filling up.
        emitter->step(5.2);

        for (int i = 0; i < kAnimatedViews; ++i) {
            auto view = std::make_shared<ui::View>(QRectF(20 + 30 * i, 100, 40, 40));
            view->setBackgroundColor(QColor(80, 160, 255));
            view->setCornerRadius(8);
            window->addSubview(view);
            auto flight = std::make_shared<ui::KeyframeAnimation>("position");
            flight->values = { QPointF(40 + 30 * i, 500), QPointF(80 + 20 * i, 300),
                QPointF(30 * i, 200), QPointF(40 + 30 * i, 80) };
            // Lengths run from 3.0 to 3.9 s, so the ten flights drift apart instead of looping in
            // step.
            flight->durationSec = 3 + 0.1 * i;
            flight->repeatCount = ui::Animation::kForever;
            ui::LayerAnimator::shared().add(*view, flight);
            auto pulse = std::make_shared<ui::KeyframeAnimation>("transform.scale");
            pulse->values = { 1.0, 1.2, 0.9, 1.0 };
            pulse->durationSec = 1;
            pulse->repeatCount = ui::Animation::kForever;
            ui::LayerAnimator::shared().add(*view, pulse);
        }
    }
    ~EffectsScene()
    {
        // These animations repeat for ever and sit in a shared animator, so they are cleared
        // before the next scene adds its own.
        ui::LayerAnimator::shared().reset();
        platform::RunLoop::main().useSystemClock();
    }
};

} // namespace

// One display-link frame: animations sampled, particles moved, the screen drawn.
static void BM_EffectsFrame(benchmark::State &state)
{
    EffectsScene scene;
    QImage screen((ui::Screen::main().size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        platform::RunLoop::main().advance(16);
        screen.fill(Qt::transparent);
        // The painter lives for one iteration only: it must have let go of the image before the
        // next fill().
        QPainter painter(&screen);
        painter.scale(2, 2);
        scene.window->render(painter);
    }
    state.counters["particles"] = scene.emitter->particleCount();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond);

// The same frame without drawing: what the animation clock itself costs.
static void BM_EffectsTick(benchmark::State &state)
{
    EffectsScene scene;
    for (auto _ : state)
        platform::RunLoop::main().advance(16);
    state.counters["particles"] = scene.emitter->particleCount();
}
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A quarter of 1/60 s is about 4.17 ms. BM_EffectsTick has no ratio, so it gets a "no
    // baseline" line.
    return bench::runBenchmarks(argc, argv,
        { { .label = "effects frame (500 particles, 10 animated views) / 60 Hz frame",
            .measured = "BM_EffectsFrame",
            .baselineSec = bench::kFrameSec,
            .baselineLabel = "60 Hz frame",
            .target = bench::below(0.25) } });
}
