#include "LQStartPageSignal.h"

#include "Button.h"
#include "HostWindow.h"
#include "ImageView.h"
#include "LQLaunchWork.h"
#include "LQStartPageButtonsView.h"
#include "LQStartPageViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace
{

// Notes, as each frame is drawn, whether it shows the buttons; once one
// did, and a tap reaches them, tells and ends the run.
class StartPageFrameWatch : public QObject
{
public:
    explicit StartPageFrameWatch(ui::HostWindow &host)
        : QObject(&host)
        , m_host(&host)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_told && m_host
            && LQStartPageSignal::buttonsUncovered(m_host->window())) {
            // After the frame has been flushed to the screen, as the bare window tells.
            QTimer::singleShot(0, this, [this] { tellIfTappable(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void tellIfTappable()
    {
        if (m_told || !m_host || !LQStartPageSignal::buttonsTakeTaps(m_host->window()))
            return;
        m_told = true;
        std::printf("%s\n", LQStartPageSignal::line(m_host->size()).constData());
        std::fflush(stdout);
        // The work that waited for this frame (the splash's copy for the
        // next start among it) is done before the run ends.
        LQLaunchWork::afterPageFrame([] { QCoreApplication::quit(); });
    }

    QPointer<ui::HostWindow> m_host;
    bool m_told = false;
};

} // namespace

QByteArray LQStartPageSignal::line(const QSize &windowSize)
{
    return QByteArray(kLine) + ' ' + QByteArray::number(windowSize.width()) + 'x'
        + QByteArray::number(windowSize.height());
}

void LQStartPageSignal::watch(ui::HostWindow &host)
{
    if (!qEnvironmentVariableIsSet(kEnv))
        return;
    host.installEventFilter(new StartPageFrameWatch(host));
}

bool LQStartPageSignal::buttonsUncovered(const ui::Window &window)
{
    LQStartPageViewController *page = LQStartPageViewController::shownIn(window);
    const LQStartPageButtonsView *buttons = page ? page->madeButtonsView() : nullptr;
    if (!buttons || buttons->window() != &window || buttons->presentationLayer().hidden)
        return false;
    const ui::ImageView *splash = page->bgImageView();
    return !splash || !splash->superview() || splash->presentationLayer().hidden
        || splash->presentationLayer().alpha < 1;
}

bool LQStartPageSignal::buttonsTakeTaps(ui::Window &window)
{
    LQStartPageViewController *page = LQStartPageViewController::shownIn(window);
    LQStartPageButtonsView *buttons = page ? page->madeButtonsView() : nullptr;
    if (!buttons || buttons->window() != &window)
        return false;
    // Where the frame drew them.
    window.layoutIfNeeded();
    ui::Button *login = buttons->loginButton();
    const QPointF centre = login->convertPointTo(login->bounds().center(), &window);
    const ui::View *hit = window.hitTest(centre, nullptr);
    return hit && (hit == login || hit->isDescendantOf(login));
}
