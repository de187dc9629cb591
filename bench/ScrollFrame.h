#pragma once

// What the list benchmarks share: a window with one table, moved a steady
// step per 60 Hz frame and drawn at 2x, and a main() on the off-screen
// display with the hand clock.
#include "BenchRatio.h"
#include "RunLoop.h"
#include "TableView.h"
#include "Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

namespace bench
{

constexpr qreal kScrollStepPt = 7; // about 420 pt/s at 60 frames a second

// A 375 x 667 window holding one table of type T (built from the window's bounds and args).
template <class T> struct TableScene {
    template <class... Args> explicit TableScene(Args &&...args)
    {
        window = std::make_shared<ui::Window>();
        table = std::make_shared<T>(window->bounds(), std::forward<Args>(args)...);
        window->addSubview(table);
    }
    // One frame's move: a step down, back to the top past the end.
    void step()
    {
        qreal y = table->contentOffset().y() + kScrollStepPt;
        if (y > table->maximumContentOffset().y())
            y = 0;
        table->setContentOffset({ 0, y });
    }
    void draw()
    {
        QPainter painter(&frame);
        painter.scale(2, 2);
        window->render(painter);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<T> table;
    QImage frame { 750, 1334, QImage::Format_ARGB32_Premultiplied };
};

// The frame's share of the 16.7 ms budget, as a counter.
inline void reportBudgetShare(benchmark::State &state)
{
    state.counters["budgetShare"] = benchmark::Counter(double(state.iterations()) * kFrameSec,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// setUp runs once the application exists.
inline int runOffscreen(int argc, char **argv, const std::vector<Ratio> &ratios = {},
    const std::function<void()> &setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::RunLoop::main().useManualClock();
    if (setUp)
        setUp();
    return runBenchmarks(argc, argv, ratios);
}

} // namespace bench
