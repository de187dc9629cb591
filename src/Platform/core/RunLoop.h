#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace platform {

class RunLoop;

// Cancels its task when destroyed or cancelled; move-only. detach() lets the
// task run without an owner (for fire-and-forget work whose captures are safe).
class TimerHandle {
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
    explicit TimerHandle(uint64_t id) : m_id(id) {}
    uint64_t m_id = 0;
};

// The one timer facade of the client, on the main thread. Time comes from a
// clock that is either the system's or driven by hand (tests): with the manual
// clock nothing runs until advance() moves time past a task's due time.
class RunLoop {
public:
    static RunLoop &main();

    // Runs on the next turn of the loop (or at the next advance/runPending).
    [[nodiscard]] TimerHandle post(std::function<void()> task);
    [[nodiscard]] TimerHandle after(qint64 delayMs, std::function<void()> task);
    // Repeats every intervalMs; the first run is one interval from now, or at
    // once (next turn) when fireNow is set.
    [[nodiscard]] TimerHandle every(qint64 intervalMs, std::function<void()> task,
                                    bool fireNow = false);

    // Monotonic milliseconds since the loop started.
    qint64 nowMs() const;
    // Wall-clock milliseconds since 1970 (UTC); the manual clock moves it too.
    qint64 epochMs() const;

    // Hand-driven clock for tests. epochStartMs is the wall time at now = 0.
    void useManualClock(qint64 epochStartMs = 1'700'000'000'000);
    void useSystemClock();
    bool isManual() const { return m_manual; }
    // Moves the manual clock forward, running every due task in due order.
    void advance(qint64 ms);
    // Runs what is due now without moving the clock.
    void runPending();
    // Drops every task (tests call this between cases).
    void reset();
    int pendingCount() const { return int(m_tasks.size()); }

private:
    RunLoop();
    ~RunLoop();

    struct Task {
        qint64 dueMs = 0;
        qint64 intervalMs = 0; // 0: runs once
        std::function<void()> fn;
    };
    using Key = std::pair<qint64, uint64_t>; // due time, then insertion order

    friend class TimerHandle;
    TimerHandle schedule(qint64 dueMs, qint64 intervalMs, std::function<void()> fn);
    void cancel(uint64_t id);
    bool contains(uint64_t id) const;
    void runDue(qint64 untilMs);
    void armSystemTimer();

    std::map<Key, Task> m_queue;
    std::map<uint64_t, Key> m_tasks;
    uint64_t m_nextId = 1;
    bool m_manual = false;
    qint64 m_manualNowMs = 0;
    qint64 m_manualEpochStartMs = 0;
    qint64 m_systemStartEpochMs = 0;
    qint64 m_systemStartMonoMs = 0;
    QTimer *m_timer = nullptr;
};

} // namespace platform
