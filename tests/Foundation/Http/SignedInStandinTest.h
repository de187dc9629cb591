#pragma once

// The seeded user 10001 signed in against a stand-in service of the test's own,
// on the hand-driven clock.
#include "LQCacheDataShare.h"
#include "Settings.h"
#include "StandinService.h"
#include "TestSupport.h"

class SignedInStandinTest : public lqtest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID({}, {}, "13800000001", "10001", "standin-token-10001"));
        service.api().clearReceived();
    }
    void TearDown() override
    {
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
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

    StandinService service;
};
