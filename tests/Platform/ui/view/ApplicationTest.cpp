/*
 * Takes the shared ui::Application through launch, window events, background tasks and URLs, and
 * checks its state, its return values and the order of the calls its delegate gets. The
 * application object outlives a single test, so the fixture resets it on both sides of each one
 * and sets a fresh recording delegate in between.
 */
#include "ScreensTestSupport.h"

#include "Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

using namespace uitest;
using ui::Application;

namespace
{

class RecordingDelegate : public ui::ApplicationDelegate
{
public:
    QStringList log;
    bool didFinishLaunching(Application &, const QVariantMap &) override
    {
        log << "launch";
        return true;
    }
    void didBecomeActive(Application &) override { log << "active"; }
    void willResignActive(Application &) override { log << "resign"; }
    void didEnterBackground(Application &) override { log << "background"; }
    void willEnterForeground(Application &) override { log << "foreground"; }
    void willTerminate(Application &) override { log << "terminate"; }
    // Logs the host alone and refuses only "pay", so a test can see the delegate's answer come
    // back through the application.
    bool openURL(Application &, const QUrl &url) override
    {
        log << "url:" + url.host();
        return url.host() != "pay";
    }
    // Reads the type from the object nested under "json"; a number there is logged as its digits,
    // 2033 as "push:2033".
    void didReceiveRemoteNotification(Application &, const QVariantMap &payload) override
    {
        log << "push:" + payload.value("json").toMap().value("type").toString();
    }
};

class ApplicationTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Application::shared().reset();
        Application::shared().setDelegate(&delegate);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown before the fixture's members are destroyed, so the reset
        // happens while the delegate still exists.
        Application::shared().reset();
        UiTest::TearDown();
    }
    RecordingDelegate delegate;
    Application &app = Application::shared();
};

TEST_F(ApplicationTest, LifeCycleTakesThePlatformsStepsInOrder)
{
    app.launch();
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), Application::State::Background);
    app.enterBackground(); // no second time
    app.becomeActive();
    app.terminate();
    app.becomeActive(); // nothing after the end
    // Going to the background from active takes two steps, "resign" then "background", and coming
    // back takes "foreground" then "active". The repeated enterBackground and the becomeActive
    // after terminate add nothing.
    EXPECT_EQ(delegate.log,
        QStringList(
            { "launch", "active", "resign", "background", "foreground", "active", "terminate" }));
}

TEST_F(ApplicationTest, CommandLineHandsInUrlsAndPushPayloadsAfterLaunch)
{
    // Both options take the argument after them. The second payload does not parse as JSON and
    // yields no delegate call, while the URL and the first payload arrive after "active".
    app.launch({ "lqclient", "--open-url", "lq://safepay/?result=1", "--push",
        R"({"json":{"type":2033}})", "--push", "not json" });
    EXPECT_EQ(delegate.log, QStringList({ "launch", "active", "url:safepay", "push:2033" }));
    EXPECT_FALSE(app.handleOpenURL(QUrl("lq://pay/?x")));
}

TEST_F(ApplicationTest, HostWindowActivationAndMinimisationDriveTheState)
{
    app.launch();
    QWidget host;
    app.watchHostWindow(&host);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&host, &deactivate);
    EXPECT_EQ(app.applicationState(), Application::State::Inactive);
    // The plain QEvent sent below carries no window state, so the widget has to be minimised
    // before it is sent.
    host.setWindowState(Qt::WindowMinimized);
    QEvent stateChange(QEvent::WindowStateChange);
    QCoreApplication::sendEvent(&host, &stateChange);
    EXPECT_EQ(app.applicationState(), Application::State::Background);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&host, &activate);
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    // "resign" appears once: it came with the deactivation, and minimising an already inactive
    // application adds only "background".
    EXPECT_EQ(delegate.log,
        QStringList({ "launch", "active", "resign", "background", "foreground", "active" }));
}

TEST_F(ApplicationTest, BackgroundTaskExpiresUnlessEnded)
{
    int expired = 0;
    // Two tasks are begun and the first is ended in time, so after the limit only the second one's
    // handler has run and the count is 1, not 2.
    const int ended = app.beginBackgroundTask([&] { ++expired; });
    app.beginBackgroundTask([&] { ++expired; });
    app.endBackgroundTask(ended);
    advance(Application::kBackgroundTaskMs);
    EXPECT_EQ(expired, 1);
}

TEST_F(ApplicationTest, OutgoingUrlsAreKeptAndWebAddressesGoToTheDesktop)
{
    QList<QUrl> desktop;
    // Stands in for the desktop, so no browser opens. It accepts whatever it is given, so a false
    // result below comes from the application's own choice.
    app.setDesktopOpener([&desktop](const QUrl &url) {
        desktop << url;
        return true;
    });
    // The upper-case scheme counts as a web address too: QUrl lower-cases schemes as it parses.
    const struct {
        QUrl url;
        bool taken;
    } cases[] = {
        { QUrl("https://apps.example.com/lqclient"), true }, { QUrl("HTTP://example.com/a"), true },
        { QUrl("wechat://"), false }, // a phone app: nothing on the desktop takes it
        { Application::settingsURL(), false }, { QUrl("https://"), false }, // no host
    };
    QList<QUrl> all;
    for (const auto &c : cases) {
        EXPECT_EQ(app.openURL(c.url), c.taken) << c.url.toString().toStdString();
        all << c.url;
    }
    // Refused URLs are recorded as well, in the order they were opened; the desktop got just the
    // two web addresses that have a host.
    EXPECT_EQ(app.openedURLs(), all);
    EXPECT_EQ(desktop, (QList<QUrl> { cases[0].url, cases[1].url }));
}

} // namespace
