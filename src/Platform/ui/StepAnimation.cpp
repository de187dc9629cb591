#include "StepAnimation.h"

#include <algorithm>

namespace ui {

void StepAnimation::start(qint64 durationMs, Step step, Done done)
{
    finish();
    if (durationMs <= 0) {
        if (step)
            step(1.0);
        if (done)
            done();
        return;
    }
    m_running = true;
    const quint64 generation = ++m_generation;
    m_step = std::move(step);
    m_done = std::move(done);
    m_durationMs = durationMs;
    m_startMs = platform::RunLoop::main().nowMs();
    if (m_step)
        m_step(0.0);
    if (generation == m_generation)
        schedule();
}

void StepAnimation::schedule()
{
    // Ticks a display frame apart, the last one exactly at the end.
    const qint64 left = m_startMs + m_durationMs - platform::RunLoop::main().nowMs();
    m_timer = platform::RunLoop::main().after(std::clamp<qint64>(left, 0, kTickMs), [this] { tick(); });
}

void StepAnimation::tick()
{
    const qint64 elapsed = platform::RunLoop::main().nowMs() - m_startMs;
    if (elapsed >= m_durationMs) {
        finish();
        return;
    }
    const quint64 generation = m_generation;
    if (m_step)
        m_step(easeInOut(qreal(elapsed) / qreal(m_durationMs)));
    // The step may have finished, cancelled or replaced this animation.
    if (generation == m_generation)
        schedule();
}

void StepAnimation::finish()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    m_timer.cancel();
    // The step or the completion may start the next animation on this member.
    auto step = std::exchange(m_step, {});
    auto done = std::exchange(m_done, {});
    if (step)
        step(1.0);
    if (done)
        done();
}

void StepAnimation::cancel()
{
    m_running = false;
    ++m_generation;
    m_timer.cancel();
    m_step = {};
    m_done = {};
}

qreal StepAnimation::easeInOut(qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

} // namespace ui
