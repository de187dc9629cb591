/*
 * Watches one host window through an event filter and passes its activation, minimising and
 * closing on to the application; the filter lasts from constructor to destructor.
 */
#include "HostActivityWatcher.h"

#include "Application.h"

#include <QEvent>
#include <QWidget>

namespace ui
{

HostActivityWatcher::HostActivityWatcher(QWidget *window, Application &application)
    : m_window(window)
    , m_application(application)
{
    if (m_window)
        m_window->installEventFilter(this);
}

HostActivityWatcher::~HostActivityWatcher()
{
    // The QPointer is null once the window has been destroyed.
    if (m_window)
        m_window->removeEventFilter(this);
}

bool HostActivityWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_application.becomeActive();
        break;
    case QEvent::WindowDeactivate:
        m_application.resignActive();
        break;
    case QEvent::WindowStateChange:
        // Any other state change, such as maximising, also reports the foreground.
        if (m_window->isMinimized())
            m_application.enterBackground();
        else
            m_application.enterForeground();
        break;
    case QEvent::Close:
        m_application.terminate();
        break;
    default:
        break;
    }
    // Leaves the event for the window itself to handle.
    return false;
}

} // namespace ui
