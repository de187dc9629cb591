#pragma once

#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace ui {

// A named pool of worker threads, created on first use and kept for the run.
// Work gets values, never views; results come back on the main thread.
class WorkQueue {
public:
    static WorkQueue &named(const QString &name);

    const QString &name() const { return m_name; }
    // Runs work on a worker thread (named after the queue), then done with its
    // result on the main thread.
    template <class T>
    void run(std::function<T()> work, std::function<void(T)> done)
    {
        auto result = std::make_shared<T>();
        runThen([work = std::move(work), result] { *result = work(); },
                [done = std::move(done), result] { done(std::move(*result)); });
    }
    void runThen(std::function<void()> work, std::function<void()> done);
    // Blocks until every queued job has run (tests, shutdown).
    void waitForDone();

    static void postToMain(std::function<void()> fn);

private:
    explicit WorkQueue(QString name);

    QString m_name;
    QThreadPool m_pool;
};

} // namespace ui
