#include "RunLoop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

TimerHandle::TimerHandle(TimerHandle &&other) noexcept : m_id(other.m_id)
{
    other.m_id = 0;
}

TimerHandle &TimerHandle::operator=(TimerHandle &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

TimerHandle::~TimerHandle()
{
    cancel();
}

void TimerHandle::cancel()
{
    if (m_id != 0) {
        RunLoop::main().cancel(m_id);
        m_id = 0;
    }
}

void TimerHandle::detach()
{
    m_id = 0; // the task stays queued, with nobody left to cancel it
}

bool TimerHandle::active() const
{
    return m_id != 0 && RunLoop::main().contains(m_id);
}

RunLoop &RunLoop::main()
{
    static RunLoop *loop = new RunLoop; // lives for the run, never destroyed
    return *loop;
}

RunLoop::RunLoop()
{
    m_systemStartEpochMs = QDateTime::currentMSecsSinceEpoch();
    m_systemStartMonoMs = monotonicMs();
}

RunLoop::~RunLoop() = default;

qint64 RunLoop::nowMs() const
{
    return m_manual ? m_manualNowMs : monotonicMs() - m_systemStartMonoMs;
}

qint64 RunLoop::epochMs() const
{
    return m_manual ? m_manualEpochStartMs + m_manualNowMs
                    : QDateTime::currentMSecsSinceEpoch();
}

TimerHandle RunLoop::post(std::function<void()> task)
{
    return schedule(nowMs(), 0, std::move(task));
}

TimerHandle RunLoop::after(qint64 delayMs, std::function<void()> task)
{
    return schedule(nowMs() + std::max<qint64>(0, delayMs), 0, std::move(task));
}

TimerHandle RunLoop::every(qint64 intervalMs, std::function<void()> task, bool fireNow)
{
    intervalMs = std::max<qint64>(1, intervalMs);
    return schedule(nowMs() + (fireNow ? 0 : intervalMs), intervalMs, std::move(task));
}

TimerHandle RunLoop::schedule(qint64 dueMs, qint64 intervalMs, std::function<void()> fn)
{
    const uint64_t id = m_nextId++;
    const Key key{dueMs, id};
    m_queue.emplace(key, Task{dueMs, intervalMs, std::move(fn)});
    m_tasks.emplace(id, key);
    armSystemTimer();
    return TimerHandle(id);
}

void RunLoop::cancel(uint64_t id)
{
    auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    m_queue.erase(it->second);
    m_tasks.erase(it);
}

bool RunLoop::contains(uint64_t id) const
{
    return m_tasks.count(id) != 0;
}

void RunLoop::runDue(qint64 untilMs)
{
    // One task at a time: a task may schedule or cancel others.
    while (!m_queue.empty()) {
        auto first = m_queue.begin();
        if (first->first.first > untilMs)
            break;
        const uint64_t id = first->first.second;
        Task task = std::move(first->second);
        m_queue.erase(first);
        if (m_manual)
            m_manualNowMs = std::max(m_manualNowMs, task.dueMs);
        if (task.intervalMs > 0) {
            // Re-queue under the same id before running, so the task may cancel itself.
            task.dueMs += task.intervalMs;
            const Key next{task.dueMs, id};
            m_tasks[id] = next;
            auto fn = task.fn;
            m_queue.emplace(next, std::move(task));
            fn();
        } else {
            m_tasks.erase(id);
            task.fn();
        }
    }
}

void RunLoop::advance(qint64 ms)
{
    Q_ASSERT(m_manual);
    const qint64 target = m_manualNowMs + std::max<qint64>(0, ms);
    runDue(target);
    m_manualNowMs = target;
}

void RunLoop::runPending()
{
    runDue(nowMs());
}

void RunLoop::useManualClock(qint64 epochStartMs)
{
    reset();
    m_manual = true;
    m_manualNowMs = 0;
    m_manualEpochStartMs = epochStartMs;
    if (m_timer)
        m_timer->stop();
}

void RunLoop::useSystemClock()
{
    reset();
    m_manual = false;
}

void RunLoop::reset()
{
    // A dropped task may hold handles that cancel other tasks as it goes:
    // take everything out first, so those cancels never touch a map that is
    // being cleared.
    while (!m_queue.empty() || !m_tasks.empty()) {
        decltype(m_queue) queue;
        decltype(m_tasks) tasks;
        queue.swap(m_queue);
        tasks.swap(m_tasks);
    }
}

void RunLoop::armSystemTimer()
{
    if (m_manual || m_queue.empty() || !QCoreApplication::instance())
        return;
    if (!m_timer) {
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] {
            if (m_manual)
                return;
            runDue(nowMs());
            armSystemTimer();
        });
    }
    const qint64 wait = std::max<qint64>(0, m_queue.begin()->first.first - nowMs());
    if (!m_timer->isActive() || m_timer->remainingTime() > wait)
        m_timer->start(int(std::min<qint64>(wait, 24 * 3600 * 1000)));
}

} // namespace platform
