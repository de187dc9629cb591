/*
 * Keeps start-up jobs in one shared queue and runs them together once a usable page has been
 * painted. The watch has two triggers, a paint filter on the host and a timer begun after the
 * first frame; whichever fires first sets the shared ran flag, and the other then does nothing.
 * Jobs handed in while no watch is pending go to the host window's first-frame hook instead.
 */
#include "LQLaunchWork.h"

#include "HostWindow.h"
#include "LQStartPageSignal.h"
#include "LQStartPageViewController.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace
{

struct Waiting {
    QPointer<ui::HostWindow> host;
    bool ran = false;
    std::vector<std::function<void()>> work;
};
Waiting &waiting()
{
    static Waiting state;
    return state;
}

void runWaitingWork()
{
    Waiting &state = waiting();
    state.ran = true;
    // The queue is emptied before the first job runs, so a job that hands in more work does not
    // change the vector being walked.
    for (auto &work : std::exchange(state.work, {}))
        work();
}

// The start page still on its way: its splash over buttons not yet shown.
bool startPageComing(const ui::Window &window)
{
    return LQStartPageViewController::shownIn(window)
        && !LQStartPageSignal::buttonsUncovered(window);
}

class PageFrameWatch : public QObject
{
public:
    explicit PageFrameWatch(ui::HostWindow &host)
        : QObject(&host)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *host = qobject_cast<ui::HostWindow *>(watched);
        if (event->type() != QEvent::Paint || !host)
            return QObject::eventFilter(watched, event);
        if (waiting().ran) {
            host->removeEventFilter(this);
        } else if (!startPageComing(host->window())) {
            // Taken off at the first paint that counts, so later paints do not queue further
            // timers.
            host->removeEventFilter(this);
            // After the frame has been flushed to the screen.
            QTimer::singleShot(0, [] {
                // Asked again because the time limit may have run the queue since the paint.
                if (!waiting().ran)
                    runWaitingWork();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void LQLaunchWork::watch(ui::HostWindow &host)
{
    Waiting &state = waiting();
    state.host = &host;
    state.ran = false;
    host.installEventFilter(new PageFrameWatch(host));
    ui::HostWindow::afterFirstFrame([] {
        QTimer::singleShot(kLatestMs, [] {
            if (!waiting().ran)
                runWaitingWork();
        });
    });
}

void LQLaunchWork::afterPageFrame(std::function<void()> work)
{
    Waiting &state = waiting();
    if (!state.host || state.ran) {
        ui::HostWindow::afterFirstFrame(std::move(work));
        return;
    }
    state.work.push_back(std::move(work));
}
