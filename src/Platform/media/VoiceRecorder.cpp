/*
 * Records by passing samples from a VoiceSource through a queue to an encoder thread. start opens
 * the file and starts that thread and a repeating tick, which pushes the samples due; finishRun
 * ticks once more, signals the end and joins. The main thread keeps the source and the sample
 * count, the encoder thread owns the writer, and they share just the queue and the two flags in
 * Run.
 */
#include "VoiceRecorder.h"

#include "FrameQueue.h"
#include "VoiceCodec.h"

#include "PrivateFiles.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <thread>

namespace media
{

namespace
{
// Seventy seconds of ticks, more than a message may last: a burst of ticks
// (a hand-driven clock, a busy main thread) never loses sound.
constexpr size_t kQueuedChunks = 70 * 1000 / VoiceRecorder::kTickMs;
// Limits each wait of the encoder thread, so it looks at done regularly even when no chunk comes.
constexpr int kWaitMs = 100;
} // namespace

// The encoder thread holds a raw pointer to this, so it must be joined before the Run is
// destroyed.
struct VoiceRecorder::Run {
    std::unique_ptr<VoiceSource> source;
    qint64 startMs = 0;
    FrameQueue<std::vector<int16_t>> chunks { kQueuedChunks };
    std::atomic<bool> done { false };
    std::atomic<bool> ok { false };
    std::thread encoder;
};

VoiceRecorder::VoiceRecorder() = default;

VoiceRecorder::~VoiceRecorder()
{
    finishRun();
}

QString VoiceRecorder::voiceFolder()
{
    return QDir(platform::Settings::shared().dataDir()).filePath(QStringLiteral("Voice"));
}

VoiceRecorder::SourceFactory &VoiceRecorder::sourceFactory()
{
    // The setting is read at each start, so a change applies to the next recording.
    static SourceFactory factory = []() -> std::unique_ptr<VoiceSource> {
        const QString wav = platform::Settings::shared().value(QStringLiteral("voice-input"));
        if (wav.isEmpty() && CaptureVoiceSource::hasDevice())
            return std::make_unique<CaptureVoiceSource>();
        return std::make_unique<FileVoiceSource>(wav);
    };
    return factory;
}

bool VoiceRecorder::isRecording() const
{
    return m_run != nullptr;
}

QString VoiceRecorder::start()
{
    finishRun();
    const QString folder = voiceFolder();
    if (!platform::PrivateFiles::makeFolder(folder))
        return {};
    // The random part, padded to eight hex digits (255 becomes 000000ff), keeps names apart within
    // one millisecond.
    const QString name = QStringLiteral("voice-%1-%2.spx")
                             .arg(platform::RunLoop::main().epochMs())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString path = QDir(folder).filePath(name);
    auto writer = std::make_unique<OggSpeexWriter>();
    if (!writer->open(path)) {
        // A failed open may already have created the file.
        QFile::remove(path);
        return {};
    }
    m_path = path;
    m_samples = 0;
    m_run = std::make_unique<Run>();
    m_run->source = sourceFactory()();
    m_run->startMs = platform::RunLoop::main().nowMs();
    Run *run = m_run.get();
    run->encoder = std::thread([run, writer = std::move(writer)] {
        for (;;) {
            // Write results are ignored because the writer remembers a failure and finish reports
            // it.
            if (auto chunk = run->chunks.waitPop(kWaitMs))
                writer->write(chunk->data(), chunk->size());
            else if (run->done)
                break;
        }
        // The last chunk may be pushed between an empty wait and the check of done, so the queue
        // is emptied once more.
        while (auto chunk = run->chunks.tryPop())
            writer->write(chunk->data(), chunk->size());
        run->ok = writer->finish();
    });
    m_tick = platform::RunLoop::main().every(kTickMs, [this] { tick(); });
    return path;
}

void VoiceRecorder::tick()
{
    if (!m_run)
        return;
    // The time is counted from the start, not per tick, so a late tick catches up on what was
    // missed.
    std::vector<int16_t> samples
        = m_run->source->take(platform::RunLoop::main().nowMs() - m_run->startMs);
    if (samples.empty())
        return;
    m_samples += int64_t(samples.size());
    m_run->chunks.push(std::move(samples));
}

bool VoiceRecorder::finishRun()
{
    if (!m_run)
        return false;
    // The last tick comes before done is set: stopping 15 ms after a tick still gets 240 samples
    // from a clock-paced source.
    tick();
    m_tick.cancel();
    m_run->done = true;
    m_run->chunks.wake();
    m_run->encoder.join();
    const bool ok = m_run->ok;
    m_run.reset();
    return ok;
}

bool VoiceRecorder::stop()
{
    // finishRun has to come first, as its last tick may add the only samples.
    return finishRun() && m_samples > 0;
}

void VoiceRecorder::cancel()
{
    if (!m_run)
        return;
    finishRun();
    // The file is removed only after the encoder thread has closed it.
    QFile::remove(m_path);
    m_path.clear();
}

} // namespace media
