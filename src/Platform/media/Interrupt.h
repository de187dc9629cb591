#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace media
{

// What FFmpeg's interrupt callback checks during every blocking call: a stop
// flag set by the main thread and a deadline set before each call.
struct Interrupt {
    std::atomic<bool> stop { false };
    std::atomic<int64_t> deadlineMs { 0 }; // steady clock; 0: none
    // Called from the callback too (stall detection); may be empty.
    std::function<void()> onWait;

    static int64_t nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void armDeadline(int64_t fromNowMs) { deadlineMs = nowMs() + fromNowMs; }
    bool timedOut() const
    {
        const int64_t d = deadlineMs.load();
        return d != 0 && nowMs() > d;
    }
    // FFmpeg's AVIOInterruptCB callback; opaque is the Interrupt.
    static int callback(void *opaque)
    {
        auto *self = static_cast<Interrupt *>(opaque);
        if (self->onWait)
            self->onWait();
        return self->stop.load() || self->timedOut() ? 1 : 0;
    }
    // Sleeps up to ms in short slices; false when stopped meanwhile.
    bool sleepFor(int64_t ms) const;
};

} // namespace media
