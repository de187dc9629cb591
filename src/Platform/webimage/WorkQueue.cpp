#include "WorkQueue.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <map>

namespace ui {

namespace {
constexpr int kThreadsPerQueue = 2;
} // namespace

WorkQueue::WorkQueue(QString name) : m_name(std::move(name))
{
    m_pool.setObjectName(m_name);
    m_pool.setMaxThreadCount(kThreadsPerQueue);
}

WorkQueue &WorkQueue::named(const QString &name)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<WorkQueue>> queues;
    QMutexLocker lock(&mutex);
    auto &queue = queues[name];
    if (!queue)
        queue.reset(new WorkQueue(name));
    return *queue;
}

void WorkQueue::runThen(std::function<void()> work, std::function<void()> done)
{
    const QString name = m_name;
    m_pool.start([name, work = std::move(work), done = std::move(done)]() mutable {
        QThread::currentThread()->setObjectName(name);
        work();
        postToMain(std::move(done));
    });
}

void WorkQueue::waitForDone()
{
    m_pool.waitForDone();
}

void WorkQueue::postToMain(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no loop to come back to
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace ui
