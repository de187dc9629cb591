#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace media
{

// Voice messages: 16 kHz mono, Speex wideband in an Ogg file.
constexpr int kVoiceRate = 16000;

// Writes samples into an Ogg Speex file as they come. Not thread-safe: one
// thread owns it from open to finish.
class OggSpeexWriter
{
public:
    OggSpeexWriter();
    ~OggSpeexWriter();
    OggSpeexWriter(const OggSpeexWriter &) = delete;
    OggSpeexWriter &operator=(const OggSpeexWriter &) = delete;

    bool open(const QString &path);
    bool write(const int16_t *samples, size_t count);
    // Encodes what is buffered (the last frame padded with silence) and closes
    // the file; answers whether every step succeeded.
    bool finish();
    bool isOpen() const;

private:
    struct State;
    bool encode(const int16_t *samples);
    bool drain();
    std::unique_ptr<State> m_state;
};

// The samples of an Ogg Speex file (a local file only), or nothing when it
// cannot be read or decoded.
std::optional<std::vector<int16_t>> decodeOggSpeex(const QString &path);

} // namespace media
