#include "LQSettledSignal.h"

#include "DisplayLink.h"
#include "DrawerController.h"
#include "HostWindow.h"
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
    if (!qEnvironmentVariableIsSet(kEnv))
        return;
    auto *counter = new SettledFrameCounter;
    counter->setParent(const_cast<ui::HostWindow *>(&host));
    const_cast<ui::HostWindow &>(host).installEventFilter(counter);
    auto *timer = new QTimer(counter);
    timer->setInterval(int(ui::DisplayLink::kFrameIntervalMs));
    const QPointer<const ui::HostWindow> window(&host);
    QObject::connect(timer, &QTimer::timeout, counter,
        [counter, timer, window, framesAtMain = -1, quiet = 0]() mutable {
            const bool mainShown = window
                && dynamic_cast<ui::DrawerController *>(window->window().rootViewController());
            if (!mainShown) {
                framesAtMain = -1;
                quiet = 0;
                return;
            }
            if (framesAtMain < 0)
                framesAtMain = counter->frames;
            const bool quietNow
                = LQSocketMessageCenter::getInstance().isVerified() && !settledTransfersUnderWay();
            quiet = quietNow ? quiet + 1 : 0;
            if (counter->frames <= framesAtMain || quiet < kQuietChecks)
                return;
            timer->stop();
            std::printf("%s\n", line(window->size()).constData());
            std::fflush(stdout);
        });
    timer->start();
}
