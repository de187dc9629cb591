/*
 * Holds the process's life-cycle state and reports each change to the delegate, if there is one.
 * The steps check the state first, so a repeated or untimely call does nothing, and none has an
 * effect before launch or after terminate. A step that skips a state runs the one between: the way
 * from Background to Active passes through Inactive. URLs and push payloads go straight to the
 * delegate, while outgoing links go to the desktop.
 */
#include "Application.h"

#include "HostActivityWatcher.h"
#include "Log.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>

namespace ui
{

namespace
{

bool openInDesktopBrowser(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

Application &Application::shared()
{
    static Application application;
    return application;
}

void Application::reset()
{
    // The watcher holds a reference to this object, so it goes before the state it works on is
    // cleared.
    m_watcher.reset();
    // The task ids are not restarted, so an id from before the reset cannot end a task begun after
    // it.
    m_backgroundTasks.clear();
    m_delegate = nullptr;
    m_state = State::Inactive;
    m_launched = false;
    m_terminated = false;
    m_badge = 0;
    m_localNotificationCancels = 0;
    m_idleTimerDisabled = false;
    m_networkActivity = false;
    m_openedURLs.clear();
    m_desktopOpener = nullptr;
}

void Application::setDesktopOpener(DesktopOpener opener)
{
    m_desktopOpener = std::move(opener);
}

void Application::launch(const QStringList &arguments)
{
    if (m_launched)
        return;
    // Raised before the delegate is called, so a launch from inside that call returns at once.
    m_launched = true;
    m_state = State::Inactive;
    if (m_delegate)
        m_delegate->didFinishLaunching(*this, {});
    // Comes before the arguments are read, so the delegate gets their URLs and payloads after it
    // was told the application is active.
    becomeActive();
    // A flag needs a value after it; one in last place is ignored. The value is stepped over, so
    // it is never read as a flag itself.
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--open-url")) {
            handleOpenURL(QUrl(arguments[++i]));
        } else if (arguments[i] == QLatin1String("--push")) {
            const QJsonDocument json = QJsonDocument::fromJson(arguments[++i].toUtf8());
            if (json.isObject())
                handleRemoteNotification(json.object().toVariantMap());
            else
                LQLog(QStringLiteral("--->推送内容不是JSON对象, 已忽略"));
        }
    }
}

void Application::becomeActive()
{
    if (!m_launched || m_terminated || m_state == State::Active)
        return;
    // Leaves the state Inactive and sends willEnterForeground before didBecomeActive.
    if (m_state == State::Background)
        enterForeground();
    m_state = State::Active;
    if (m_delegate)
        m_delegate->didBecomeActive(*this);
}

void Application::resignActive()
{
    if (!m_launched || m_terminated || m_state != State::Active)
        return;
    m_state = State::Inactive;
    if (m_delegate)
        m_delegate->willResignActive(*this);
}

void Application::enterBackground()
{
    if (!m_launched || m_terminated || m_state == State::Background)
        return;
    // Sends willResignActive only when coming from Active; from Inactive it does nothing.
    resignActive();
    m_state = State::Background;
    if (m_delegate)
        m_delegate->didEnterBackground(*this);
}

void Application::enterForeground()
{
    if (!m_launched || m_terminated || m_state != State::Background)
        return;
    m_state = State::Inactive;
    if (m_delegate)
        m_delegate->willEnterForeground(*this);
}

void Application::terminate()
{
    if (!m_launched || m_terminated)
        return;
    if (m_delegate)
        m_delegate->willTerminate(*this);
    // Raised after the delegate's call, so willTerminate still finds the application running. A
    // later launch does nothing until reset, as m_launched stays set.
    m_terminated = true;
}

void Application::watchHostWindow(QWidget *window)
{
    // A second call replaces the watcher, so one window is followed at a time.
    m_watcher = std::make_unique<HostActivityWatcher>(window, *this);
}

bool Application::handleOpenURL(const QUrl &url)
{
    if (!url.isValid()) {
        LQLog(QStringLiteral("--->无效的URL, 已忽略"));
        return false;
    }
    // Without a delegate the URL counts as not handled.
    return m_delegate ? m_delegate->openURL(*this, url) : false;
}

void Application::handleRemoteNotification(const QVariantMap &payload)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(*this, payload);
}

bool Application::openURL(const QUrl &url)
{
    LQLog(QStringLiteral("打开外部链接: %1").arg(url.toString()));
    // Kept before the checks, so refused addresses are listed in openedURLs too.
    m_openedURLs << url;
    const QString scheme = url.scheme().toLower();
    // The address settingsURL gives has neither a host nor a web scheme, so it ends here with
    // false.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return m_desktopOpener ? m_desktopOpener(url) : openInDesktopBrowser(url);
}

void Application::registerForRemoteNotifications()
{
    // The delegate hears of the failure before this call returns.
    if (m_delegate)
        m_delegate->didFailToRegisterForRemoteNotifications(
            *this, QStringLiteral("remote notifications are not available on this desktop"));
}

int Application::beginBackgroundTask(std::function<void()> expiration)
{
    const int id = m_nextTaskId++;
    m_backgroundTasks[id] = platform::RunLoop::main().after(
        kBackgroundTaskMs, [this, id, expiration = std::move(expiration)] {
            // The task is taken off the list before its expiry runs, so ending it from there finds
            // nothing to erase.
            m_backgroundTasks.erase(id);
            if (expiration)
                expiration();
        });
    return id;
}

void Application::endBackgroundTask(int identifier)
{
    // Dropping the handle is all that ends a task, and its expiry is not called here. An unknown
    // or expired id is harmless.
    m_backgroundTasks.erase(identifier);
}

} // namespace ui
