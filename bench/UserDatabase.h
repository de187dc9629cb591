// The signed-in user's database in a fresh data folder, on the hand-driven
// clock: where the benchmarks of the user's tables start from. The raw
// baselines keep their own files in the same folder.
#pragma once

#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <cstdio>

namespace bench
{

class UserDatabase
{
public:
    explicit UserDatabase(const QString &uid)
        : m_uid(uid)
    {
        platform::Settings::shared().set("data-dir", m_dir.path());
        platform::RunLoop::main().useManualClock();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = uid;
        m_ready = m_dir.isValid() && LQDBCreateTable::createBatabaseTables();
        if (!m_ready)
            std::fprintf(stderr, "cannot create the bench tables\n");
    }
    bool ready() const { return m_ready; }
    // The user's own file, for a raw connection reading what the client wrote.
    QString path() const { return file(m_uid + ".sqlite"); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_uid;
    bool m_ready = false;
};

} // namespace bench
