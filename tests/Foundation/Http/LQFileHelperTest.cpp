/*
 * Runs the file helper against real files under the test data folder: creating folders, appending,
 * MD5 checks, copying, moving, deleting and building voice file names. Tests that write files take
 * their own folder from fresh(), which starts out absent, so the helper has to create parent
 * folders itself. Results are read back with QFile and QDir rather than through the helper.
 */
#include "LQFileHelper.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace
{

// Removes what an earlier run left and returns the path without creating the folder.
QString fresh(const QString &name)
{
    const QString folder = lqtest::dataDir() + "/files-" + name;
    QDir(folder).removeRecursively();
    return folder;
}

TEST(LQFileHelper, CreatesNestedFoldersAndTreatsMissingFilesAsDeleted)
{
    const QString folder = fresh("nested");
    // With false as the second argument the last path part counts as a file name: only its parent
    // folder is made, and that parent is returned.
    EXPECT_EQ(
        LQFileHelper::createDirectoryAtPath(folder + "/a/b/file.txt", false), folder + "/a/b");
    EXPECT_TRUE(QDir(folder + "/a/b").exists());
    // A missing file already satisfies a delete, whereas an empty path is an error.
    EXPECT_TRUE(LQFileHelper::deleteFileAtPath(folder + "/nothing"));
    EXPECT_FALSE(LQFileHelper::deleteFileAtPath(""));
}

TEST(LQFileHelper, ChecksumsAndAppends)
{
    const QString path = fresh("md5") + "/data.bin";
    LQFileHelper::createFileAtPath(path);
    // The MD5 of zero bytes, which shows that the file was created empty.
    EXPECT_EQ(LQFileHelper::getFileMD5WithPath(path), "d41d8cd98f00b204e9800998ecf8427e");
    LQFileHelper::writeDataToFile("abc", path);
    LQFileHelper::writeDataToFile("abc", path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "abcabc");
    // The digest of "abcabc", in lower case. The comparison is case-sensitive, so the same digest
    // in capitals is refused, as is a file that does not exist.
    EXPECT_TRUE(LQFileHelper::checkFileWithMd5("440ac85892ca43ad26d44c7ad9d47d3e", path));
    EXPECT_FALSE(LQFileHelper::checkFileWithMd5("440AC85892CA43AD26D44C7AD9D47D3E", path));
    EXPECT_FALSE(
        LQFileHelper::checkFileWithMd5("440ac85892ca43ad26d44c7ad9d47d3e", path + ".missing"));
}

TEST(LQFileHelper, CopyAndMoveReplaceTheDestination)
{
    const QString folder = fresh("move");
    LQFileHelper::writeDataToFile("new", folder + "/src");
    LQFileHelper::writeDataToFile("old", folder + "/dst/file");
    EXPECT_TRUE(LQFileHelper::copyFileAtPath(folder + "/src", folder + "/dst/file"));
    EXPECT_TRUE(LQFileHelper::moveFileAtPath(folder + "/src", folder + "/other/file"));
    EXPECT_FALSE(QFile::exists(folder + "/src"));
    // The source is gone after the first move, so this one fails. It must do so before touching
    // the destination, which the loop below still expects to hold "new".
    EXPECT_FALSE(LQFileHelper::moveFileAtPath(folder + "/src", folder + "/dst/file"));
    for (const QString &path : { folder + "/dst/file", folder + "/other/file" }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "new");
    }
}

TEST(LQFileHelper, DefaultFileNameStaysInTheVoiceFolder)
{
    const QString voice = lqtest::dataDir() + "/voice/";
    EXPECT_EQ(LQFileHelper::defaultFileName("1700000000.amr"), voice + "1700000000.amr");
    // Names that contain folders, are a bare dot form or are empty give an empty string instead of
    // a path.
    for (const QString name : { "../UserDefaults.json", "a/../../b", "/etc/passwd", "..", ".", "" })
        EXPECT_EQ(LQFileHelper::defaultFileName(name), QString()) << name.toStdString();
}

} // namespace
