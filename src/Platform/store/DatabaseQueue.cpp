#include "DatabaseQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <future>

namespace platform
{

DatabaseQueue::DatabaseQueue(const QString &path)
    : m_path(path)
{
    m_thread = std::thread([this] { run(); });
    async([path](SqliteDatabase &db) { db.open(path); });
}

DatabaseQueue::~DatabaseQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool DatabaseQueue::isOpen()
{
    bool open = false;
    sync([&open](SqliteDatabase &db) { open = db.isOpen(); });
    return open;
}

void DatabaseQueue::run()
{
    for (;;) {
        Work work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            if (m_work.empty())
                return; // stopping, and everything queued has run
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work(m_db);
    }
}

void DatabaseQueue::async(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void DatabaseQueue::sync(const Work &work)
{
    // Work already on the queue would wait for itself: run it in place.
    if (std::this_thread::get_id() == m_thread.get_id()) {
        work(m_db);
        return;
    }
    // The worker keeps its own reference: the promise must outlive set_value().
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    async([&work, done](SqliteDatabase &db) {
        work(db);
        done->set_value();
    });
    finished.wait();
}

void DatabaseQueue::postToMain(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no event loop to come back to (a tool without an app)
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace platform
