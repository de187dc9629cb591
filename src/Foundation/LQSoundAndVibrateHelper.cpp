/*
 * Plays named sound resources and vibrates, asking a replaceable reader for the matching switch
 * before each action. The reader is shared by the whole process, and is asked anew on every call,
 * so a changed switch counts from the next one.
 */
#include "LQSoundAndVibrateHelper.h"

#include "Log.h"
#include "SoundPlayer.h"

namespace
{

const QString kSoundSwitchKey = QStringLiteral("SettingSoundSwitchBool");
const QString kVibrateSwitchKey = QStringLiteral("SettingVibrateSwitchBool");

LQSoundAndVibrateHelper::SwitchReader &switchReader()
{
    // Built on first use, so it exists even for a caller that runs during static initialisation.
    static LQSoundAndVibrateHelper::SwitchReader reader;
    return reader;
}

bool switchIsOn(const QString &key)
{
    // The reader is tested first because calling an empty std::function throws.
    return switchReader() && switchReader()(key);
}

void playResource(const QString &name, const QString &type)
{
    const QString path = platform::SoundPlayer::resourcePath(name, type);
    if (path.isEmpty()) {
        LQLog(QStringLiteral("sound resource missing: %1.%2").arg(name, type));
        return;
    }
    platform::SoundPlayer::playFile(path);
}

} // namespace

void LQSoundAndVibrateHelper::playSystemSound()
{
    if (switchIsOn(kSoundSwitchKey))
        playResource(QStringLiteral("system_notification_sound"), QStringLiteral("wav"));
}

void LQSoundAndVibrateHelper::playSystemVibrate()
{
    if (switchIsOn(kVibrateSwitchKey))
        platform::SoundPlayer::vibrate();
}

void LQSoundAndVibrateHelper::playSystemSoundAndVibrate()
{
    // Each call checks its own switch, so with sound off the device can still vibrate.
    playSystemSound();
    playSystemVibrate();
}

void LQSoundAndVibrateHelper::playSystemLaunchSound()
{
    // Gated by the message sound switch, as the client always did.
    if (switchIsOn(kSoundSwitchKey))
        playResource(QStringLiteral("system_notification_kaichang"), QStringLiteral("mp3"));
}

void LQSoundAndVibrateHelper::setSwitchReader(SwitchReader reader)
{
    switchReader() = std::move(reader);
}
