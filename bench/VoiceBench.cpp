// Voice messages: 60 s of 16 kHz mono encoded to Ogg Speex and decoded back,
// against writing the same samples as WAV, and each as a share of the 60 s.
#include "BenchRatio.h"
#include "VoiceCodec.h"
#include "VoiceSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace
{

constexpr int kSeconds = 60;

const std::vector<int16_t> &speech()
{
    // A voice-like signal: two drifting tones with a syllable envelope.
    static const std::vector<int16_t> samples = [] {
        // 60 s at 16 kHz makes 960,000 samples, built on the first call and shared by every later
        // one.
        std::vector<int16_t> s(size_t(kSeconds) * media::kVoiceRate);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / media::kVoiceRate;
            // The envelope swings between 0 and 1 three times a second, and the two tones together
            // stay within 1.4, so a sample never passes 8000 * 1.4 = 11,200, well inside the
            // int16_t range of the cast below.
            const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
            s[i] = int16_t(8000 * envelope
                * (std::sin(2 * M_PI * (180 + 40 * std::sin(t)) * t)
                    + 0.4 * std::sin(2 * M_PI * 900 * t)));
        }
        return s;
    }();
    return samples;
}

QTemporaryDir &folder()
{
    // One folder for the whole process: the decoding input has to outlast the call that writes it,
    // and the directory is removed when the statics are destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

QString encoded()
{
    // Encoded once, on the first call. The decoding benchmark asks for the path before its loop,
    // so this encoding stays out of its figure.
    static const QString path = [] {
        const QString p = folder().filePath("decode.spx");
        media::OggSpeexWriter writer;
        writer.open(p);
        writer.write(speech().data(), speech().size());
        writer.finish();
        return p;
    }();
    return path;
}

void BM_WavWrite60s(benchmark::State &state)
{
    const QString path = folder().filePath("out.wav");
    for (auto _ : state)
        benchmark::DoNotOptimize(media::writeVoiceWav(path, speech()));
}
BENCHMARK(BM_WavWrite60s)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_SpeexEncode60s(benchmark::State &state)
{
    const QString path = folder().filePath("out.spx");
    for (auto _ : state) {
        // A new writer for each pass, so opening and finishing the stream count in the time along
        // with the encoding.
        media::OggSpeexWriter writer;
        writer.open(path);
        // As the recorder feeds it: 20 ms at a time.
        const size_t chunk = media::kVoiceRate / 50;
        // A chunk is 16,000 / 50 = 320 samples, so the 60 s take 3,000 writes. The min keeps the
        // last write inside the buffer should the length stop being a multiple of the chunk.
        for (size_t at = 0; at < speech().size(); at += chunk)
            writer.write(speech().data() + at, std::min(chunk, speech().size() - at));
        benchmark::DoNotOptimize(writer.finish());
    }
}
BENCHMARK(BM_SpeexEncode60s)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_SpeexDecode60s(benchmark::State &state)
{
    const QString path = encoded();
    for (auto _ : state) {
        const auto samples = media::decodeOggSpeex(path);
        // A longer result passes; no result or a shorter one ends the run with an error, so a
        // partial decode is not reported as a fast one.
        if (!samples || samples->size() < speech().size()) {
            state.SkipWithError("decoding failed");
            return;
        }
    }
}
BENCHMARK(BM_SpeexDecode60s)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto ofRecording = [](const char *label, const char *measured) {
        // The baseline is a fixed 60 s and not another benchmark, so a ratio of 0.05 means at most
        // 3 s of work for the whole recording.
        return bench::Ratio { .label = label,
            .measured = measured,
            .baselineSec = kSeconds,
            .baselineLabel = "the recording's 60 s",
            .target = bench::atMost(0.05) };
    };
    return bench::runBenchmarks(argc, argv,
        { { .label = "Speex encoding / WAV writing, 60 s",
              .measured = "^BM_SpeexEncode60s",
              .baseline = "^BM_WavWrite60s" },
            { .label = "Speex decoding / WAV writing, 60 s",
                .measured = "^BM_SpeexDecode60s",
                .baseline = "^BM_WavWrite60s" },
            ofRecording("Speex encoding / recording length", "^BM_SpeexEncode60s"),
            ofRecording("Speex decoding / recording length", "^BM_SpeexDecode60s"),
            ofRecording("WAV writing / recording length", "^BM_WavWrite60s") });
}
