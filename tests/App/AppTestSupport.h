#pragma once

#include "LQCacheDataShare.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QFile>

namespace apptest
{

// A hand-driven clock, fresh user defaults and an empty shared store per test.
class AppTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString path = lqtest::dataDir()
            + QStringLiteral("/defaults-%1-%2.json").arg(info->test_suite_name(), info->name());
        QFile::remove(path);
        platform::UserDefaults::standard().reset(path);
        LQCacheDataShare::resetShareStore();
    }
};

} // namespace apptest
