#pragma once

#include "FrameQueue.h"
#include "Interrupt.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace media
{

// A chunk of 16-bit interleaved stereo at 44.1 kHz.
struct SoundChunk {
    int64_t captureMs = 0;
    std::vector<int16_t> samples; // frames * 2
};

// The microphone: an ALSA capture device when one exists, else a tone. Chunks
// are made on the source's own thread into a queue of about a second that
// drops the oldest when nobody takes them.
class AudioSource
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kChunkFrames = 1024;

    explicit AudioSource(double toneHz = 440.0)
        : m_toneHz(toneHz)
    {
    }
    ~AudioSource();
    AudioSource(const AudioSource &) = delete;
    AudioSource &operator=(const AudioSource &) = delete;

    void start();
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    QString deviceName() const
    {
        return m_capture ? QStringLiteral("default") : QStringLiteral("tone");
    }
    FrameQueue<SoundChunk> &chunks() { return m_chunks; }

private:
    void run();
    bool runCapture();
    void runTone();

    const double m_toneHz;
    std::atomic<bool> m_capture { false };
    Interrupt m_interrupt;
    FrameQueue<SoundChunk> m_chunks { 44 };
    std::thread m_thread;
};

} // namespace media
