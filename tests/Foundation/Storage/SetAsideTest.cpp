// A chat file set aside goes with its log and the log's index, all three or
// none: the log may hold the last committed texts and is never removed.
#include "LQDBManager.h"
#include "RunLoop.h"
#include "StorageFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

const QStringList kAsideParts { "", "-wal", "-shm" };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Makes a file one that not even root may rename (where the file system lets it).
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

class SetAsideTest : public StorageTest
{
protected:
    // The file and its two log parts, each with bytes of its own.
    QString writeParts()
    {
        const QString path = filePath(uid);
        for (const QString &part : kAsideParts)
            writeAll(path + part, "bytes of " + part.toUtf8() + uid.toUtf8());
        return path;
    }
    QStringList asideEntries() const
    {
        return QDir(lqtest::dataDir()).entryList({ uid + ".sqlite.unreadable-*" }, QDir::Files);
    }
};

// The name an earlier set-aside left a log under is passed by: this log goes
// with its own file, the earlier one stays as it was.
TEST_F(SetAsideTest, TheLogGoesWithItsFileWhereAnEarlierLogHasTheName)
{
    const QString path = writeParts();
    const QString stamp
        = QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs(), Qt::UTC)
              .toString("yyyyMMdd-HHmmss-zzz");
    const QString earlier = path + ".unreadable-" + stamp + "-wal";
    writeAll(earlier, "an earlier log");

    const QString aside = LQDBManager::setAsideDataBaseWithName(uid);
    ASSERT_FALSE(aside.isEmpty());
    for (const QString &part : kAsideParts) {
        SCOPED_TRACE(part.toStdString());
        EXPECT_EQ(readAll(aside + part), "bytes of " + part.toUtf8() + uid.toUtf8());
        EXPECT_FALSE(QFile::exists(path + part));
    }
    EXPECT_EQ(readAll(earlier), "an earlier log");
}

// A part that cannot be moved leaves every part at its own name, whole, and
// the move is reported failed.
TEST_F(SetAsideTest, APartThatCannotMovePutsBackWhatMoved)
{
    for (const QString &stuck : { QString("-wal"), QString("-shm") }) {
        SCOPED_TRACE(stuck.toStdString());
        const QString path = writeParts();
        if (!setImmutable(path + stuck, true))
            GTEST_SKIP() << "the file system or user cannot pin a file";
        const auto unpin = qScopeGuard([&] { setImmutable(path + stuck, false); });

        EXPECT_TRUE(LQDBManager::setAsideDataBaseWithName(uid).isEmpty());
        for (const QString &part : kAsideParts)
            EXPECT_EQ(readAll(path + part), "bytes of " + part.toUtf8() + uid.toUtf8())
                << part.toStdString();
        EXPECT_EQ(asideEntries(), QStringList());
    }
}

} // namespace
