#pragma once

#include "LQHistoryLoginStore.h"
#include "LQLoginHelper.h"
#include "LQLoginHttpRequest.h"
#include "LQReceiptNotificationHelper.h"
#include "LQRouter.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketSession.h"
#include "Reachability.h"
#include "StandinSessionFixture.h"

// Counts what the account layer asks of the application shell through the router.
struct RecordingShell {
    void install()
    {
        LQRouter &router = LQRouter::shared();
        router.mainInterface = [this] { ++mainInterfaces; };
        router.closeMainInterface = [this] { ++dismissals; };
        router.startPage = [this](const QString &) { ++startPages; };
        router.outsidePage = [this](const QString &url) { openedUrls << url; };
        router.servicePage = [this](const QString &url) { servicePages << url; };
    }
    int mainInterfaces = 0;
    QStringList openedUrls;
    QStringList servicePages;
    int dismissals = 0;
    int startPages = 0;
};

struct LoginOutcome {
    int calls = 0;
    int code = 0;
    QString msg;
};

// The account layer against the stand-in, starting each test signed out.
class AccountTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        resetProcessWide();
        // An earlier test's sign-in must not be the newest of the history.
        for (const auto &entry : LQHistoryLoginStore::getAllHistoryLoginVerify())
            LQHistoryLoginStore::deleteHistoryLoginUserWithUid(entry->uid);
        shell.install();
    }
    void TearDown() override
    {
        LQRouter::reset();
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

    // The phone login screen's road: the request, then the pipeline. The
    // outcome lives as long as the callbacks that fill it, so that an answer
    // after a wait gave up writes into no finished frame.
    static std::shared_ptr<LoginOutcome> startPhoneLogin(
        const QString &phone, const QString &password)
    {
        auto outcome = std::make_shared<LoginOutcome>();
        auto record = [outcome](int code, const QString &msg) {
            *outcome = { outcome->calls + 1, code, msg };
        };
        LQLoginHttpRequest::doLoginWithAcount(
            phone, password,
            [record](const QVariantMap &, int) {
                LQLoginHelper::shareStore().loginReadyWithBolok(record);
            },
            [record](const QString &msg, int code) { record(code, msg); });
        return outcome;
    }
    LoginOutcome loginWithPhone(const QString &phone, const QString &password)
    {
        const auto outcome = startPhoneLogin(phone, password);
        EXPECT_TRUE(lqtest::waitUntil([&] { return outcome->calls > 0; }));
        return *outcome;
    }
    void signInAsXiaoming()
    {
        LQLoginHelper::installSessionServices();
        const LoginOutcome outcome = loginWithPhone("13800000001", "123456");
        ASSERT_EQ(outcome.code, 1) << outcome.msg.toStdString();
    }

    RecordingShell shell;
};
