#include "LQLaunchDefaults.h"

#include "LQUserDefaultsStore.h"
#include "UserDefaults.h"

void LQLaunchDefaults::firstLaunchHandle()
{
    if (LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("NotFirstLaunchBool")).toBool())
        return;
    // One save: each save of the file waits for the disk.
    platform::UserDefaults::standard().setValues({
        { QStringLiteral("NotFirstLaunchBool"), true },
        { QStringLiteral("SettingSoundSwitchBool"), true },
        { QStringLiteral("SettingVibrateSwitchBool"), true },
        { QStringLiteral("SettingLaunchSoundSwitchBool"), true },
        { QStringLiteral("AppStoreReviewStatus"), true },
        { QStringLiteral("ThirdPartyPayStatus"), false },
    });
}
