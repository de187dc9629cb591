/*
 * Tests the two file stores, UserDefaults and KeyedArchive, by writing a file and reading it back
 * from disk, with damaged files written past the stores in between. The last test lets a separate
 * process rewrite an archive and kills it at different moments, then checks that what is left is
 * one whole version.
 */
#include "KeyedArchive.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimeZone>

#include <sys/stat.h>

using platform::KeyedArchive;
using platform::UserDefaults;

namespace
{

// Clears what an earlier run or loop round left under this name; a file that does not exist is
// fine.
QString freshPath(const QString &name)
{
    const QString path = lqtest::dataDir() + "/" + name;
    QFile::remove(path);
    return path;
}

// The file is closed on return, so the bytes are on hand for the store that reads them next.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

unsigned fileMode(const QString &path)
{
    struct stat info {
    };
    // A failed stat gives 0, which cannot pass for the expected 0600.
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace

TEST(UserDefaults, ValuesSurviveARestart)
{
    const QString path = freshPath("defaults.json");
    {
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.value("AutoLoginMarkBool").isValid());
        EXPECT_TRUE(defaults.setValue("AutoLoginMarkBool", true));
        EXPECT_TRUE(defaults.setValue("SplashImageUrl", "img/a'b.png"));
        EXPECT_TRUE(defaults.setValue("BlockedUsersList", QVariantMap { { "42", "" } }));
        EXPECT_TRUE(defaults.setValue("gone", 1));
        EXPECT_TRUE(defaults.remove("gone"));
    }
    // A second object on the same path, made after the first is gone, so its values can only come
    // from the file.
    UserDefaults restarted(path);
    EXPECT_EQ(restarted.value("AutoLoginMarkBool"), QVariant(true));
    EXPECT_EQ(restarted.value("SplashImageUrl"), QVariant("img/a'b.png"));
    EXPECT_EQ(restarted.value("BlockedUsersList").toMap(), (QVariantMap { { "42", "" } }));
    EXPECT_FALSE(restarted.contains("gone"));
    EXPECT_EQ(fileMode(path), 0600u);

    writeRaw(path, "{ broken");
    // The values already in memory must go too, not just fail to be refreshed.
    restarted.reload();
    EXPECT_FALSE(restarted.contains("SplashImageUrl")) << "a damaged file starts empty";
}

TEST(KeyedArchive, RoundTripsATreeOwnerOnly)
{
    const QString path = freshPath("tree.arc");
    // Mixes nested maps and lists with a date, raw bytes and a fraction. The byte array is given
    // its length because it starts with a zero, which would otherwise end it.
    const QVariantMap root {
        { "HotGiftDictArray",
            QVariantList { QVariant(QVariantMap { { "gid", "20008" }, { "price", 10 } }) } },
        { "HistoryLoginVerifyDict",
            QVariantMap { { "7", QVariantMap { { "uid", "7" }, { "ok", true } } } } },
        { "lastTime",
            QVariant(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc())) },
        { "bytes", QVariant(QByteArray("\0\1\2", 3)) }, { "ratio", 0.5 }
    };
    ASSERT_TRUE(KeyedArchive::write(path, root));
    EXPECT_EQ(KeyedArchive::read(path), QVariant(root));
    EXPECT_EQ(fileMode(path), 0600u);
}

TEST(KeyedArchive, RefusesDamagedFilesWhole)
{
    const QByteArray good = KeyedArchive::encode(QVariantMap { { "k", "value" } });
    QByteArray flipped = good;
    // Flips one bit and keeps the length, so a size check alone would not notice.
    flipped[flipped.size() - 1] = char(flipped.back() ^ 0x01);
    const QList<std::pair<const char *, QByteArray>> cases {
        { "empty", {} },
        { "truncated header", good.left(10) },
        { "truncated payload", good.chopped(1) },
        { "trailing bytes", good + "x" },
        { "flipped payload byte", flipped },
        { "foreign file", QByteArray("bplist00") + good },
    };
    for (const auto &[name, bytes] : cases) {
        const QString path = freshPath("damaged.arc");
        writeRaw(path, bytes);
        QString error;
        EXPECT_FALSE(KeyedArchive::read(path, &error).has_value()) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    EXPECT_FALSE(KeyedArchive::read(freshPath("missing.arc")).has_value());
}

// A writer killed at any moment leaves the old archive or a newer one.
TEST(KeyedArchive, KilledWriterLeavesOldOrNewNeverBroken)
{
    const QString path = freshPath("killed.arc");
    // 4 MiB, so that a write takes long enough for a kill to land in the middle of it.
    constexpr int kPayload = 4 << 20;
    ASSERT_TRUE(
        KeyedArchive::write(path, QVariantMap { { "version", 0 }, { "blob", QByteArray() } }));
    for (int delayMs : { 0, 3, 7, 15, 40 }) {
        QProcess writer;
        writer.start(LQ_ARCHIVE_WRITER, { path, QString::number(kPayload) });
        // The writer prints a line before its first write, so the delay counts from there and not
        // from process start.
        ASSERT_TRUE(writer.waitForReadyRead(10'000));
        QThread::msleep(delayMs);
        writer.kill();
        // The process must be gone before the read, or it could still be replacing the file.
        ASSERT_TRUE(writer.waitForFinished(10'000));

        const std::optional<QVariant> read = KeyedArchive::read(path);
        ASSERT_TRUE(read.has_value()) << "broken after a kill at " << delayMs << " ms";
        const QVariantMap map = read->toMap();
        // Version 0 is left if no write was ever finished. Otherwise the blob must belong to the
        // version beside it: version 27 gives 27 % 26 = 1, a blob full of 'b'. The file is kept
        // between rounds, so it may also come from an earlier one.
        const int version = map["version"].toInt();
        const QByteArray blob = map["blob"].toByteArray();
        if (version == 0)
            EXPECT_TRUE(blob.isEmpty());
        else
            EXPECT_EQ(blob, QByteArray(kPayload, char('a' + version % 26))) << version;
    }
}
