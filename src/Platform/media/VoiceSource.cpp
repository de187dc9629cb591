/*
 * Supplies 16 kHz mono samples from a WAV file, a generated sine or the capture device, and reads
 * and writes such WAV files. FileVoiceSource turns the elapsed time into a sample count and hands
 * over what lies between m_next and that count, so the caller's clock sets its pace.
 * CaptureVoiceSource ignores the time, empties the device's queue and resamples each chunk with
 * convert. convert carries m_position and m_last from chunk to chunk, so chunks must be passed in
 * the order of capture.
 */
#include "VoiceSource.h"

#include "VoiceCodec.h"

#include "AudioSource.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace media
{

namespace
{

// The peak of the tone, about 18 percent of full scale.
constexpr int16_t kToneLevel = 6000;

// Works at unaligned offsets but checks no bounds; the caller makes sure the bytes are there.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

std::optional<std::vector<int16_t>> readVoiceWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray b = file.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return std::nullopt;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray data;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = le32(b, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than remain makes the whole file unreadable, so a cut-off
        // recording is refused.
        if (size > b.size() - body)
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (le16(b, body) != 1) // PCM only
                return std::nullopt;
            channels = le16(b, body + 2);
            rate = int(le32(b, body + 4));
            bits = le16(b, body + 14);
        } else if (id == "data") {
            data = b.mid(body, size);
        }
        // RIFF chunks are padded to an even length: a size of 5 takes 6 bytes.
        at = body + size + (size & 1);
    }
    // A file without a format chunk still has zeros here and is refused, which also keeps the
    // divisions below from dividing by zero.
    if (channels < 1 || rate < 1000 || bits != 16)
        return std::nullopt;
    // Bytes that do not fill a whole frame are dropped: 10 bytes of stereo give 2 frames.
    const qsizetype frames = data.size() / (2 * channels);
    std::vector<double> mono(size_t(frames), 0.0);
    for (qsizetype i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += qFromLittleEndian<qint16>(data.constData() + (i * channels + c) * 2);
        mono[size_t(i)] = double(sum) / channels;
    }
    std::vector<int16_t> out;
    // 44100 frames at 44.1 kHz give 16000 samples. Sample 1 lies at 2.756, so it is about 0.24 of
    // mono[2] plus 0.76 of mono[3]. An empty data chunk gives an empty result, not nullopt.
    const auto count = int64_t(double(frames) * kVoiceRate / rate);
    out.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double at = double(i) * rate / kVoiceRate;
        const auto lo = size_t(at);
        const size_t hi = std::min(lo + 1, mono.size() - 1);
        const double t = at - double(lo);
        out.push_back(int16_t(std::lround(mono[lo] * (1 - t) + mono[hi] * t)));
    }
    return out;
}

bool writeVoiceWav(const QString &path, const std::vector<int16_t> &samples)
{
    const auto bytes = quint32(samples.size() * 2);
    QByteArray head("RIFF");
    auto put32 = [&head](quint32 v) { head.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&head](quint16 v) { head.append(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: one second of sound
    // has 32000 data bytes and a size of 32036.
    put32(qToLittleEndian(36 + bytes));
    head.append("WAVEfmt ");
    put32(qToLittleEndian(quint32(16)));
    put16(qToLittleEndian(quint16(1)));
    put16(qToLittleEndian(quint16(1)));
    put32(qToLittleEndian(quint32(kVoiceRate)));
    put32(qToLittleEndian(quint32(kVoiceRate * 2)));
    put16(qToLittleEndian(quint16(2)));
    put16(qToLittleEndian(quint16(16)));
    head.append("data");
    put32(qToLittleEndian(bytes));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(head);
    file.write(reinterpret_cast<const char *>(samples.data()), qint64(bytes)); // little-endian host
    // QSaveFile remembers write errors, so commit reports them and replaces the target only when
    // everything was written.
    return file.commit();
}

FileVoiceSource::FileVoiceSource(const QString &wavPath)
{
    if (!wavPath.isEmpty())
        m_file = readVoiceWav(wavPath);
}

std::vector<int16_t> FileVoiceSource::take(int64_t elapsedMs)
{
    // Counting from the total time keeps rounding from adding up over calls: 20 ms gives 320
    // samples in all, 40 ms gives 640.
    const int64_t due = elapsedMs * kVoiceRate / 1000;
    std::vector<int16_t> out;
    if (due <= m_next)
        return out;
    out.reserve(size_t(due - m_next));
    // m_next counts from the start of the recording, so the tone's phase runs on without a jump
    // between calls.
    for (; m_next < due; ++m_next) {
        if (m_file)
            out.push_back(
                m_next < int64_t(m_file->size()) ? (*m_file)[size_t(m_next)] : int16_t(0));
        else
            out.push_back(
                int16_t(kToneLevel * std::sin(2 * M_PI * kToneHz * double(m_next) / kVoiceRate)));
    }
    return out;
}

CaptureVoiceSource::CaptureVoiceSource()
    : m_device(std::make_unique<AudioSource>())
{
    // Capture starts with construction, and what is captured before the first take is handed over
    // by it.
    m_device->start();
}

CaptureVoiceSource::~CaptureVoiceSource()
{
    m_device->stop();
}

bool CaptureVoiceSource::hasDevice()
{
    return QFileInfo::exists(QStringLiteral("/dev/snd"));
}

std::vector<int16_t> CaptureVoiceSource::take(int64_t)
{
    std::vector<int16_t> out;
    while (auto chunk = m_device->chunks().tryPop()) {
        const std::vector<int16_t> part = convert(chunk->samples);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The step is 2.75625 input frames. Position 2.75625 is index 1.75625, so that output is about
// 0.24 of frame 1 plus 0.76 of frame 2. After an 8-frame first chunk the position carried over is
// 0.26875, and the next output mixes 0.73 of m_last with 0.27 of the new frame 0.
std::vector<int16_t> CaptureVoiceSource::convert(const std::vector<int16_t> &stereo)
{
    const size_t frames = stereo.size() / AudioSource::kChannels;
    std::vector<int16_t> out;
    // An empty chunk leaves m_position and m_last as they were, so the seam stays intact.
    if (frames == 0)
        return out;
    const auto frame = [&](int64_t i) -> double {
        if (i < 0)
            return m_last;
        return (double(stereo[size_t(i) * 2]) + double(stereo[size_t(i) * 2 + 1])) / 2;
    };
    const double step = double(AudioSource::kRate) / kVoiceRate;
    // m_position counts from the last frame of the chunk before (index -1).
    while (m_position <= double(frames)) {
        const double at = m_position - 1;
        const auto lo = int64_t(std::floor(at));
        const double t = at - double(lo);
        if (t > 0 && lo + 1 >= int64_t(frames))
            break; // needs the next chunk's first frame
        out.push_back(
            int16_t(std::lround(t > 0 ? frame(lo) * (1 - t) + frame(lo + 1) * t : frame(lo))));
        m_position += step;
    }
    // Makes the position relative to the next chunk, whose index -1 is this chunk's last frame.
    m_position -= double(frames);
    // m_last changes only after the loop, which still reads the previous chunk's value through
    // frame(-1).
    m_last = int16_t(std::lround(frame(int64_t(frames) - 1)));
    return out;
}

} // namespace media
