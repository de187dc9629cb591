#pragma once

#include "Settings.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QTemporaryDir>

namespace lqtest
{

// An empty data folder for one test, as a fresh install has it: the files a
// test writes (user defaults, archives, databases) cannot reach the next test
// when all run in one program. The run's folder comes back afterwards.
class ScopedDataDir
{
public:
    ScopedDataDir()
    {
        platform::Settings::shared().set("data-dir", m_dir.path());
        platform::UserDefaults::standard().reset(m_dir.path() + "/UserDefaults.json");
    }
    ~ScopedDataDir()
    {
        platform::Settings::shared().set("data-dir", dataDir());
        platform::UserDefaults::standard().reset(dataDir() + "/UserDefaults.json");
    }
    ScopedDataDir(const ScopedDataDir &) = delete;
    ScopedDataDir &operator=(const ScopedDataDir &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace lqtest
