#include "LQSettledSignal.h"

#include "DisplayLink.h"
#include "DrawerController.h"
#include "HostWindow.h"
#include "LQMemoryRelease.h"
#include "LQSocketMessageCenter.h"
#include "NetworkAccess.h"
#include "Window.h"
#include "WorkQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace
{

// Counts the frames the host window draws.
class SettledFrameCounter : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

bool settledTransfersUnderWay()
{
    const auto replies = platform::NetworkAccess::manager().findChildren<QNetworkReply *>();
    for (const QNetworkReply *reply : replies) {
        if (reply->isRunning())
            return true;
    }
    return !ui::WorkQueue::decodeQueue().isIdle();
}

} // namespace

QByteArray LQSettledSignal::line(const QSize &windowSize)
{
    return QByteArray(kLine) + ' ' + QByteArray::number(windowSize.width()) + 'x'
        + QByteArray::number(windowSize.height());
}

void LQSettledSignal::watch(const ui::HostWindow &host)
{
    const bool report = qEnvironmentVariableIsSet(kEnv);
    auto *counter = new SettledFrameCounter;
    counter->setParent(const_cast<ui::HostWindow *>(&host));
    const_cast<ui::HostWindow &>(host).installEventFilter(counter);
    auto *timer = new QTimer(counter);
    timer->setInterval(int(ui::DisplayLink::kFrameIntervalMs));
    const QPointer<ui::HostWindow> window(const_cast<ui::HostWindow *>(&host));
    QObject::connect(timer, &QTimer::timeout, counter,
        [counter, timer, window, report, framesAtMain = -1, checksAtMain = 0, quiet = 0,
            drawMark = quint64(0), released = false]() mutable {
            const bool mainShown = window
                && dynamic_cast<ui::DrawerController *>(window->window().rootViewController());
            if (!mainShown) {
                framesAtMain = -1;
                quiet = 0;
                return;
            }
            if (framesAtMain < 0) {
                framesAtMain = counter->frames;
                checksAtMain = 0;
                drawMark = LQMemoryRelease::drawMark();
            }
            ++checksAtMain;
            const bool quietNow
                = LQSocketMessageCenter::getInstance().isVerified() && !settledTransfersUnderWay();
            quiet = quietNow ? quiet + 1 : 0;
            const bool drawnSince = counter->frames > framesAtMain;
            if (!released) {
                if (!drawnSince || (quiet < kQuietChecks && checksAtMain < kReleaseLatestChecks))
                    return;
                LQMemoryRelease::letGo(drawMark);
                released = true;
                // The heap is trimmed (and the line told) once a frame has
                // been drawn without what went, and all is quiet again.
                framesAtMain = counter->frames;
                quiet = 0;
                window->update();
                return;
            }
            const bool settled = drawnSince && quiet >= kQuietChecks;
            if (!settled && (report || !drawnSince || checksAtMain < kReleaseLatestChecks))
                return;
            timer->stop();
            LQMemoryRelease::trimHeap();
            if (!report)
                return;
            std::printf("%s\n", line(window->size()).constData());
            std::fflush(stdout);
        });
    timer->start();
}
