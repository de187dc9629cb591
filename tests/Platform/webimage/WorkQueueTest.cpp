#include "WorkQueue.h"
#include "Font.h"
#include "TestSupport.h"
#include "TextLayout.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <thread>

namespace
{

void drainParseQueue()
{
    ui::WorkQueue::parseQueue().waitForDone();
    QCoreApplication::sendPostedEvents();
}

TEST(WorkQueueTest, GuardedResultsComeBackInOrderAndOnlyWhileTheOwnerLives)
{
    auto owner = std::make_shared<int>(0);
    QStringList seen;
    QThread *doneThread = nullptr;
    ui::WorkQueue::parseQueue().runGuarded(
        owner, [] {},
        [&] {
            doneThread = QThread::currentThread();
            // Posted from the main thread after the worker's own posts: runs after them.
            ui::WorkQueue::postToMain(
                std::weak_ptr<const void>(owner), [&] { seen << "after done"; });
        });
    ui::WorkQueue::parseQueue().runThen(
        [&, guard = std::weak_ptr<const void>(owner)] {
            for (const char *step : { "cap", "insert", "bullet", "delegate" })
                ui::WorkQueue::postToMain(guard, [&seen, step] { seen << step; });
        },
        [] {});
    ui::WorkQueue::parseQueue().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(doneThread, QCoreApplication::instance()->thread());
    const qsizetype cap = seen.indexOf("cap");
    ASSERT_GE(cap, 0);
    EXPECT_EQ(seen.mid(cap, 4), QStringList({ "cap", "insert", "bullet", "delegate" }));
    EXPECT_TRUE(seen.contains("after done"));

    bool ran = false;
    ui::WorkQueue::parseQueue().runGuarded(
        owner, [] {}, [&] { ran = true; });
    ui::WorkQueue::parseQueue().waitForDone();
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran) << "a result whose owner has gone is dropped";
}

QImage drawnAt2x(const ui::TextLayout &layout)
{
    QImage image((layout.size() * 2).toSize() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    layout.draw(painter, QPointF(2, 2));
    return image;
}

TEST(WorkQueueTest, ALayoutMadeOnTheQueueDrawsTheSamePixelsAsOneMadeOnTheMainThread)
{
    QImage badge(16, 16, QImage::Format_ARGB32_Premultiplied);
    badge.fill(QColor("#ff8800"));
    ui::TextAttributes base;
    base.font = ui::Font::system(16);
    base.foregroundColor = Qt::white;
    base.shadow = ui::TextShadow { QColor(0, 0, 0, 204), QPointF(0.8, 0.8), 1.5 };
    ui::AttributedString text(QStringLiteral("小明"), base);
    text.addAttributes(
        [] {
            ui::TextAttributes a;
            a.foregroundColor = QColor("#39c5bb");
            return a;
        }(),
        0, 2);
    auto picture
        = ui::AttributedString::attachment({ ui::Image(badge, 1), QRectF(0, -2, 16.2, 16.2) });
    text.append(picture);
    text.append(
        QStringLiteral("：欢迎来到直播间 welcome to the room, a line long enough to wrap"), base);
    const ui::TextStyle style { .font = ui::Font::system(16),
        .color = Qt::white,
        .numberOfLines = 0,
        .lineBreakMode = ui::LineBreakMode::WordWrap };
    const qreal width = 375 * 0.85 - 40;

    std::shared_ptr<ui::TextLayout> fromWorker;
    ui::WorkQueue::parseQueue().runThen(
        [&] { fromWorker = std::make_shared<ui::TextLayout>(text, style, width); }, [] {});
    drainParseQueue();
    ASSERT_TRUE(fromWorker);
    const ui::TextLayout fromMain(text, style, width);
    EXPECT_EQ(fromWorker->size(), fromMain.size());
    EXPECT_GT(fromMain.lineCount(), 1);
    EXPECT_EQ(drawnAt2x(*fromWorker), drawnAt2x(fromMain));
}

// Jobs handed over one by one, in bursts and from the workers themselves all
// run, never more than two at once. A job handed to a sleeping worker wakes
// it: missing that, it would wait for the worker's idle time to run out.
TEST(WorkQueueTest, EveryJobRunsPromptlyOnAtMostTwoWorkersWhateverHandsItOver)
{
    ui::WorkQueue &queue = ui::WorkQueue::named(QStringLiteral("handover_test_queue"));
    constexpr int kBursts = 40;
    constexpr int kPromptMs = 10000; // far below a worker's idle time
    QSemaphore ran;
    std::atomic_int running = 0;
    std::atomic_int mostRunning = 0;
    const auto job = [&] {
        const int now = ++running;
        int most = mostRunning;
        while (now > most && !mostRunning.compare_exchange_weak(most, now)) { }
        --running;
        ran.release();
    };
    for (int burst = 0; burst < kBursts; ++burst) {
        const int jobs = 1 + burst % 4;
        for (int i = 0; i < jobs; ++i)
            queue.runThen(job, [] {});
        queue.runThen([&] { queue.runThen(job, [] {}); }, [] {});
        ASSERT_TRUE(ran.tryAcquire(jobs + 1, kPromptMs)) << "burst " << burst;
        queue.waitForIdle(); // the workers fall asleep before the next burst
    }
    EXPECT_LE(mostRunning, 2);
    EXPECT_TRUE(queue.isIdle());

    queue.waitForDone(); // the workers end; the next job starts a fresh one
    queue.runThen(job, [] {});
    EXPECT_TRUE(ran.tryAcquire(1, kPromptMs));
    queue.waitForDone();
    QCoreApplication::sendPostedEvents();
}

// The application's end must not wait for a queue of decodes: the jobs not
// started are dropped (work and result both), the running ones finish.
TEST(WorkQueueTest, ClosingDropsTheQueuedJobsAndWaitsOnlyForTheRunningOnes)
{
    ui::WorkQueue &queue = ui::WorkQueue::named(QStringLiteral("closing_test_queue"));
    QSemaphore started;
    QSemaphore gate;
    std::atomic_int finished = 0;
    std::atomic_int queuedRan = 0;
    bool doneRan = false;
    for (int i = 0; i < 2; ++i)
        queue.runThen(
            [&] {
                started.release();
                gate.acquire();
                ++finished;
            },
            [&] { doneRan = true; });
    started.acquire(2); // both workers busy: what follows waits in the queue
    for (int i = 0; i < 50; ++i)
        queue.runThen([&] { ++queuedRan; }, [&] { doneRan = true; });
    std::thread opener([&] {
        while (!queue.isClosed())
            QThread::yieldCurrentThread();
        gate.release(2);
    });
    queue.close();
    opener.join();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(queuedRan, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(doneRan) << "no result lands in an ending application";
}

// A queue that leaves its running jobs at its close tells them first: one
// that asks stops, and its result never lands.
TEST(WorkQueueTest, ALeavingQueueTellsItsRunningJobsTheyAreAbandoned)
{
    ui::WorkQueue &queue = ui::WorkQueue::named(QStringLiteral("leaving_test_queue"));
    queue.setLeavesRunningJobsAtClose(true);
    QSemaphore started;
    std::atomic_bool stopped = false;
    bool doneRan = false;
    queue.runThen(
        [&] {
            started.release();
            while (!ui::WorkQueue::isCurrentJobAbandoned())
                QThread::msleep(1);
            stopped = true;
        },
        [&] { doneRan = true; });
    started.acquire();
    EXPECT_FALSE(ui::WorkQueue::isCurrentJobAbandoned()) << "the main thread runs no job";
    queue.close();
    EXPECT_TRUE(lqtest::waitUntil([&] { return stopped.load(); }));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(doneRan) << "no result lands in an ending application";
}

// A decoding of a hostile file cannot be interrupted where it does not read:
// the application ends without waiting for one under way on either picture
// queue.
TEST(WorkQueueTest, TheApplicationEndsWhileADecodingRuns)
{
    QProcess program;
    program.start(QStringLiteral(LQ_DECODE_AT_EXIT),
        { QStringLiteral("-platform"), QStringLiteral("offscreen") });
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the end waited for the decodings";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("ended"));
}

} // namespace
