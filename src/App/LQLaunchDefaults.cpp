#include "LQLaunchDefaults.h"

#include "LQUserDefaultsStore.h"

#include <utility>

void LQLaunchDefaults::firstLaunchHandle()
{
    if (LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("NotFirstLaunchBool")).toBool())
        return;
    static const std::pair<const char *, bool> defaults[] = {
        { "NotFirstLaunchBool", true },
        { "SettingSoundSwitchBool", true },
        { "SettingVibrateSwitchBool", true },
        { "SettingLaunchSoundSwitchBool", true },
        { "AppStoreReviewStatus", true },
        { "ThirdPartyPayStatus", false },
    };
    for (const auto &[key, value] : defaults)
        LQUserDefaultsStore::addUserDefaultsWithKey(QString::fromLatin1(key), value);
}
