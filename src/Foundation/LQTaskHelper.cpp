/*
 * Counts open tasks under one mutex, and on reaching zero wakes the waiting threads and posts the
 * finish callback to the main run loop.
 */
#include "LQTaskHelper.h"

#include "RunLoop.h"

#include <QCoreApplication>
#include <QThread>

std::shared_ptr<LQTaskHelper> LQTaskHelper::task()
{
    return std::make_shared<LQTaskHelper>();
}

void LQTaskHelper::addTaskWithCount(uint64_t count)
{
    std::lock_guard lock(m_mutex);
    m_taskCount += count;
}

void LQTaskHelper::removeTaskWithCount(uint64_t count)
{
    std::function<void()> finish;
    {
        std::lock_guard lock(m_mutex);
        // A removal with nothing open stops here, so it cannot post the finish callback a second
        // time.
        if (m_taskCount == 0)
            return;
        // The count is unsigned and would wrap below zero: with 2 open, removing 5 subtracts only
        // 2.
        m_taskCount -= std::min(count, m_taskCount);
        if (m_taskCount > 0)
            return;
        finish = m_finishBlock;
    }
    m_allClosed.notify_all();
    if (!finish)
        return;
    // The run loop belongs to the main thread; another thread goes through Qt's queue to it.
    auto *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(
            app, [finish] { platform::RunLoop::main().post(finish).detach(); },
            Qt::QueuedConnection);
    else
        platform::RunLoop::main().post(std::move(finish)).detach();
}

void LQTaskHelper::finishWait()
{
    std::unique_lock lock(m_mutex);
    m_allClosed.wait(lock, [this] { return m_taskCount == 0; });
}

void LQTaskHelper::finishBlock(std::function<void()> block)
{
    std::lock_guard lock(m_mutex);
    // Setting a block while nothing is open does not run it; it waits for the next fall to zero.
    m_finishBlock = std::move(block);
}

uint64_t LQTaskHelper::taskCount() const
{
    std::lock_guard lock(m_mutex);
    return m_taskCount;
}
