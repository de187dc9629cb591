#pragma once

// Oracles of time and memory for a fuzz target: a step of a unit that takes
// longer than its budget, or grows the process's peak memory by more than
// its budget, fails as a crash does (abort), under libFuzzer and in the
// replay of the seeds alike. Time is watched from another thread, so a step
// that would take minutes fails when its budget has gone, not after.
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
    {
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
    // One thread for the run, kept to its end, that aborts when an armed
    // deadline passes.
    class Watchdog
    {
    public:
        Watchdog()
        {
            std::thread([this] { watch(); }).detach();
        }
        void arm(const char *step, std::chrono::milliseconds time)
        {
            std::lock_guard lock(m_mutex);
            m_step = step;
            m_budget = time;
            m_deadline = std::chrono::steady_clock::now() + time;
            m_changed.notify_one();
        }
        void disarm()
        {
            std::lock_guard lock(m_mutex);
            m_deadline.reset();
            m_changed.notify_one();
        }

    private:
        void watch()
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (!m_deadline) {
                    m_changed.wait(lock);
                    continue;
                }
                const auto deadline = *m_deadline;
                if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout
                    && m_deadline == deadline) {
                    std::fprintf(stderr, "fuzz: %s took longer than its budget of %lld ms\n",
                        m_step, static_cast<long long>(m_budget.count()));
                    std::abort();
                }
            }
        }

        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::optional<std::chrono::steady_clock::time_point> m_deadline;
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
    qint64 m_startBytes = -1;
};

} // namespace lqfuzz
