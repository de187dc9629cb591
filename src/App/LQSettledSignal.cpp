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

// The way to the settled line: the main interface loading, the pictures
// drawn after a mark, what was not drawn let go.
enum class Stage { Loading, Marked, LetGo };

constexpr int kWaitingForMainMs = 250;

bool settledTransfersUnderWay()
{
    const auto replies = platform::NetworkAccess::manager().findChildren<QNetworkReply *>();
    for (const QNetworkReply *reply : replies) {
        if (reply->isRunning())
            return true;
    }
    return !ui::WorkQueue::decodeQueue().isIdle() || !ui::WorkQueue::downloadDecodeQueue().isIdle();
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
            drawMark = quint64(0), stage = Stage::Loading]() mutable {
            const bool mainShown = window
                && dynamic_cast<ui::DrawerController *>(window->window().rootViewController());
            // Until the main interface shows (a start page left open), a
            // look now and then; a check a frame once it has.
            if (!mainShown) {
                framesAtMain = -1;
                quiet = 0;
                timer->setInterval(kWaitingForMainMs);
                return;
            }
            if (framesAtMain < 0) {
                framesAtMain = counter->frames;
                checksAtMain = 0;
                timer->setInterval(int(ui::DisplayLink::kFrameIntervalMs));
            }
            ++checksAtMain;
            const bool quietNow
                = LQSocketMessageCenter::getInstance().isVerified() && !settledTransfersUnderWay();
            quiet = quietNow ? quiet + 1 : 0;
            const bool drawnSince = counter->frames > framesAtMain;
            const bool settled = drawnSince && quiet >= kQuietChecks;
            const bool late = drawnSince && checksAtMain >= kReleaseLatestChecks;
            // Each stage waits for a frame drawn after the one before.
            const auto nextFrame = [&](Stage next) {
                stage = next;
                framesAtMain = counter->frames;
                window->update();
            };
            switch (stage) {
            case Stage::Loading:
                if (!settled && !late)
                    return;
                // What the whole screen draws next is what stays.
                drawMark = LQMemoryRelease::drawMark();
                nextFrame(Stage::Marked);
                return;
            case Stage::Marked:
                if (!drawnSince)
                    return;
                LQMemoryRelease::letGo(drawMark);
                quiet = 0;
                nextFrame(Stage::LetGo);
                return;
            case Stage::LetGo:
                // The heap is trimmed (and the line told) once a frame has
                // been drawn without what went, and all is quiet again.
                if (!settled && (report || !late))
                    return;
                timer->stop();
                LQMemoryRelease::trimHeap();
                if (report) {
                    std::printf("%s\n", line(window->size()).constData());
                    std::fflush(stdout);
                }
                return;
            }
        });
    timer->start();
}
