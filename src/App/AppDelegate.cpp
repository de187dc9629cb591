/*
 * Connects the platform's application events to the window, the sockets, pushes and opened URLs.
 * Launch puts up the start page and leaves the switches, requests and analytics until after it.
 * Going to the background cuts the message socket; coming back reconnects it and refreshes the
 * user's data. A push is parsed, held for kPushDelayMs and turned into navigation if the
 * application is not active by then. The main interface is built and released by
 * LQMainViewControllerHelper, which gets the window in the constructor.
 */
#include "AppDelegate.h"

#include "Analytics.h"
#include "LQAlertView.h"
#include "LQDeviceHelper.h"
#include "LQDialogView.h"
#include "LQGiftShows.h"
#include "LQHttpHelper.h"
#include "LQLaunchDefaults.h"
#include "LQLaunchWork.h"
#include "LQLoginCacheOperate.h"
#include "LQMainViewControllerHelper.h"
#include "LQNotificationCenter.h"
#include "LQPushPayload.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageCenter.h"
#include "LQStartPageViewController.h"
#include "LQTabBarViewController.h"
#include "LQUserDefaultsStore.h"
#include "Log.h"
#include "NavigationController.h"
#include "Settings.h"
#include "Window.h"

#include <QJsonDocument>

AppDelegate::AppDelegate(std::shared_ptr<ui::Window> window)
    : m_window(std::move(window))
{
    LQMainViewControllerHelper::defaultHelper().setWindow(m_window);
    // Level gifts play their full-screen shows rather than banners.
    LQGiftShows::registerShows();
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching(ui::Application &application, const QVariantMap &)
{
    m_window->setBackgroundColor(Qt::white);
    m_window->makeKeyAndVisible();
    showStartPage();
    // Work nobody sees (the first launch's switches, saved to disk, the
    // requests and the analytics) waits for the start page's buttons. Nothing
    // before them reads the switches.
    LQLaunchWork::afterPageFrame([this, &application] {
        LQLaunchDefaults::firstLaunchHandle();
        sendActivation();
        application.registerForRemoteNotifications();
        startAnalytics();
    });
    return true;
}

// Both callbacks are null: nothing waits for the answer, and a failure goes unnoticed here.
void AppDelegate::sendActivation()
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("open/open_automatic.html"), {}, nullptr, nullptr);
}

void AppDelegate::startAnalytics()
{
    platform::Analytics::shared().startWithAppKey(
        platform::Settings::shared().value("analytics-app-key"), LQDeviceHelper::getChannelId());
}

void AppDelegate::showStartPage(const QString &message)
{
    auto nav
        = std::make_shared<ui::NavigationController>(std::make_shared<LQStartPageViewController>());
    // The root is replaced before the alert is made, so the message stands over the new start
    // page.
    m_window->setRootViewController(nav);
    if (!message.isEmpty())
        LQAlertView::showAlertWithTitle({}, message, QStringLiteral("确定"), {}, nullptr);
}

void AppDelegate::createMainViewController()
{
    LQMainViewControllerHelper::defaultHelper().createMainViewController();
}

void AppDelegate::dismissMainViewController()
{
    LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
}

void AppDelegate::openExternalUrl(const QString &url)
{
    // A tap that opens nothing says so, rather than seeming to do nothing.
    if (!ui::Application::shared().openURL(QUrl(url)))
        LQDialogView::showDialog(kNoProgramForUrl);
}

void AppDelegate::didBecomeActive(ui::Application &application)
{
    // Clears the delivered notifications while the badge keeps the unread total.
    const int badge = application.applicationIconBadgeNumber();
    // Setting 1 first makes the step to 0 a real change even when the badge was already 0. With an
    // unread total of 5 the badge goes 5, 1, 0 and back to 5.
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(badge);
}

void AppDelegate::didEnterBackground(ui::Application &application)
{
    // The "1" goes out before the message socket is cut; willEnterForeground() sends the matching
    // "0" after a successful reconnect.
    if (LQSocketBarCenter::isConnected())
        LQSocketBarHelper::socketSendLiveStatu("1");
    LQSocketMessageCenter::cutOffSocket();
    const int task = application.beginBackgroundTask([] {});
    application.endBackgroundTask(task);
}

void AppDelegate::willEnterForeground(ui::Application &)
{
    if (m_enterForegroundBlock)
        m_enterForegroundBlock();
    // When the message socket is still connected, or the reconnect fails, neither the notification
    // nor the "0" is sent.
    if (!LQSocketMessageCenter::isConnected()) {
        LQSocketMessageCenter::socketReconnectWithBlock([](bool success) {
            if (!success)
                return;
            LQNotificationCenter::sendNotificationWithName("VevozevSoketReconnect");
            if (LQSocketBarCenter::isConnected())
                LQSocketBarHelper::socketSendLiveStatu("0");
        });
    }
    LQLoginCacheOperate::getUserInfosWithType(
        3, [](const auto &) { LQNotificationCenter::sendNotificationWithName("UserInfosUpdate"); },
        nullptr);
}

void AppDelegate::willTerminate(ui::Application &application)
{
    application.cancelAllLocalNotifications();
    // The interface's screens observe process-wide centres; they go before
    // those centres do at exit.
    LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
}

bool AppDelegate::openURL(ui::Application &, const QUrl &url)
{
    const LQOpenURLRoute::Kind kind = LQOpenURLRoute::routeFor(url);
    if (kind == LQOpenURLRoute::Kind::Other)
        return true;
    if (m_paymentURLHandler)
        return m_paymentURLHandler(kind, url);
    // No payment is waiting for a result: a URL alone never counts as paid.
    LQLog(QStringLiteral("--->支付结果链接无对应订单, 已忽略: %1").arg(url.host()));
    // With no handler set, a WeChat URL answers false and the remaining payment kinds answer true.
    return kind != LQOpenURLRoute::Kind::WeChat;
}

void AppDelegate::didReceiveRemoteNotification(ui::Application &, const QVariantMap &payload)
{
    LQLog(QStringLiteral("Received push notification: %1")
              .arg(QString::fromUtf8(
                  QJsonDocument::fromVariant(payload).toJson(QJsonDocument::Compact))));
    const LQPushPayload push = LQPushPayload::parse(payload);
    if (push.kind == LQPushPayload::Kind::Ignored)
        return;
    // The state is read when the delay ends, not when the push arrives: if the application is
    // active 2000 ms later, the push does nothing. The push is captured by value because the local
    // is gone by then.
    auto timer = platform::RunLoop::main().after(kPushDelayMs, [this, push] {
        if (ui::Application::shared().applicationState() != ui::Application::State::Active)
            actOnPush(push);
    });
    // Finished timers are dropped before the new one is added, so the list does not keep growing
    // with the number of pushes.
    std::erase_if(m_pushTimers, [](const platform::TimerHandle &t) { return !t.active(); });
    m_pushTimers.push_back(std::move(timer));
}

// The caller has already sorted out ignored pushes; whatever is not OpenMessages is treated as a
// room to open.
void AppDelegate::actOnPush(const LQPushPayload &push)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    if (push.kind == LQPushPayload::Kind::OpenMessages) {
        // The stack is popped before the tab changes, while the helper still names the stack the
        // user was on; the helper is told of the new one last.
        if (ui::NavigationController *nav = helper.currentNavigationController())
            nav->popToRootViewController(false);
        if (const auto &tabs = helper.tabBarController())
            tabs->setSelectedIndex(LQTabBarViewController::TabYaoXin);
        helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabYaoXin);
        return;
    }
    // Goes out before the new room is opened, so that a running room can be left first.
    LQNotificationCenter::sendNotificationWithName("quitLive");
    LQRouter::openLiveRoom({ .roomId = push.roomId });
}

QString AppDelegate::deviceTokenText(const QByteArray &token)
{
    // Two digits per byte: the bytes 0A FF become "0aff". An empty token gives an empty text,
    // which didRegisterForRemoteNotifications() does not store.
    return QString::fromLatin1(token.toHex());
}

void AppDelegate::didRegisterForRemoteNotifications(
    ui::Application &, const QByteArray &deviceToken)
{
    const QString text = deviceTokenText(deviceToken);
    if (!text.isEmpty())
        LQUserDefaultsStore::addUserDefaultsWithKey("DeviceTokenString", text);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application &, const QString &error)
{
    // A token stored by an earlier registration stays in place.
    LQLog(QStringLiteral("Failed to register: %1").arg(error));
}
