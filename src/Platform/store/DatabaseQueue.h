#pragma once

#include "SqliteDatabase.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform
{

// The serial database queue: one worker thread owns the one connection to one
// file and runs every piece of work in the order it arrived. sync() makes the
// caller wait; async() returns at once and its completion is posted back to
// the main thread. Destroying the queue finishes the queued work first.
class DatabaseQueue
{
public:
    using Work = std::function<void(SqliteDatabase &)>;

    explicit DatabaseQueue(const QString &path);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue &) = delete;
    DatabaseQueue &operator=(const DatabaseQueue &) = delete;

    QString path() const { return m_path; }
    // Whether the worker opened the file.
    bool isOpen();

    void sync(const Work &work);
    void async(Work work);

    // Runs work on the queue, then done(result) on the main thread.
    template <typename Result>
    void async(std::function<Result(SqliteDatabase &)> work, std::function<void(Result)> done)
    {
        async([work = std::move(work), done = std::move(done)](SqliteDatabase &db) mutable {
            Result result = work(db);
            postToMain([done = std::move(done), result = std::move(result)]() mutable {
                if (done)
                    done(std::move(result));
            });
        });
    }

    // Queues fn on the main thread's event loop (safe from any thread).
    static void postToMain(std::function<void()> fn);

private:
    void run();

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Work> m_work;
    bool m_stopping = false;
    SqliteDatabase m_db; // touched by the worker thread only
    std::thread m_thread;
};

} // namespace platform
