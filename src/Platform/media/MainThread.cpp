/*
 * Queues work for the Qt application's thread, and gives Interrupt a sleep that a stop request can
 * cut short.
 */
#include "MainThread.h"
#include "Interrupt.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

namespace media
{

void postToMain(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

bool Interrupt::sleepFor(int64_t ms) const
{
    const int64_t until = nowMs() + ms;
    while (!stop.load()) {
        const int64_t left = until - nowMs();
        if (left <= 0)
            return true;
        // Slices of at most 10 ms bound how late a stop is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left, 10)));
    }
    return false;
}

} // namespace media
