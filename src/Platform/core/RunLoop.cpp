#include "RunLoop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace platform
{

namespace
{

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// Due time and order as one wide key: one comparison without a branch, so
// the heap walk does not stall on mispredicted ties of the due time. Marked
// inline: the light optimisation of the everyday build inlines nothing else.
__extension__ typedef unsigned __int128 WideKey;

[[gnu::always_inline]] inline WideKey wideKey(qint64 dueMs, uint64_t order)
{
    return WideKey(uint64_t(dueMs) ^ 1ull << 63) << 64 | order;
}

} // namespace

[[gnu::always_inline]] inline bool RunLoop::Entry::operator>(const Entry &o) const
{
    return wideKey(dueMs, order) > wideKey(o.dueMs, o.order);
}

TimerHandle::TimerHandle(TimerHandle &&other) noexcept
    : m_id(other.m_id)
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
    return m_manual ? m_manualEpochStartMs + m_manualNowMs : QDateTime::currentMSecsSinceEpoch();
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
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = uint32_t(m_slots.size());
        Q_ASSERT(slot < (1u << kSlotBits));
        m_slots.emplace_back();
    }
    const uint64_t seq = m_nextSeq++;
    m_slots[slot] = Task { dueMs, intervalMs, seq, std::move(fn) };
    ++m_live;
    push({ dueMs, seq << kSlotBits | slot });
    armSystemTimer();
    // Never 0 (the empty handle): seq starts at 1 and keeps 32 bits.
    return TimerHandle((uint64_t(uint32_t(seq) | 1u << 31) << 32) | slot);
}

RunLoop::Task *RunLoop::taskOf(uint64_t id)
{
    const uint32_t slot = uint32_t(id);
    if (slot >= m_slots.size())
        return nullptr;
    Task &task = m_slots[slot];
    const bool same = task.seq != 0 && (uint32_t(task.seq) | 1u << 31) == uint32_t(id >> 32);
    return same ? &task : nullptr;
}

void RunLoop::cancel(uint64_t id)
{
    if (taskOf(id))
        freeSlot(uint32_t(id));
}

bool RunLoop::contains(uint64_t id) const
{
    return const_cast<RunLoop *>(this)->taskOf(id) != nullptr;
}

void RunLoop::freeSlot(uint32_t slot)
{
    Task &task = m_slots[slot];
    task.seq = 0;
    auto fn = std::move(task.fn); // its captures may cancel other tasks as they go
    task.fn = nullptr;
    m_freeSlots.push_back(slot);
    --m_live;
}

bool RunLoop::isLive(const Entry &entry) const
{
    const Task &task = m_slots[entry.order & ((1u << kSlotBits) - 1)];
    return task.seq == entry.order >> kSlotBits && task.dueMs == entry.dueMs;
}

// A four-way heap: half the depth of a binary one, its children side by side.
void RunLoop::push(const Entry &entry)
{
    size_t at = m_heap.size();
    m_heap.push_back(entry);
    while (at > 0) {
        const size_t parent = (at - 1) / 4;
        if (!(m_heap[parent] > entry))
            break;
        m_heap[at] = m_heap[parent];
        at = parent;
    }
    m_heap[at] = entry;
}

void RunLoop::pop()
{
    const Entry last = m_heap.back();
    m_heap.pop_back();
    const size_t n = m_heap.size();
    if (n == 0)
        return;
    Entry *heap = m_heap.data();
    const WideKey lastKey = wideKey(last.dueMs, last.order);
    const auto key = [heap](size_t i) { return wideKey(heap[i].dueMs, heap[i].order); };
    size_t at = 0;
    for (;;) {
        const size_t first = 4 * at + 1;
        size_t least = first;
        if (first + 4 <= n) {
            // All four children: the least chosen by selects, not branches.
            const size_t a = key(first + 1) < key(first) ? first + 1 : first;
            const size_t b = key(first + 3) < key(first + 2) ? first + 3 : first + 2;
            least = key(b) < key(a) ? b : a;
        } else if (first < n) {
            for (size_t c = first + 1; c < n; ++c) {
                if (key(c) < key(least))
                    least = c;
            }
        } else {
            break;
        }
        if (!(lastKey > key(least)))
            break;
        heap[at] = heap[least];
        at = least;
    }
    heap[at] = last;
}

void RunLoop::dropStaleTop()
{
    while (!m_heap.empty() && !isLive(m_heap.front()))
        pop();
    // Entries of cancelled tasks that never reach the top are swept out
    // once they outnumber the live ones.
    if (m_heap.size() > 64 && m_heap.size() > 4 * size_t(m_live)) {
        std::vector<Entry> live;
        live.swap(m_heap);
        for (const Entry &e : live) {
            if (isLive(e))
                push(e);
        }
    }
}

void RunLoop::runDue(qint64 untilMs)
{
    // One task at a time: a task may schedule or cancel others.
    for (;;) {
        dropStaleTop();
        if (m_heap.empty() || m_heap.front().dueMs > untilMs)
            break;
        const Entry entry = m_heap.front();
        pop();
        const uint32_t slot = uint32_t(entry.order & ((1u << kSlotBits) - 1));
        const uint64_t seq = entry.order >> kSlotBits;
        if (m_manual)
            m_manualNowMs = std::max(m_manualNowMs, entry.dueMs);
        Task &task = m_slots[slot];
        if (task.intervalMs > 0) {
            // Re-queued under the same handle before it runs, so it may cancel itself.
            task.dueMs += task.intervalMs;
            push({ task.dueMs, entry.order });
            auto fn = std::move(task.fn);
            fn();
            Task &after = m_slots[slot]; // the pool may have grown
            if (after.seq == seq)
                after.fn = std::move(fn);
        } else {
            auto fn = std::move(task.fn);
            task.fn = nullptr;
            task.seq = 0;
            m_freeSlots.push_back(slot);
            --m_live;
            fn();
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

void RunLoop::holdClock()
{
    if (m_manual)
        return;
    const qint64 now = nowMs();
    m_manualEpochStartMs = epochMs() - now;
    m_manualNowMs = now;
    m_manual = true;
    if (m_timer)
        m_timer->stop();
}

void RunLoop::releaseClock()
{
    if (!m_manual)
        return;
    // The monotonic time goes on from the held one: neither back nor forward.
    m_systemStartMonoMs = monotonicMs() - m_manualNowMs;
    m_manual = false;
    armSystemTimer();
}

void RunLoop::reset()
{
    // A dropped task may hold handles that cancel other tasks as it goes:
    // take everything out first, so those cancels never touch a pool that is
    // being cleared. Sequence numbers keep growing, so old handles stay stale.
    while (!m_slots.empty() || !m_heap.empty()) {
        std::vector<Task> dropped;
        dropped.swap(m_slots);
        m_heap.clear();
        m_freeSlots.clear();
        m_live = 0;
    }
}

void RunLoop::armSystemTimer()
{
    if (m_manual || !QCoreApplication::instance())
        return;
    dropStaleTop();
    if (m_heap.empty())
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
    const qint64 wait = std::max<qint64>(0, m_heap.front().dueMs - nowMs());
    if (!m_timer->isActive() || m_timer->remainingTime() > wait)
        m_timer->start(int(std::min<qint64>(wait, 24 * 3600 * 1000)));
}

} // namespace platform
