#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace media
{

// Where a voice recording's samples (16 kHz mono) come from. The recorder
// asks on the run loop's ticks for everything due up to a moment of the
// recording, so a source that is not a device keeps the clock's pace (on the
// hand clock, exactly the time advanced).
class VoiceSource
{
public:
    virtual ~VoiceSource() = default;
    // The samples from the last call up to elapsedMs after the start.
    virtual std::vector<int16_t> take(int64_t elapsedMs) = 0;
};

// The samples of a WAV file (16-bit PCM, any rate and channel count, made
// 16 kHz mono), then silence; or a tone when no file is given or it cannot be
// read.
class FileVoiceSource : public VoiceSource
{
public:
    static constexpr double kToneHz = 440.0;

    explicit FileVoiceSource(const QString &wavPath = {});
    std::vector<int16_t> take(int64_t elapsedMs) override;
    bool isTone() const { return !m_file.has_value(); }

private:
    std::optional<std::vector<int16_t>> m_file;
    int64_t m_next = 0;
};

class AudioSource;

// The capture device (AudioSource), its 44.1 kHz stereo made 16 kHz mono.
// Paced by the device: take() hands over what was captured so far.
class CaptureVoiceSource : public VoiceSource
{
public:
    CaptureVoiceSource();
    ~CaptureVoiceSource() override;
    std::vector<int16_t> take(int64_t elapsedMs) override;
    // One chunk of interleaved 44.1 kHz stereo to 16 kHz mono, continuing
    // from the chunks before (linear interpolation across their seams).
    std::vector<int16_t> convert(const std::vector<int16_t> &stereo);
    // A sound device for capture exists (the rule of the audio output).
    static bool hasDevice();

private:
    std::unique_ptr<AudioSource> m_device;
    double m_position = 0; // next output sample, in input frames from the first kept one
    int16_t m_last = 0; // the input frame before the current chunk
};

// A WAV file's 16-bit PCM as 16 kHz mono (channels averaged, rate changed by
// linear interpolation); nothing for another format.
std::optional<std::vector<int16_t>> readVoiceWav(const QString &path);
// A 16 kHz mono 16-bit PCM WAV file.
bool writeVoiceWav(const QString &path, const std::vector<int16_t> &samples);

} // namespace media
