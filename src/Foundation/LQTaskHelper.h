#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// A counter of open asynchronous tasks. When the last open task closes, the
// finish callback runs once on the main run loop. Any thread may add and
// remove; finishWait blocks until none is open, so it must not run on the
// thread that closes the tasks.
class LQTaskHelper
{
public:
    static std::shared_ptr<LQTaskHelper> task();

    void addTaskWithCount(uint64_t count);
    // Removing more than are open stops at 0.
    void removeTaskWithCount(uint64_t count);
    void finishWait();
    void finishBlock(std::function<void()> block);

    uint64_t taskCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_allClosed;
    uint64_t m_taskCount = 0;
    std::function<void()> m_finishBlock;
};
