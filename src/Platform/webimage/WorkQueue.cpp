#include "WorkQueue.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <map>

namespace ui
{

namespace
{
constexpr int kThreadsPerQueue = 2;
} // namespace

WorkQueue::WorkQueue(QString name)
    : m_name(std::move(name))
{
    m_pool.setObjectName(m_name);
    m_pool.setMaxThreadCount(kThreadsPerQueue);
}

namespace
{

QMutex &queuesMutex()
{
    static QMutex mutex;
    return mutex;
}

// Kept for the whole run (never destroyed, so no worker outlives its pool).
std::map<QString, WorkQueue *> &queues()
{
    static auto *all = new std::map<QString, WorkQueue *>;
    return *all;
}

// Before the application goes, the running jobs finish, so that none posts
// its result to a dying application; the queued ones are dropped (a queue of
// a hundred decodes must not hold the quit).
void closeAllQueues()
{
    QMutexLocker lock(&queuesMutex());
    for (const auto &[name, queue] : queues())
        queue->close();
}

} // namespace

WorkQueue &WorkQueue::named(const QString &name)
{
    QMutexLocker lock(&queuesMutex());
    WorkQueue *&queue = queues()[name];
    if (!queue) {
        if (queues().size() == 1 && QCoreApplication::instance())
            qAddPostRoutine(closeAllQueues);
        queue = new WorkQueue(name);
    }
    return *queue;
}

void WorkQueue::runThen(std::function<void()> work, std::function<void()> done)
{
    const QString name = m_name;
    {
        QMutexLocker lock(&m_pendingMutex);
        ++m_pending;
    }
    m_pool.start([this, name, work = std::move(work), done = std::move(done)]() mutable {
        QThread::currentThread()->setObjectName(name);
        if (!m_closed)
            work();
        if (!m_closed)
            postToMain(std::move(done));
        QMutexLocker lock(&m_pendingMutex);
        if (--m_pending == 0)
            m_idle.wakeAll();
    });
}

void WorkQueue::waitForDone()
{
    m_pool.waitForDone();
}

void WorkQueue::close()
{
    m_closed = true;
    m_pool.waitForDone();
}

void WorkQueue::waitForIdle()
{
    QMutexLocker lock(&m_pendingMutex);
    while (m_pending > 0)
        m_idle.wait(&m_pendingMutex);
}

bool WorkQueue::isIdle() const
{
    QMutexLocker lock(&m_pendingMutex);
    return m_pending == 0;
}

void WorkQueue::postToMain(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no loop to come back to
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void WorkQueue::postToMain(std::weak_ptr<const void> guard, std::function<void()> fn)
{
    postToMain([guard = std::move(guard), fn = std::move(fn)] {
        if (guard.lock())
            fn();
    });
}

void WorkQueue::runGuarded(
    std::weak_ptr<const void> guard, std::function<void()> work, std::function<void()> done)
{
    runThen(std::move(work), [guard = std::move(guard), done = std::move(done)] {
        if (guard.lock())
            done();
    });
}

} // namespace ui
