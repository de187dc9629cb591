#pragma once

// The seeded user 10001 signed in against a stand-in service of the test's own,
// on the hand-driven clock, in a data folder of the test's own: what one test
// downloads or stores is not there for the next one in the same program. Base
// is the fixture it stands on (a screen test's, say), itself on lqtest::ClockTest.
#include "LQCacheDataShare.h"
#include "ScopedDataDir.h"
#include "Settings.h"
#include "StandinService.h"
#include "StandinUsers.h"
#include "TestSupport.h"

template <class Base = lqtest::ClockTest> class SignedInStandin : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        signIn("10001");
    }
    void TearDown() override
    {
        LQCacheDataShare::resetShareStore();
        Base::TearDown();
    }

    // A seeded user's number, uid and token become the signed-in account.
    void signIn(const QString &uid)
    {
        LQCacheDataShare::resetShareStore();
        const StandinUsers::User *user = service.users().byUid(uid);
        ASSERT_NE(user, nullptr);
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID({}, {}, user->phone, user->uid, user->token));
        service.api().clearReceived();
    }

    // The parameters of every request to path the service received, in order.
    QList<QVariantMap> sent(const QString &path)
    {
        QList<QVariantMap> params;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == path)
                params << request.params;
        }
        return params;
    }

    lqtest::ScopedDataDir ownDataDir;
    StandinService service;
};

using SignedInStandinTest = SignedInStandin<>;
