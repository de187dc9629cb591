/*
 * Plays one voice file at a time: a decoder thread reads it, then a writer thread feeds the
 * output, or a timer stands in when there is no device. play starts the decoder, whose result is
 * posted to the main thread, where decoded starts the sound. Every ending except destruction goes
 * through finish, which joins the threads, returns to Idle and calls done. Posted tasks carry a
 * generation and a weak reference to m_self, so one that arrives after a stop or destruction does
 * nothing.
 */
#include "VoicePlayer.h"

#include "AudioOutput.h"
#include "MainThread.h"
#include "VoiceCodec.h"

namespace media
{

namespace
{

// Output chunks of 10 ms, so that a stop waits at most that long.
constexpr int kChunkFrames = AudioOutput::kRate / 100;

// 16 kHz mono to the output's 44.1 kHz stereo, linearly.
std::vector<int16_t> toOutput(const std::vector<int16_t> &in)
{
    // 160 input samples become 441 frames. Frame 100 lies at 36.28, so it is about 0.72 of in[36]
    // plus 0.28 of in[37]. Empty input gives no frames, so in.size() - 1 is never evaluated for
    // it.
    const auto frames = size_t(double(in.size()) * AudioOutput::kRate / kVoiceRate);
    std::vector<int16_t> out(frames * AudioOutput::kChannels);
    for (size_t i = 0; i < frames; ++i) {
        const double at = double(i) * kVoiceRate / AudioOutput::kRate;
        const auto lo = size_t(at);
        const size_t hi = std::min(lo + 1, in.size() - 1);
        const double t = at - double(lo);
        const auto v = int16_t(double(in[lo]) * (1 - t) + double(in[hi]) * t);
        for (int c = 0; c < AudioOutput::kChannels; ++c)
            out[i * AudioOutput::kChannels + size_t(c)] = v;
    }
    return out;
}

} // namespace

VoicePlayer &VoicePlayer::shared()
{
    static VoicePlayer player;
    return player;
}

VoicePlayer::VoicePlayer() = default;

// The pending done is not called here. The stop flag has to be set before joining, or the writer
// would first play to the end.
VoicePlayer::~VoicePlayer()
{
    ++m_generation;
    m_stop->store(true);
    m_end.cancel();
    joinThreads();
}

// The writer uses m_output through a raw pointer, so the output is released only after the join.
void VoicePlayer::joinThreads()
{
    if (m_decoder.joinable())
        m_decoder.join();
    if (m_writer.joinable())
        m_writer.join();
    m_output.reset();
}

void VoicePlayer::play(const QString &path, Done done)
{
    stop();
    m_path = path;
    m_done = std::move(done);
    m_state = State::Decoding;
    // Each play gets a new flag, because finish leaves the old one set.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++m_generation;
    std::weak_ptr<VoicePlayer *> self = m_self;
    m_decoder = std::thread([path, generation, self] {
        std::optional<std::vector<int16_t>> samples = decodeOggSpeex(path);
        // An unreadable file and one without samples both become null, which decoded turns into
        // done(false).
        auto shared = samples && !samples->empty()
            ? std::make_shared<std::vector<int16_t>>(std::move(*samples))
            : nullptr;
        postToMain([self, generation, shared] {
            if (auto alive = self.lock())
                (*alive)->decoded(generation, shared);
        });
    });
}

void VoicePlayer::decoded(int generation, std::shared_ptr<std::vector<int16_t>> samples)
{
    // A stop or a newer play has raised m_generation, so this result is stale.
    if (generation != m_generation || m_state != State::Decoding)
        return;
    if (m_decoder.joinable())
        m_decoder.join();
    if (!samples)
        return finish(false);
    m_state = State::Playing;
    // 40000 samples give 2500 ms.
    m_durationMs = qint64(samples->size()) * 1000 / kVoiceRate;
    auto output = std::make_unique<AudioOutput>();
    if (output->hasDevice()) {
        m_output = std::move(output);
        std::weak_ptr<VoicePlayer *> self = m_self;
        m_writer = std::thread(
            [out = m_output.get(), sound = toOutput(*samples), stop = m_stop, self, generation] {
                const int frames = int(sound.size() / AudioOutput::kChannels);
                for (int at = 0; at < frames && !stop->load(); at += kChunkFrames)
                    out->write(sound.data() + size_t(at) * AudioOutput::kChannels,
                        std::min(kChunkFrames, frames - at));
                // A stopped writer posts nothing, since whoever set the flag is already ending the
                // playback.
                if (stop->load())
                    return;
                postToMain([self, generation] {
                    if (auto alive = self.lock(); alive && (*alive)->m_generation == generation)
                        (*alive)->finish(true);
                });
            });
    } else {
        // The timer captures this directly; finish and the destructor both cancel it.
        m_end = platform::RunLoop::main().after(m_durationMs, [this] { finish(true); });
    }
}

void VoicePlayer::finish(bool completed)
{
    ++m_generation;
    m_stop->store(true);
    m_end.cancel();
    joinThreads();
    m_state = State::Idle;
    m_durationMs = 0;
    // done is moved out and called last, when the player is already Idle, so it may start another
    // play.
    Done done = std::exchange(m_done, {});
    if (done)
        done(completed);
}

void VoicePlayer::stop()
{
    if (m_state == State::Idle)
        return;
    finish(false);
}

} // namespace media
