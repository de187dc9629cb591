/*
 * Turns sound names into files and sends play and vibrate requests either to an installed backend
 * or to the system. Both requests look at the shared backend first, so a test sees the path before
 * any check of file or device. Without a backend, a sound needs an existing file, a player program
 * and /dev/snd, and lacking one of them leaves only a log line.
 */
#include "SoundPlayer.h"

#include "Log.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform
{

namespace
{

SoundPlayer::Backend &backend()
{
    static SoundPlayer::Backend b;
    return b;
}

QString resourcesDir()
{
    // A variable that is set but empty counts as unset, so the folder from the build is used.
    const QString fromEnv = qEnvironmentVariable("LQ_RESOURCES_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStringLiteral(LQ_RESOURCES_DIR);
}

void playThroughSystem(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        LQLog(QStringLiteral("sound file missing: %1").arg(path));
        return;
    }
    QString player = QStandardPaths::findExecutable(QStringLiteral("paplay"));
    // The aplay fallback is limited to names ending in ".wav", as it does not decode compressed
    // formats.
    if (player.isEmpty() && path.endsWith(QLatin1String(".wav")))
        player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty() || !QFileInfo::exists(QStringLiteral("/dev/snd"))) {
        LQLog(QStringLiteral("no sound device, not playing %1").arg(QFileInfo(path).fileName()));
        return;
    }
    // The path is passed as one argument, never through a shell.
    QProcess::startDetached(player, { path });
}

} // namespace

QString SoundPlayer::resourcePath(const QString &name, const QString &type)
{
    const QString path
        = QDir(resourcesDir()).absoluteFilePath(QStringLiteral("sounds/%1.%2").arg(name, type));
    return QFileInfo::exists(path) ? path : QString();
}

void SoundPlayer::playFile(const QString &path)
{
    if (backend()) {
        backend()(Kind::Sound, path);
        return;
    }
    playThroughSystem(path);
}

void SoundPlayer::vibrate()
{
    if (backend()) {
        backend()(Kind::Vibration, {});
        return;
    }
    LQLog(QStringLiteral("vibrate (no vibration device)"));
}

void SoundPlayer::setBackend(Backend b)
{
    backend() = std::move(b);
}

} // namespace platform
