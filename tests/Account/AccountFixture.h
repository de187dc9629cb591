#pragma once

#include "LQAppShell.h"
#include "LQLoginHelper.h"
#include "LQLoginHttpRequest.h"
#include "LQReceiptNotificationHelper.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketSession.h"
#include "Reachability.h"
#include "StandinSessionFixture.h"

// Counts what the account layer asks of the application shell.
class RecordingShell : public LQAppShell {
public:
    void createMainViewController() override { ++mainInterfaces; }
    void dismissMainViewController() override { ++dismissals; }
    void showStartPage() override { ++startPages; }
    void openExternalUrl(const QString &url) override { openedUrls << url; }
    int mainInterfaces = 0;
    QStringList openedUrls;
    int dismissals = 0;
    int startPages = 0;
};

struct LoginOutcome {
    int calls = 0;
    int code = 0;
    QString msg;
};

// The account layer against the stand-in, starting each test signed out.
class AccountTest : public StandinSessionTest {
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        resetProcessWide();
        LQAppShell::setShared(&shell);
    }
    void TearDown() override
    {
        LQAppShell::setShared(nullptr);
        resetProcessWide();
        StandinSessionTest::TearDown();
    }
    static void resetProcessWide()
    {
        LQReceiptNotificationHelper::resetInstance();
        LQLoginHelper::resetShareStore();
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        platform::Reachability::resetForTests();
    }

    // The phone login screen's road: the request, then the pipeline.
    LoginOutcome loginWithPhone(const QString &phone, const QString &password)
    {
        LoginOutcome outcome;
        LQLoginHttpRequest::doLoginWithAcount(
            phone, password,
            [&](const QVariantMap &, int) {
                LQLoginHelper::shareStore().loginReadyWithBolok([&](int code, const QString &msg) {
                    outcome = {outcome.calls + 1, code, msg};
                });
            },
            [&](const QString &msg, int code) { outcome = {outcome.calls + 1, code, msg}; });
        EXPECT_TRUE(lqtest::waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }
    void signInAsXiaoming()
    {
        LQLoginHelper::installSessionServices();
        const LoginOutcome outcome = loginWithPhone("13800000001", "123456");
        ASSERT_EQ(outcome.code, 1) << outcome.msg.toStdString();
    }

    RecordingShell shell;
};
