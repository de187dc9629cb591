/*
 * Feeds raw samples to a player process through a pipe opened in the constructor. The destructor
 * closes the pipe, which ends the player's input, and waits for the process to exit.
 */
#include "AudioOutput.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace media
{

AudioOutput::AudioOutput()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/snd")))
        return;
    // A fixed command line: nothing from outside reaches it.
    if (!QStandardPaths::findExecutable(QStringLiteral("paplay")).isEmpty())
        m_pipe = popen("paplay --raw --format=s16le --rate=44100 --channels=2", "w");
    else if (!QStandardPaths::findExecutable(QStringLiteral("aplay")).isEmpty())
        m_pipe = popen("aplay -q -t raw -f S16_LE -r 44100 -c 2", "w");
}

AudioOutput::~AudioOutput()
{
    if (m_pipe)
        pclose(m_pipe);
}

void AudioOutput::write(const int16_t *samples, int frames)
{
    // A short write closes the pipe and clears it, so hasDevice() turns false and later writes do
    // nothing.
    if (m_pipe
        && fwrite(samples, sizeof(int16_t) * kChannels, size_t(frames), m_pipe) != size_t(frames)) {
        pclose(m_pipe);
        m_pipe = nullptr;
    }
}

} // namespace media
