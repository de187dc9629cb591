#pragma once

#include "VoiceSource.h"

#include "RunLoop.h"

#include <QString>

#include <functional>
#include <memory>

namespace media
{

// Records a voice message: 16 kHz mono from a VoiceSource, taken on the run
// loop's ticks and encoded to Ogg Speex on the recorder's own thread, into a
// new file under voiceFolder(). A main-thread facade; stop() returns once the
// file is whole.
class VoiceRecorder
{
public:
    static constexpr qint64 kTickMs = 20;
    using SourceFactory = std::function<std::unique_ptr<VoiceSource>()>;

    VoiceRecorder();
    ~VoiceRecorder();
    VoiceRecorder(const VoiceRecorder &) = delete;
    VoiceRecorder &operator=(const VoiceRecorder &) = delete;

    // <data-dir>/Voice: where recordings are written.
    static QString voiceFolder();
    // The source of new recordings: the WAV file the "voice-input" setting
    // names, else the capture device when there is one, else a tone. Tests
    // may replace it.
    static SourceFactory &sourceFactory();

    // Starts a new recording (ending one that runs); answers the file's path,
    // empty when no file could be started.
    QString start();
    // Ends the recording and finishes the file; answers whether it is whole
    // and holds sound.
    bool stop();
    // Ends the recording and removes its file.
    void cancel();

    bool isRecording() const;
    QString path() const { return m_path; }
    // Samples taken so far (or in the last recording).
    int64_t samplesRecorded() const { return m_samples; }

private:
    struct Run;
    void tick();
    bool finishRun();

    std::unique_ptr<Run> m_run;
    platform::TimerHandle m_tick;
    QString m_path;
    int64_t m_samples = 0;
};

} // namespace media
