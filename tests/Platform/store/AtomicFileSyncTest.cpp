#include "AtomicFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <unistd.h>

namespace
{

struct Sync {
    QString path;
    QByteArray targetBytes; // what the target held when the sync ran
};
std::vector<Sync> *g_syncs = nullptr;
QString g_target;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every fsync of this program passes here, so the test sees what was synced
// and in which order with the rename.
extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (g_syncs) {
        const QString link = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        g_syncs->push_back({ link, readAll(g_target) });
    }
    return real(fd);
}

namespace
{

TEST(AtomicFile, SyncsTheBytesBeforeTheRenameAndTheFolderAfter)
{
    const QString folder = lqtest::dataDir() + "/synced";
    g_target = folder + "/UserDefaults.json";
    ASSERT_TRUE(platform::AtomicFile::write(g_target, "old"));

    std::vector<Sync> syncs;
    g_syncs = &syncs;
    const bool written = platform::AtomicFile::write(g_target, "new");
    g_syncs = nullptr;

    ASSERT_TRUE(written);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(QFileInfo(syncs[0].path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    EXPECT_NE(QFileInfo(syncs[0].path).fileName(), "UserDefaults.json");
    EXPECT_EQ(syncs[0].targetBytes, "old");
    EXPECT_EQ(syncs[1].path, QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(syncs[1].targetBytes, "new");
}

} // namespace
