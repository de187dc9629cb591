#pragma once

#include <QString>

#include <functional>

namespace platform
{

// Short system sounds and vibration. A sound file plays through a command-line
// player (paplay or aplay) when one and a sound device exist, without waiting
// for it to end; otherwise the request is only logged. Vibration has no
// device here and is logged.
class SoundPlayer
{
public:
    enum class Kind { Sound, Vibration };

    // The file of a sound resource by name and type, in the resources folder's
    // sounds (LQ_RESOURCES_DIR, from the environment or the build); empty when
    // it is missing.
    static QString resourcePath(const QString &name, const QString &type);

    static void playFile(const QString &path);
    static void vibrate();

    // Tests see what would be played instead (an empty backend restores the real one).
    using Backend = std::function<void(Kind kind, const QString &path)>;
    static void setBackend(Backend backend);
};

} // namespace platform
