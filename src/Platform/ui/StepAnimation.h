#pragma once

#include "RunLoop.h"

#include <functional>

namespace ui {

// A plain time-stepped interpolation on the main run loop: progress runs
// from 0 to 1 (eased in and out) over a duration, one step per display tick,
// then the completion runs once. Containers keep one as a member, so the
// ticks stop when they go. A zero duration steps to 1 and completes at once.
class StepAnimation {
public:
    using Step = std::function<void(qreal progress)>;
    using Done = std::function<void()>;

    static constexpr qint64 kTickMs = 16;

    StepAnimation() = default;
    StepAnimation(const StepAnimation &) = delete;
    StepAnimation &operator=(const StepAnimation &) = delete;

    // Finishes a running animation first (its last step and completion).
    void start(qint64 durationMs, Step step, Done done = {});
    bool isRunning() const { return m_running; }
    // Jumps a running animation to its end.
    void finish();
    // Stops without the last step or the completion.
    void cancel();

    static qreal easeInOut(qreal t);

private:
    void tick();
    void schedule();

    platform::TimerHandle m_timer;
    Step m_step;
    Done m_done;
    qint64 m_startMs = 0;
    qint64 m_durationMs = 0;
    quint64 m_generation = 0;
    bool m_running = false;
};

} // namespace ui
