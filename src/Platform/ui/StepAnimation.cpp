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
    m_step = std::move(step);
    m_done = std::move(done);
    m_durationMs = durationMs;
    m_startMs = platform::RunLoop::main().nowMs();
    if (m_step)
        m_step(0.0);
    m_timer = platform::RunLoop::main().every(kTickMs, [this] { tick(); });
}

void StepAnimation::tick()
{
    const qint64 elapsed = platform::RunLoop::main().nowMs() - m_startMs;
    if (elapsed >= m_durationMs) {
        finish();
        return;
    }
    if (m_step)
        m_step(easeInOut(qreal(elapsed) / qreal(m_durationMs)));
}

void StepAnimation::finish()
{
    if (!m_timer.active())
        return;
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
