#pragma once

#include <QString>

#include <functional>

// The new-message sound and vibration and the launch sound, each only when
// the user's switch allows it.
class LQSoundAndVibrateHelper
{
public:
    static void playSystemSound();
    static void playSystemVibrate();
    static void playSystemSoundAndVibrate();
    static void playSystemLaunchSound();

    // The switches live in the user-defaults store, which sits above this
    // layer: the store installs a reader at start-up. Without one (or for a
    // missing key) every switch reads no.
    using SwitchReader = std::function<bool(const QString &key)>;
    static void setSwitchReader(SwitchReader reader);
};
