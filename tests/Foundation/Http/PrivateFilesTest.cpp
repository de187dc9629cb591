/*
 * Lets the client's writers (database, analytics, identity, image cache, archive, voice file) each
 * store something under a fresh data folder, then reads back the permission bits of what they
 * left. The data folder and the umask belong to the whole process, so both are changed first and
 * restored at the end. Folders must come out as 0700 and files as 0600.
 */
#include "Analytics.h"
#include "AtomicFile.h"
#include "IdentityStore.h"
#include "Image.h"
#include "ImageCache.h"
#include "LQFileHelper.h"
#include "Settings.h"
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QImage>

#include <sys/stat.h>

namespace
{

// What the client writes under its data folder is the user's alone, even
// with the usual umask that leaves new files readable by everyone.
TEST(PrivateFiles, DataFoldersAndFilesAreTheOwnersAlone)
{
    // With 022 a plain create would give files 0644 and folders 0755, so the modes expected below
    // can only come from the writers' own care.
    const mode_t oldMask = ::umask(022);
    auto &settings = platform::Settings::shared();
    const QString oldDataDir = settings.value("data-dir");
    // Two levels deep, so that the parent folder made on the way is checked as well as the data
    // folder itself.
    const QString data = lqtest::dataDir() + "/private/user";
    settings.set("data-dir", data);

    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(settings.dataDir() + "/LQUser_20002.db"));
    platform::Analytics(data + "/analytics/events.msgpack").startWithAppKey("key", "channel");
    platform::IdentityStore::idFor("device");
    ui::ImageCache cache(data + "/ImageCache");
    cache.storeImage(ui::Image(QImage(2, 2, QImage::Format_ARGB32)), "http://127.0.0.1/a.png");
    ASSERT_TRUE(platform::AtomicFile::write(data + "/archives/AccountInfo.arc", "x"));
    LQFileHelper::writeDataToFile("voice", LQFileHelper::defaultFileName("1.amr"));

    const struct {
        QString path;
        int mode;
    } cases[] = {
        { lqtest::dataDir() + "/private", 0700 },
        { data, 0700 },
        { data + "/LQUser_20002.db", 0600 },
        { data + "/analytics", 0700 },
        { data + "/analytics/events.msgpack", 0600 },
        { data + "/identity.json", 0600 },
        { data + "/ImageCache", 0700 },
        { cache.pathForKey("http://127.0.0.1/a.png"), 0600 },
        { data + "/archives", 0700 },
        { data + "/archives/AccountInfo.arc", 0600 },
        { data + "/voice", 0700 },
        { data + "/voice/1.amr", 0600 },
    };
    for (const auto &c : cases) {
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &st), 0) << c.path.toStdString();
        // st_mode also holds the file type; the mask leaves the nine permission bits.
        EXPECT_EQ(st.st_mode & 0777, mode_t(c.mode)) << c.path.toStdString();
    }

    db.close();
    settings.set("data-dir", oldDataDir);
    ::umask(oldMask);
}

} // namespace
