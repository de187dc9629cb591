#pragma once

#include "Application.h"
#include "LQOpenURLRoute.h"
#include "RunLoop.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
class Window;
}
struct LQPushPayload;

// The application's delegate and the shell the lower layers reach through
// LQRouter (LQAppRoutes joins them): it launches the client onto its start
// page, writes the first-launch defaults, keeps the sockets in step with the
// background and the foreground, turns tapped pushes into navigation and
// routes opened URLs.
class AppDelegate : public ui::ApplicationDelegate
{
public:
    static constexpr qint64 kPushDelayMs = 2000;
    // Payment apps hand results back by URL; the payment flow confirms them
    // with its own order query. Answers what the URL's handler answers.
    using PaymentURLHandler = std::function<bool(LQOpenURLRoute::Kind kind, const QUrl &url)>;

    explicit AppDelegate(std::shared_ptr<ui::Window> window);
    ~AppDelegate() override;

    const std::shared_ptr<ui::Window> &window() const { return m_window; }
    void setEnterForegroundBLOCK(std::function<void()> block)
    {
        m_enterForegroundBlock = std::move(block);
    }
    void setPaymentURLHandler(PaymentURLHandler handler)
    {
        m_paymentURLHandler = std::move(handler);
    }

    // The push device token as lower-case hexadecimal text.
    static QString deviceTokenText(const QByteArray &token);

    bool didFinishLaunching(ui::Application &, const QVariantMap &options) override;
    void didBecomeActive(ui::Application &application) override;
    void didEnterBackground(ui::Application &application) override;
    void willEnterForeground(ui::Application &) override;
    void willTerminate(ui::Application &application) override;
    bool openURL(ui::Application &, const QUrl &url) override;
    void didReceiveRemoteNotification(ui::Application &, const QVariantMap &payload) override;
    void didRegisterForRemoteNotifications(
        ui::Application &, const QByteArray &deviceToken) override;
    void didFailToRegisterForRemoteNotifications(ui::Application &, const QString &error) override;

    // Builds the main interface and makes it the window's root.
    void createMainViewController();
    // Releases the main interface (tab screens, tab bar, drawer).
    void dismissMainViewController();
    // A new navigation controller over a new start page becomes the window's
    // root; a message, when there is one, is shown over it.
    void showStartPage(const QString &message = {});
    // Another program's address (a web page, an app): the desktop opens it,
    // or a toast says that nothing here can.
    void openExternalUrl(const QString &url);
    static inline const QString kNoProgramForUrl = QStringLiteral("没有可以打开此链接的程序");

private:
    void sendActivation();
    void startAnalytics();
    void actOnPush(const LQPushPayload &push);

    std::shared_ptr<ui::Window> m_window;
    std::function<void()> m_enterForegroundBlock;
    PaymentURLHandler m_paymentURLHandler;
    std::vector<platform::TimerHandle> m_pushTimers;
};
