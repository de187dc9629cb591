/*
 * Runs firstLaunchHandle twice on a fresh defaults folder: the first call must write the switches,
 * the second must keep what was changed in between. Reloading the defaults between the steps makes
 * the checks read what was saved.
 */
#include "LQLaunchDefaults.h"
#include "AppTestSupport.h"
#include "LQUserDefaultsStore.h"

namespace
{
using LQLaunchDefaultsTest = apptest::AppTest;

QVariant stored(const char *key)
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(key);
}
} // namespace

TEST_F(LQLaunchDefaultsTest, FirstLaunchWritesTheSwitchesAndLaterLaunchesKeepTheUsers)
{
    LQLaunchDefaults::firstLaunchHandle();
    for (const char *on : { "NotFirstLaunchBool", "SettingSoundSwitchBool",
             "SettingVibrateSwitchBool", "SettingLaunchSoundSwitchBool", "AppStoreReviewStatus" })
        EXPECT_EQ(stored(on), QVariant(true)) << on;
    EXPECT_EQ(stored("ThirdPartyPayStatus"), QVariant(false));
    platform::UserDefaults::standard().reload();
    EXPECT_EQ(stored("SettingLaunchSoundSwitchBool"), QVariant(true)) << "saved, not only kept";

    LQUserDefaultsStore::addUserDefaultsWithKey("SettingSoundSwitchBool", false);
    // A string where the first launch wrote a bool: the second call must keep the type as well as
    // the value.
    LQUserDefaultsStore::addUserDefaultsWithKey("AppStoreReviewStatus", "0");
    platform::UserDefaults::standard().reload();
    LQLaunchDefaults::firstLaunchHandle();
    EXPECT_EQ(stored("SettingSoundSwitchBool"), QVariant(false));
    EXPECT_EQ(stored("AppStoreReviewStatus"), QVariant("0"));
}
