#pragma once

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ui
{

// A named pool of worker threads, created on first use and kept for the run.
// Work gets values, never views; results come back on the main thread. A
// worker is started for a job no idle one can take (two at most) and ends
// after a while without work. A sleeping worker is woken once the lock it
// waits for is free, so a job handed over costs one wake, not two.
class WorkQueue
{
public:
    static WorkQueue &named(const QString &name);
    // The queue that renders and measures chat lines.
    static WorkQueue &parseQueue() { return named(QStringLiteral("parse_queue")); }
    // The queue that reads and decodes the app's own pictures: those stored
    // on disk and its resources.
    static constexpr const char *kDecodeQueueName = "image_decode_queue";
    static WorkQueue &decodeQueue();
    // The queue that decodes downloaded pictures: a download that holds its
    // workers holds up none of the app's own pictures.
    static constexpr const char *kDownloadDecodeQueueName = "image_download_queue";
    static WorkQueue &downloadDecodeQueue();

    const QString &name() const { return m_name; }
    // Runs work on a worker thread (named after the queue), then done with its
    // result on the main thread.
    template <class T> void run(std::function<T()> work, std::function<void(T)> done)
    {
        auto result = std::make_shared<T>();
        runThen([work = std::move(work), result] { *result = work(); },
            [done = std::move(done), result] { done(std::move(*result)); });
    }
    void runThen(std::function<void()> work, std::function<void()> done);
    // Blocks until every queued job has run (tests); the workers stop with
    // it, so the next job starts a fresh thread.
    void waitForDone();
    // The application is ending: jobs not yet started are dropped (their work
    // and done never run), the running ones are waited for, unless the queue
    // leaves them. Final.
    void close();
    bool isClosed() const { return m_closed.load(); }
    // At its close the queue tells its running jobs they are abandoned, gives
    // them a moment to stop and leaves those that have not to end with the
    // process: for work that only makes something (a picture) and can stop
    // at any point, so that none holds up the application's end.
    void setLeavesRunningJobsAtClose(bool leaves) { m_leavesRunningJobs = leaves; }
    // Whether the job running on this thread belongs to a queue that has
    // closed: long work asks now and then and stops.
    static bool isCurrentJobAbandoned();
    // Blocks until every queued job has run, keeping the workers (and what
    // they made for themselves, their fonts) as a running client does.
    void waitForIdle();
    // No job queued or running.
    bool isIdle() const;

    static void postToMain(std::function<void()> fn);
    // Like postToMain, but fn is dropped when guard has gone by the time it
    // would run. Posts run in the order they were made, from any one thread.
    static void postToMain(std::weak_ptr<const void> guard, std::function<void()> fn);
    // Work on a worker, then done on the main thread while guard lives.
    void runGuarded(
        std::weak_ptr<const void> guard, std::function<void()> work, std::function<void()> done);

private:
    explicit WorkQueue(QString name);
    // A worker's loop; it ends once stopped (its generation passed) with
    // nothing queued, or after a while without work.
    void serve(int generation);
    // Ends the workers and waits for them; they run what is queued first.
    // Left, they end on their own.
    void stopWorkers(bool waitForThem = true);
    void postUnlessClosed(std::function<void()> done);

    // A worker waiting for a job, woken by the one who hands it over.
    struct Sleeper {
        QWaitCondition wake;
        bool woken = false;
    };

    QString m_name;
    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    // The last to fall asleep is woken first: its caches are the warmest.
    std::vector<std::shared_ptr<Sleeper>> m_sleeping;
    int m_pending = 0; // queued and running
    int m_generation = 0; // the workers' stops so far
    std::atomic_bool m_closed = false;
    std::atomic_bool m_leavesRunningJobs = false;
    // Held while a result is posted: once close() has returned none is.
    QMutex m_postMutex;
};

} // namespace ui
