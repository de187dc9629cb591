#pragma once

#include <cstdint>
#include <cstdio>

namespace media
{

// Where decoded sound goes: a command-line player fed raw 16-bit stereo when a
// sound device and aplay/paplay exist (the same rule as platform::SoundPlayer),
// else nowhere, and then the caller paces itself by the clock.
class AudioOutput
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    bool hasDevice() const { return m_pipe != nullptr; }
    // Blocks as the device plays (its clock paces the caller).
    void write(const int16_t *samples, int frames);

private:
    FILE *m_pipe = nullptr;
};

} // namespace media
