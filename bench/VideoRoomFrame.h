// What the live room's frame benchmarks share: a 375 x 667 window on the hand
// clock with the bare video picture filling it, one 16 ms step per frame,
// drawn at 2x into a picture kept from frame to frame, as the window draws;
// that picture alone is their baseline frame. A frame waits for
// the work it handed to the parse queue, so that a benchmark measuring the
// process's CPU time (MeasureProcessCPUTime) counts that work in its frame.
#pragma once

#include "BenchRatio.h"
#include "ImageView.h"
#include "KeptFrame.h"
#include "RunLoop.h"
#include "ScrollFrame.h"
#include "VideoPicture.h"
#include "Window.h"
#include "WorkQueue.h"

#include <QCoreApplication>

#include <memory>
#include <string>

namespace bench
{

constexpr qint64 kFrameMs = 16;

struct VideoRoom {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ImageView> video = std::make_shared<ui::ImageView>(window->bounds());
    KeptFrame picture;

    VideoRoom()
    {
        platform::RunLoop::main().useManualClock();
        video->setImage(ui::Image(videoPicture(), 2));
        window->addSubview(video);
    }
    // Time moves on by one frame, the workers finish what it gave them and
    // what they posted back is delivered.
    static void tick()
    {
        platform::RunLoop::main().advance(kFrameMs);
        ui::WorkQueue::parseQueue().waitForIdle();
        QCoreApplication::sendPostedEvents();
    }
    const QImage &draw() { return picture.draw(*window); }
};

// The baseline: frames of the bare video picture.
inline void videoOnlyFrames(benchmark::State &state)
{
    VideoRoom room;
    for (auto _ : state) {
        VideoRoom::tick();
        benchmark::DoNotOptimize(room.draw());
    }
}

// A frame's time next to the 60 Hz budget.
inline Ratio perFrameBudget(
    std::string label, std::string measured, double target, bool cpuTime = false)
{
    return { .label = std::move(label),
        .measured = std::move(measured),
        .baselineSec = kFrameSec,
        .baselineLabel = "60 Hz frame",
        .target = atMost(target),
        .cpuTime = cpuTime };
}

} // namespace bench
