#include "WorkQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <pthread.h>

#include <algorithm>
#include <map>

namespace ui
{

namespace
{
constexpr int kThreadsPerQueue = 2;
// How long an idle worker stays (and keeps what it made for itself, its
// fonts): as long as Qt's pools keep theirs.
constexpr int kIdleWorkerMs = 30000;
// The system keeps at most this many bytes of a thread's name.
constexpr qsizetype kThreadNameBytes = 15;
// How long a closing queue that leaves its running jobs gives them to stop:
// a decoding told so stops at its next read, within milliseconds.
constexpr int kAbandonedJobsStopMs = 200;

// The queue whose worker this thread is.
thread_local const WorkQueue *t_queue = nullptr;

void nameThisThread(const QString &name)
{
    QThread::currentThread()->setObjectName(name);
    pthread_setname_np(pthread_self(), name.toUtf8().left(kThreadNameBytes).constData());
}
} // namespace

WorkQueue::WorkQueue(QString name)
    : m_name(std::move(name))
{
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

// Before the application goes, the running jobs finish (or, on a queue that
// leaves them, are told to stop), so that none posts its result to a dying
// application; the queued ones are dropped (a queue of a hundred decodes
// must not hold the quit).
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

WorkQueue &WorkQueue::decodeQueue()
{
    WorkQueue &queue = named(QString::fromLatin1(kDecodeQueueName));
    queue.setLeavesRunningJobsAtClose(true);
    return queue;
}

WorkQueue &WorkQueue::downloadDecodeQueue()
{
    WorkQueue &queue = named(QString::fromLatin1(kDownloadDecodeQueueName));
    queue.setLeavesRunningJobsAtClose(true);
    return queue;
}

bool WorkQueue::isCurrentJobAbandoned()
{
    return t_queue && t_queue->isClosed();
}

void WorkQueue::runThen(std::function<void()> work, std::function<void()> done)
{
    auto job = [this, work = std::move(work), done = std::move(done)]() mutable {
        if (!m_closed)
            work();
        postUnlessClosed(std::move(done));
    };
    QMutexLocker lock(&m_mutex);
    ++m_pending;
    m_jobs.push_back(std::move(job));
    if (m_sleeping.empty()) {
        if (m_workers.size() < kThreadsPerQueue)
            m_workers.emplace_back([this, generation = m_generation] { serve(generation); });
        return; // else a busy worker takes it next
    }
    const std::shared_ptr<Sleeper> sleeper = std::move(m_sleeping.back());
    m_sleeping.pop_back();
    sleeper->woken = true;
    lock.unlock();
    sleeper->wake.wakeOne();
}

void WorkQueue::postUnlessClosed(std::function<void()> done)
{
    QMutexLocker lock(&m_postMutex);
    if (!m_closed)
        postToMain(std::move(done));
}

void WorkQueue::serve(int generation)
{
    nameThisThread(m_name);
    t_queue = this;
    const auto sleeper = std::make_shared<Sleeper>();
    QMutexLocker lock(&m_mutex);
    for (;;) {
        if (!m_jobs.empty()) {
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr; // what it holds goes outside the lock
            lock.relock();
            if (--m_pending == 0) {
                lock.unlock();
                m_idle.wakeAll();
                lock.relock();
            }
            continue;
        }
        if (generation != m_generation)
            return; // stopped: joined by stopWorkers()
        sleeper->woken = false;
        m_sleeping.push_back(sleeper);
        const QDeadlineTimer idleTime(kIdleWorkerMs);
        while (!sleeper->woken && sleeper->wake.wait(&m_mutex, idleTime)) { }
        if (sleeper->woken)
            continue;
        std::erase(m_sleeping, sleeper);
        if (!m_jobs.empty() || generation != m_generation)
            continue;
        // Idle too long: the thread goes on its own.
        const auto self = std::find_if(m_workers.begin(), m_workers.end(),
            [](const std::thread &t) { return t.get_id() == std::this_thread::get_id(); });
        self->detach();
        m_workers.erase(self);
        return;
    }
}

void WorkQueue::stopWorkers(bool waitForThem)
{
    std::vector<std::thread> workers;
    std::vector<std::shared_ptr<Sleeper>> sleeping;
    {
        QMutexLocker lock(&m_mutex);
        ++m_generation;
        workers = std::exchange(m_workers, {});
        sleeping = std::exchange(m_sleeping, {});
        for (const auto &sleeper : sleeping)
            sleeper->woken = true;
    }
    for (const auto &sleeper : sleeping)
        sleeper->wake.wakeOne();
    for (std::thread &worker : workers) {
        if (waitForThem)
            worker.join();
        else
            worker.detach();
    }
}

void WorkQueue::waitForDone()
{
    stopWorkers();
}

void WorkQueue::close()
{
    {
        QMutexLocker lock(&m_postMutex);
        m_closed = true;
    }
    if (!m_leavesRunningJobs) {
        stopWorkers();
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        const QDeadlineTimer stopping(kAbandonedJobsStopMs);
        while (m_pending > 0 && m_idle.wait(&m_mutex, stopping)) { }
    }
    stopWorkers(false);
}

void WorkQueue::waitForIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_pending > 0)
        m_idle.wait(&m_mutex);
}

bool WorkQueue::isIdle() const
{
    QMutexLocker lock(&m_mutex);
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
