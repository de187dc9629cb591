#include "KeyedArchive.h"
#include "LQCacheDataShare.h"
#include "LQCustomizedInfosStore.h"
#include "LQUserDefaultsStore.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>

namespace
{

class StoresTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        archivePath = lqtest::dataDir() + "/CommonInfo.arc";
        QDir(archivePath).removeRecursively();
        QFile::remove(archivePath);
        LQCustomizedInfosStore::resetShareStore();
        LQCacheDataShare::resetShareStore();
    }
    QString archivePath;
};

} // namespace

TEST_F(StoresTest, UserDefaultsSurviveARestartAndRefuseEmptyKeys)
{
    LQUserDefaultsStore::addUserDefaultsWithKey("SplashImageUrl", "splash/a.png");
    LQUserDefaultsStore::addUserDefaultsWithKey("RoomTipMessageString", "");
    LQUserDefaultsStore::addUserDefaultsWithKey("", "lost");
    LQUserDefaultsStore::addUserDefaultsWithKey("SplashImageUrl", QVariant());
    EXPECT_TRUE(logLines.filter("--->添加UserDefaults信息失败，key或value为空").size() == 2);

    platform::UserDefaults::standard().reload(); // as a new run reads it
    EXPECT_EQ(
        LQUserDefaultsStore::readUserDefaultsWithKey("SplashImageUrl"), QVariant("splash/a.png"));
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey("RoomTipMessageString"), QVariant(""));
    LQUserDefaultsStore::removeUserDefaultsWithKey("SplashImageUrl");
    platform::UserDefaults::standard().reload();
    EXPECT_FALSE(LQUserDefaultsStore::readUserDefaultsWithKey("SplashImageUrl").isValid());
}

TEST_F(StoresTest, BlockedUsersAreKeptPerUser)
{
    LQCacheDataShare::shareStore()->blockedListDict().insert("42", "");
    LQUserDefaultsStore::saveBlockedUsersWithUid("7");
    LQCacheDataShare::shareStore()->clearCacheData();

    LQUserDefaultsStore::loadBlockedUsersWithUid("8");
    EXPECT_TRUE(LQCacheDataShare::shareStore()->blockedListDict().isEmpty());
    LQUserDefaultsStore::loadBlockedUsersWithUid("7");
    EXPECT_EQ(LQCacheDataShare::shareStore()->blockedListDict(), (QVariantMap { { "42", "" } }));
}

TEST_F(StoresTest, CommonInfosSurviveARestart)
{
    EXPECT_FALSE(LQCustomizedInfosStore::readCommonInfosWithKey("HotGiftDictArray").isValid());
    EXPECT_FALSE(QFile::exists(archivePath)) << "reading creates no file";

    const QVariantList gifts { QVariantMap { { "gid", "20008" }, { "name", "玫瑰" } } };
    LQCustomizedInfosStore::addCommonInfosWithKey("HotGiftDictArray", gifts);
    LQCustomizedInfosStore::addCommonInfosWithKey("gone", "x");
    LQCustomizedInfosStore::removeCommonInfosWithKey("gone");
    LQCustomizedInfosStore::resetShareStore();
    EXPECT_EQ(LQCustomizedInfosStore::readCommonInfosWithKey("HotGiftDictArray"), QVariant(gifts));
    EXPECT_FALSE(LQCustomizedInfosStore::readCommonInfosWithKey("gone").isValid());
}

TEST_F(StoresTest, ForeignArchiveStartsEmptyAndFailedWritesAreLogged)
{
    ASSERT_TRUE(platform::KeyedArchive::write(archivePath, QVariantList { "not", "a", "map" }));
    LQCustomizedInfosStore::addCommonInfosWithKey("k", "v");
    LQCustomizedInfosStore::resetShareStore();
    EXPECT_EQ(platform::KeyedArchive::read(archivePath), QVariant(QVariantMap { { "k", "v" } }));

    // A folder where the file should be: the write fails, says so, and memory keeps the value.
    QFile::remove(archivePath);
    ASSERT_TRUE(QDir().mkpath(archivePath + "/blocker"));
    LQCustomizedInfosStore::addCommonInfosWithKey("k2", "v2");
    EXPECT_EQ(logLines.filter("--->写入公共信息归档失败").size(), 1);
    EXPECT_EQ(LQCustomizedInfosStore::readCommonInfosWithKey("k2"), QVariant("v2"));
}
