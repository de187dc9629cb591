// Recording and playing voice messages on the hand clock.
#include "TestSupport.h"

#include "AudioSource.h"
#include "Settings.h"
#include "VoiceCodec.h"
#include "VoicePlayer.h"
#include "VoiceRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace
{

// One value per sample: 16000 mono samples make one second.
double seconds(const std::vector<int16_t> &samples)
{
    return double(samples.size()) / media::kVoiceRate;
}

// Root mean square, so positive and negative swings don't cancel out: samples alternating between
// 1000 and -1000 give 1000. Empty input gives 0 instead of a division by zero.
double level(const std::vector<int16_t> &samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class VoiceTest : public lqtest::ClockTest
{
protected:
    // The player and the settings are shared by the whole process, so playback or a WAV input left
    // over from one test would reach the next.
    void TearDown() override
    {
        media::VoicePlayer::shared().stop();
        platform::Settings::shared().set("voice-input", {});
        ClockTest::TearDown();
    }
    // Records for ms on the hand clock and answers the stopped file's samples.
    std::optional<std::vector<int16_t>> record(qint64 ms)
    {
        media::VoiceRecorder recorder;
        const QString path = recorder.start();
        EXPECT_TRUE(path.startsWith(media::VoiceRecorder::voiceFolder() + "/"))
            << path.toStdString();
        advance(ms);
        EXPECT_TRUE(recorder.stop());
        // The count is exact, before any padding by the codec: 10 ms makes 10 * 16000 / 1000 = 160
        // samples.
        EXPECT_EQ(recorder.samplesRecorded(), ms * media::kVoiceRate / 1000);
        return media::decodeOggSpeex(path);
    }
};

TEST_F(VoiceTest, RecordingsLastWhatTheClockAdvancedAndDecodeBack)
{
    // 10 ms is half a Speex frame, so even a recording shorter than one frame has to decode, to
    // about 20 ms.
    for (qint64 ms : { 1200, 60000, 10 }) {
        SCOPED_TRACE(ms);
        const auto samples = record(ms);
        ASSERT_TRUE(samples);
        // The last Speex frame (20 ms) is padded with silence.
        EXPECT_NEAR(seconds(*samples), ms / 1000.0, 0.021);
        EXPECT_GT(level(*samples), 1000); // the tone, not silence
    }
}

TEST_F(VoiceTest, AWavInputIsRecordedThenSilence)
{
    QTemporaryDir dir;
    // 0.5 s of loud noise at 8 kHz stereo: made 16 kHz mono.
    std::vector<int16_t> noise;
    QFile wav(dir.filePath("in.wav"));
    {
        // 8000 samples at the voice rate last 0.5 s, half of the 1000 ms recorded below, so the
        // input runs out midway.
        std::vector<int16_t> mono(8000);
        // Scatters the values over -10000 to 9999 the same way on each run: the first are -10000,
        // -2081, 5838 and -6243.
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = int16_t((i * 7919 % 20000) - 10000);
        ASSERT_TRUE(media::writeVoiceWav(dir.filePath("mono.wav"), mono));
        const auto read = media::readVoiceWav(dir.filePath("mono.wav"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), mono.size());
    }
    platform::Settings::shared().set("voice-input", dir.filePath("mono.wav"));
    const auto samples = record(1000);
    ASSERT_TRUE(samples);
    // The first 0.4 s lie within the noise. The last 0.3 s start near 0.7 s, well after its end at
    // 0.5 s, so codec residue around the edge stays out of both.
    const std::vector<int16_t> head(samples->begin(), samples->begin() + 6400);
    const std::vector<int16_t> tail(samples->end() - 4800, samples->end());
    EXPECT_GT(level(head), 2000);
    EXPECT_LT(level(tail), 300);
}

TEST_F(VoiceTest, UnreadableWavOrFileGivesToneOrNothing)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("RIFF\x10\0\0\0WAVEjunk");
    // Closing flushes the buffered bytes to disk before the readers below open the file.
    bad.close();
    EXPECT_FALSE(media::readVoiceWav(bad.fileName()));
    // The source falls back to the tone where the plain readers answer with nothing, so a bad
    // input setting still leaves something to record.
    EXPECT_TRUE(media::FileVoiceSource(bad.fileName()).isTone());
    EXPECT_FALSE(media::decodeOggSpeex(bad.fileName()));
    EXPECT_FALSE(media::decodeOggSpeex(dir.filePath("missing.spx")));
    EXPECT_FALSE(media::decodeOggSpeex("http://127.0.0.1:1/x.spx"));
}

TEST_F(VoiceTest, CaptureIsMadeSixteenKilohertzMonoAcrossChunks)
{
    // One object converts all the chunks, because the resampling position has to carry over from
    // one chunk to the next.
    media::CaptureVoiceSource capture;
    std::vector<int16_t> out;
    // One second of a stereo ramp whose channels average to the frame number
    // modulo 1000, in the device's chunks.
    const int frames = media::AudioSource::kRate;
    for (int at = 0; at < frames; at += media::AudioSource::kChunkFrames) {
        std::vector<int16_t> chunk;
        // Frame i holds i % 1000 - 10 and i % 1000 + 10. Taking one channel instead of the average
        // would be off by 10, far beyond the tolerance of 1. The last chunk may be shorter.
        for (int i = at; i < std::min(frames, at + media::AudioSource::kChunkFrames); ++i)
            chunk.insert(chunk.end(), { int16_t(i % 1000 - 10), int16_t(i % 1000 + 10) });
        const auto part = capture.convert(chunk);
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_NEAR(double(out.size()), media::kVoiceRate, 1);
    // Output sample k sits at input frame k * 44100 / 16000 - 1 (one frame of lead-in).
    for (size_t k : { size_t(1), size_t(100), size_t(371), size_t(15000) }) {
        // For k = 100 this is 275.625 - 1 = 274.625, and for k = 371, just past the first wrap,
        // 1021.57, where about 21.57 is expected. k = 0 would fall before the first frame.
        const double at = double(k) * media::AudioSource::kRate / media::kVoiceRate - 1;
        if (int(at) % 1000 == 999)
            continue; // the ramp wraps there
        EXPECT_NEAR(out[k], std::fmod(at, 1000.0), 1.0) << k;
    }
}

TEST_F(VoiceTest, CancelRemovesTheFile)
{
    media::VoiceRecorder recorder;
    const QString path = recorder.start();
    advance(500);
    // The file has to exist while recording, or its absence after the cancel would prove nothing.
    EXPECT_TRUE(QFile::exists(path));
    recorder.cancel();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(VoiceTest, PlayerKeepsTheClockPaceOneAtATime)
{
    media::VoiceRecorder recorder;
    const QString first = recorder.start();
    advance(1200);
    ASSERT_TRUE(recorder.stop());
    // The second recording needs a path of its own: overwriting the first would make the duration
    // checked below 3000 ms instead of 1200.
    const QString second = recorder.start();
    advance(3000);
    ASSERT_TRUE(recorder.stop());

    auto &player = media::VoicePlayer::shared();
    ASSERT_FALSE(player.playsOnDevice());
    QStringList ends;
    player.play(first, [&ends](bool done) { ends << (done ? "first done" : "first stopped"); });
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return player.state() == media::VoicePlayer::State::Playing; }));
    EXPECT_NEAR(player.durationMs(), 1200, 21);
    // 200 ms short of the end, so the next play() interrupts a running message. The first callback
    // hears false before that call returns, as nothing waits for it.
    advance(1000);
    EXPECT_TRUE(ends.isEmpty());
    player.play(second, [&ends](bool done) { ends << (done ? "second done" : "second stopped"); });
    EXPECT_EQ(ends, QStringList { "first stopped" });
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return player.state() == media::VoicePlayer::State::Playing; }));
    // 2900 ms is just short of the 3000 recorded; the further 200 pass the end even with a padded
    // last frame.
    advance(2900);
    EXPECT_EQ(ends.size(), 1);
    advance(200);
    EXPECT_EQ(ends, (QStringList { "first stopped", "second done" }));
    EXPECT_EQ(player.state(), media::VoicePlayer::State::Idle);

    // Stopped without waiting for Playing: the callback still has to hear false before stop()
    // returns.
    player.play(first, [&ends](bool done) { ends << (done ? "again done" : "again stopped"); });
    player.stop();
    EXPECT_EQ(ends.last(), "again stopped");
    // An unreadable file is reported through the same callback with false, but possibly after
    // play() returns, hence the wait.
    player.play(QDir::temp().filePath("no-such-voice.spx"),
        [&ends](bool done) { ends << (done ? "bad" : "unreadable"); });
    ASSERT_TRUE(lqtest::waitUntil([&] { return ends.last() == "unreadable"; }));
}

} // namespace
