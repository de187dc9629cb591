#pragma once

#include "RunLoop.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QWidget;

namespace ui
{

class Application;

// The application's news; the defaults do nothing (and answer yes).
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application &, const QVariantMap &options) { return true; }
    virtual void didBecomeActive(Application &) { }
    virtual void willResignActive(Application &) { }
    virtual void didEnterBackground(Application &) { }
    virtual void willEnterForeground(Application &) { }
    virtual void willTerminate(Application &) { }
    virtual bool openURL(Application &, const QUrl &url) { return true; }
    virtual void didReceiveRemoteNotification(Application &, const QVariantMap &payload) { }
    virtual void didRegisterForRemoteNotifications(Application &, const QByteArray &deviceToken) { }
    virtual void didFailToRegisterForRemoteNotifications(Application &, const QString &error) { }
};

// The process's application object: its life-cycle state and the events
// that move it (from the host window's activation and minimisation, or from
// a test), URLs and push payloads handed in from the command line or a test,
// the icon badge number, and logged stand-ins for what a desktop lacks.
class Application
{
public:
    enum class State { Active, Inactive, Background };

    static Application &shared();

    void setDelegate(ApplicationDelegate *delegate) { m_delegate = delegate; }
    ApplicationDelegate *delegate() const { return m_delegate; }
    State applicationState() const { return m_state; }
    bool isLaunched() const { return m_launched; }

    // Launches (did finish launching, then active) and hands in what the
    // arguments carry: "--open-url <url>" and "--push <json object>".
    void launch(const QStringList &arguments = {});
    // Life-cycle steps as the platform runs them; each takes the steps in
    // between (background from active resigns first, and so on).
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // Follows a host window: activation, deactivation and minimisation.
    void watchHostWindow(QWidget *window);

    // Incoming: a URL another app opened us with, a push payload.
    bool handleOpenURL(const QUrl &url);
    void handleRemoteNotification(const QVariantMap &payload);

    // Outgoing URLs (app store pages, other apps, settings) are logged, kept
    // and handed to the desktop: its browser takes a web address; a phone
    // app's scheme (wechat:, app-settings:) has no program here. True when a
    // program took it.
    bool openURL(const QUrl &url);
    QList<QUrl> openedURLs() const { return m_openedURLs; }
    // Who takes a web address on the desktop (tests put a recorder in its place).
    using DesktopOpener = std::function<bool(const QUrl &url)>;
    void setDesktopOpener(DesktopOpener opener);
    static QUrl settingsURL() { return QUrl(QStringLiteral("app-settings:")); }

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }
    // No push service on the desktop: registration reports a failure.
    void registerForRemoteNotifications();
    void cancelAllLocalNotifications() { ++m_localNotificationCancels; }
    int localNotificationCancels() const { return m_localNotificationCancels; }
    // Extended background time: the expiry runs when it is not ended in time.
    static constexpr qint64 kBackgroundTaskMs = 180'000;
    int beginBackgroundTask(std::function<void()> expiration);
    void endBackgroundTask(int identifier);
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }

    // Back to a fresh, unlaunched object (tests).
    void reset();

private:
    Application() = default;

    ApplicationDelegate *m_delegate = nullptr;
    State m_state = State::Inactive;
    bool m_launched = false;
    bool m_terminated = false;
    int m_badge = 0;
    int m_localNotificationCancels = 0;
    bool m_idleTimerDisabled = false;
    bool m_networkActivity = false;
    QList<QUrl> m_openedURLs;
    DesktopOpener m_desktopOpener;
    int m_nextTaskId = 1;
    std::map<int, platform::TimerHandle> m_backgroundTasks;
    std::unique_ptr<class HostActivityWatcher> m_watcher;
};

} // namespace ui
