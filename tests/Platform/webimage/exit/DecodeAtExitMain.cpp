// Ends its application while a decoding that never ends (as one of a
// hostile file that cannot be interrupted) holds a worker of each picture
// queue, then prints "ended": the application's end does not wait for them.
#include "WorkQueue.h"

#include <QGuiApplication>
#include <QSemaphore>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    {
        QGuiApplication app(argc, argv);
        static QSemaphore started;
        for (ui::WorkQueue *queue :
            { &ui::WorkQueue::decodeQueue(), &ui::WorkQueue::downloadDecodeQueue() }) {
            queue->runThen(
                [] {
                    started.release();
                    for (;;)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                },
                [] { std::puts("a result landed"); });
        }
        started.acquire(2);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    }
    std::puts("ended");
    std::fflush(stdout);
    return 0;
}
