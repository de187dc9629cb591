#pragma once

#include "LQAccountStore.h"
#include "LQCacheDataShare.h"
#include "LQCustomizedInfosStore.h"
#include "ScopedDataDir.h"
#include "TestSupport.h"

#include <optional>

namespace apptest
{

// A hand-driven clock, a fresh data folder (user defaults, the login history)
// and empty shared stores per test, as a program of its own would have.
class AppTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        dataDir.emplace();
        forgetStores();
    }
    void TearDown() override
    {
        dataDir.reset();
        forgetStores(); // no store keeps a path into the folder just removed
        ClockTest::TearDown();
    }

private:
    static void forgetStores()
    {
        LQCacheDataShare::resetShareStore();
        LQCustomizedInfosStore::resetShareStore();
        LQAccountStore::resetShareStore();
    }
    std::optional<lqtest::ScopedDataDir> dataDir;
};

} // namespace apptest
