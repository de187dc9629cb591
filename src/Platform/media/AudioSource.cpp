/*
 * Fills the chunk queue from a thread of its own, with ALSA capture when the device opens and a
 * generated sine otherwise. The shared interrupt carries the stop request to whichever loop is
 * running. The choice is made once per start: the tone does not take over from a capture that had
 * opened.
 */
#include "AudioSource.h"

#include <QFileInfo>

#include "FfmpegLibraries.h"

#include <cmath>
#include <mutex>

namespace media
{

AudioSource::~AudioSource()
{
    stop();
}

void AudioSource::start()
{
    if (isRunning())
        return;
    m_interrupt.stop = false;
    m_thread = std::thread([this] { run(); });
}

void AudioSource::stop()
{
    if (!m_thread.joinable())
        return;
    // The flag is set before the join, since both loops run until they see it. Clearing comes
    // after the join, so no late chunk can be left for the next start.
    m_interrupt.stop = true;
    m_chunks.wake();
    m_thread.join();
    m_chunks.clear();
}

void AudioSource::run()
{
    if (QFileInfo::exists(QStringLiteral("/dev/snd")) && runCapture())
        return;
    runTone();
}

bool AudioSource::runCapture()
{
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    const AVInputFormat *alsa = av_find_input_format("alsa");
    if (!alsa)
        return false;
    AVFormatContext *fmt = avformat_alloc_context();
    fmt->interrupt_callback = { &Interrupt::callback, &m_interrupt };
    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "sample_rate", "44100", 0);
    av_dict_set(&opts, "channels", "2", 0);
    m_interrupt.armDeadline(3000);
    const int rc = avformat_open_input(&fmt, "default", alsa, &opts);
    av_dict_free(&opts);
    // On failure avformat_open_input has already freed the context, so there is nothing to close
    // here.
    if (rc < 0)
        return false;
    m_capture = true;
    AVPacket *pkt = av_packet_alloc();
    while (!m_interrupt.stop) {
        m_interrupt.armDeadline(3000);
        if (av_read_frame(fmt, pkt) < 0)
            break;
        // ALSA delivers s16le interleaved at the rate asked for.
        SoundChunk chunk;
        chunk.captureMs = Interrupt::nowMs();
        // The packet size is in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames. The
        // samples are copied because the packet's buffer is released below.
        chunk.samples.assign(reinterpret_cast<const int16_t *>(pkt->data),
            reinterpret_cast<const int16_t *>(pkt->data) + pkt->size / 2);
        m_chunks.push(std::move(chunk));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    m_capture = false;
    return true;
}

void AudioSource::runTone()
{
    const int64_t start = Interrupt::nowMs();
    for (int64_t n = 0; !m_interrupt.stop; ++n) {
        // Counted from the start and not from the previous chunk, so rounding and late wake-ups do
        // not add up: chunk 1 is due at 23 ms and chunk 100 at 2321 ms, not 2300.
        const int64_t due = start + n * kChunkFrames * 1000 / kRate;
        if (!m_interrupt.sleepFor(due - Interrupt::nowMs()))
            break;
        SoundChunk chunk;
        chunk.captureMs = Interrupt::nowMs();
        chunk.samples.resize(size_t(kChunkFrames) * kChannels);
        for (int i = 0; i < kChunkFrames; ++i) {
            // Time runs on across chunks, which keeps the sine free of jumps where they meet.
            const double t = double(n * kChunkFrames + i) / kRate;
            const auto s = int16_t(6000 * std::sin(2 * M_PI * m_toneHz * t));
            chunk.samples[size_t(i) * 2] = s;
            chunk.samples[size_t(i) * 2 + 1] = s;
        }
        m_chunks.push(std::move(chunk));
    }
}

} // namespace media
