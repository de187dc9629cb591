#pragma once

#include "LQAccountStore.h"
#include "LQCacheDataShare.h"
#include "LQCustomizedInfosStore.h"
#include "LQSessionStores.h"
#include "ScopedDataDir.h"
#include "Settings.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <optional>

// The client's request and storage layers against the stand-in service on
// loopback, on the hand-driven clock.
class StandinSessionTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        dataDir.emplace();
        ASSERT_TRUE(service.start());
        auto &settings = platform::Settings::shared();
        for (const char *key : { "api-base", "accounts-base", "download-base" })
            settings.set(key, service.httpBase());
        LQSessionStores::install();
        restartClient();
    }
    void TearDown() override
    {
        dataDir.reset();
        restartClient(); // no store keeps a path into the folder just removed
        ClockTest::TearDown();
    }

    // What a new run of the client starts from: the files, nothing in memory.
    static void restartClient()
    {
        LQCacheDataShare::resetShareStore();
        LQCustomizedInfosStore::resetShareStore();
        LQAccountStore::resetShareStore();
        platform::UserDefaults::standard().reload();
    }

    static void signIn(const QString &uid, const QString &token)
    {
        auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
        verify->uid = uid;
        verify->token = token;
    }

    // The requests that reached a path since the last clear, oldest first.
    QList<QVariantMap> sent(const QString &path)
    {
        QList<QVariantMap> params;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == path)
                params << request.params;
        }
        return params;
    }
    QStringList sentPaths()
    {
        QStringList paths;
        for (const StandinHttpRequest &request : service.api().received())
            paths << request.path;
        return paths;
    }

    static bool settle(const bool &done)
    {
        return lqtest::waitUntil([&done] { return done; });
    }

    // Each test starts as a fresh install, as it does in a program of its own.
    std::optional<lqtest::ScopedDataDir> dataDir;
    StandinService service;
};
