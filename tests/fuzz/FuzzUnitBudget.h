#pragma once

// Oracles of time and memory for a fuzz target: a step of a unit that takes
// more CPU time than its budget, or grows the process's peak memory by more
// than its budget, fails as a crash does (abort), under libFuzzer and in the
// replay of the seeds alike. The time is the CPU time of the thread doing the
// step (a busy machine makes no step fail), watched from another thread, so
// a step that would take minutes fails when its budget has gone, not after.
// LQ_FUZZ_ORACLES=off leaves them out (FuzzSupport.h).
#include "FuzzSupport.h"
#include "RealTime.h"

#include <QFile>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <malloc.h>
#include <pthread.h>
#include <time.h>

namespace lqfuzz
{

class UnitBudget
{
public:
    // Under AddressSanitizer the figures measure the sanitizer (its
    // quarantine holds freed memory): the memory oracle is left out there.
    static constexpr bool kMemoryMeasurable = !platform::kAddressSanitized;

    UnitBudget(const char *step, std::chrono::milliseconds time, qint64 bytes)
        : m_step(step)
        , m_bytes(bytes)
        , m_on(lqfuzz::oraclesOn())
    {
        if (!m_on)
            return;
        if (kMemoryMeasurable) {
            // Pinned, so that a large block freed before does not move the
            // allocator's threshold and make big buffers grow by copying.
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5"); // the peak starts over from here
            m_startBytes = statusBytes("VmRSS:");
        }
        watchdog().arm(step, time);
    }
    ~UnitBudget()
    {
        if (!m_on)
            return;
        watchdog().disarm();
        if (!kMemoryMeasurable || m_startBytes < 0)
            return;
        const qint64 grown = statusBytes("VmHWM:") - m_startBytes;
        if (grown > m_bytes) {
            std::fprintf(stderr,
                "fuzz: %s grew the peak memory by %lld MB, over its budget of %lld MB\n", m_step,
                grown >> 20, m_bytes >> 20);
            std::abort();
        }
    }
    UnitBudget(const UnitBudget &) = delete;
    UnitBudget &operator=(const UnitBudget &) = delete;

private:
    // One thread for the run, kept to its end, that aborts when the thread
    // that armed it has spent its budget of CPU time. CPU time runs no faster
    // than the clock: it sleeps for what is left of the budget, then asks
    // again.
    class Watchdog
    {
    public:
        Watchdog()
        {
            std::thread([this] { watch(); }).detach();
        }
        void arm(const char *step, std::chrono::milliseconds time)
        {
            clockid_t clock {};
            if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
                return;
            std::lock_guard lock(m_mutex);
            m_step = step;
            m_budget = time;
            m_clock = clock;
            m_deadline = cpuTime(clock) + time;
            if (m_idle)
                m_changed.notify_one();
        }
        void disarm()
        {
            std::lock_guard lock(m_mutex);
            m_deadline.reset();
        }

    private:
        static std::chrono::nanoseconds cpuTime(clockid_t clock)
        {
            timespec now {};
            clock_gettime(clock, &now);
            return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
        }

        // Woken by a step armed while it idles, else only when the step it
        // watched could have spent its budget: steps that end within it cost
        // no switch to this thread.
        void watch()
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (!m_deadline) {
                    m_idle = true;
                    m_changed.wait(lock, [&] { return m_deadline.has_value(); });
                    m_idle = false;
                }
                const auto left = *m_deadline - cpuTime(m_clock);
                if (left <= std::chrono::nanoseconds::zero()) {
                    std::fprintf(stderr, "fuzz: %s took more CPU time than its budget of %lld ms\n",
                        m_step, static_cast<long long>(m_budget.count()));
                    std::abort();
                }
                m_changed.wait_for(lock, left);
            }
        }

        std::mutex m_mutex;
        std::condition_variable m_changed;
        bool m_idle = false; // waiting for a step to be armed
        clockid_t m_clock {};
        std::optional<std::chrono::nanoseconds> m_deadline;
        const char *m_step = "";
        std::chrono::milliseconds m_budget {};
    };

    static Watchdog &watchdog()
    {
        static auto *dog = new Watchdog; // never destroyed: its thread runs to the end
        return *dog;
    }

    // A "kB" line of /proc/self/status, in bytes; -1 where unknown.
    static qint64 statusBytes(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }

    const char *m_step;
    qint64 m_bytes;
    bool m_on;
    qint64 m_startBytes = -1;
};

} // namespace lqfuzz
