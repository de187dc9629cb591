#pragma once

#include "RunLoop.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace media
{

class AudioOutput;

// Plays voice messages (Ogg Speex files), one at a time: a new play stops
// the one before. The file is decoded on a worker; the sound goes to the
// audio output when there is a sound device, else the playing keeps the
// clock's pace with the same states. A main-thread facade; stop() is
// immediate.
class VoicePlayer
{
public:
    enum class State { Idle, Decoding, Playing };
    // completed: the file played to its end (false: stopped or unreadable).
    using Done = std::function<void(bool completed)>;

    static VoicePlayer &shared();

    VoicePlayer();
    ~VoicePlayer();
    VoicePlayer(const VoicePlayer &) = delete;
    VoicePlayer &operator=(const VoicePlayer &) = delete;

    void play(const QString &path, Done done);
    // Ends what plays; its done(false) runs before this returns.
    void stop();

    State state() const { return m_state; }
    QString path() const { return m_path; }
    // Length of what plays, once decoded.
    qint64 durationMs() const { return m_durationMs; }
    bool playsOnDevice() const { return m_output != nullptr; }

private:
    void decoded(int generation, std::shared_ptr<std::vector<int16_t>> samples);
    void finish(bool completed);
    void joinThreads();

    State m_state = State::Idle;
    QString m_path;
    Done m_done;
    qint64 m_durationMs = 0;
    int m_generation = 0;
    std::shared_ptr<VoicePlayer *> m_self = std::make_shared<VoicePlayer *>(this);
    std::thread m_decoder;
    std::thread m_writer;
    std::unique_ptr<AudioOutput> m_output;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    platform::TimerHandle m_end;
};

} // namespace media
