#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace platform
{

class RunLoop;

// Cancels its task when destroyed or cancelled; move-only. detach() lets the
// task run without an owner (for fire-and-forget work whose captures are safe).
class TimerHandle
{
public:
    TimerHandle() = default;
    TimerHandle(TimerHandle &&other) noexcept;
    TimerHandle &operator=(TimerHandle &&other) noexcept;
    TimerHandle(const TimerHandle &) = delete;
    TimerHandle &operator=(const TimerHandle &) = delete;
    ~TimerHandle();

    void cancel();
    void detach();
    bool active() const;

private:
    friend class RunLoop;
    explicit TimerHandle(uint64_t id)
        : m_id(id)
    {
    }
    uint64_t m_id = 0;
};

// The one timer facade of the client, on the main thread. Time comes from a
// clock that is either the system's or driven by hand (tests): with the manual
// clock nothing runs until advance() moves time past a task's due time.
class RunLoop
{
public:
    static RunLoop &main();

    // Runs on the next turn of the loop (or at the next advance/runPending).
    [[nodiscard]] TimerHandle post(std::function<void()> task);
    [[nodiscard]] TimerHandle after(qint64 delayMs, std::function<void()> task);
    // Repeats every intervalMs; the first run is one interval from now, or at
    // once (next turn) when fireNow is set.
    [[nodiscard]] TimerHandle every(
        qint64 intervalMs, std::function<void()> task, bool fireNow = false);

    // Monotonic milliseconds since the loop started.
    qint64 nowMs() const;
    // Wall-clock milliseconds since 1970 (UTC); the manual clock moves it too.
    qint64 epochMs() const;

    // Hand-driven clock for tests. epochStartMs is the wall time at now = 0.
    void useManualClock(qint64 epochStartMs = 1'700'000'000'000);
    void useSystemClock();
    // Stops the running clock where it stands, keeping every task, so that a
    // live app can be stepped by hand (the tour's pictures of a moment in an
    // animation); releaseClock() runs on from the time reached by hand.
    void holdClock();
    void releaseClock();
    bool isManual() const { return m_manual; }
    // Moves the manual clock forward, running every due task in due order.
    void advance(qint64 ms);
    // Runs what is due now without moving the clock.
    void runPending();
    // Drops every task (tests call this between cases).
    void reset();
    int pendingCount() const { return m_live; }

private:
    RunLoop();
    ~RunLoop();

    // A pooled slot per task; a handle's id is the slot's index and the low
    // bits of the task's sequence number, so a reused slot never answers a
    // stale handle.
    struct Task {
        qint64 dueMs = 0;
        qint64 intervalMs = 0; // 0: runs once
        uint64_t seq = 0; // insertion order; 0: free slot
        std::function<void()> fn;
    };
    // The queue is a binary min-heap of (due time, then insertion order);
    // cancelled tasks leave their entries behind until they reach the top.
    struct Entry {
        qint64 dueMs;
        uint64_t order; // seq << kSlotBits | slot
        bool operator>(const Entry &o) const;
    };
    static constexpr int kSlotBits = 24;

    friend class TimerHandle;
    TimerHandle schedule(qint64 dueMs, qint64 intervalMs, std::function<void()> fn);
    void cancel(uint64_t id);
    bool contains(uint64_t id) const;
    Task *taskOf(uint64_t id);
    bool isLive(const Entry &entry) const;
    void push(const Entry &entry);
    void pop();
    void dropStaleTop();
    void freeSlot(uint32_t slot);
    void runDue(qint64 untilMs);
    void armSystemTimer();

    std::vector<Task> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<Entry> m_heap;
    int m_live = 0;
    uint64_t m_nextSeq = 1;
    bool m_manual = false;
    qint64 m_manualNowMs = 0;
    qint64 m_manualEpochStartMs = 0;
    qint64 m_systemStartEpochMs = 0;
    qint64 m_systemStartMonoMs = 0;
    QTimer *m_timer = nullptr;
};

} // namespace platform
