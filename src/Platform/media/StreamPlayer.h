#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace media
{

struct PlayerSettings {
    qint64 prepareTimeoutMs = 5000; // connect and open the stream
    qint64 readTimeoutMs = 30000; // each read
    double maxBufferSec = 5.0; // later than this behind the clock: catch up
    float volume = 1.0f;
};

// A network stream player: demux and decode run on the player's own thread;
// this main-thread facade starts, reloads and stops it. Pictures come through
// a two-picture queue (oldest dropped) as RGB images; events come back as
// posts to the main thread, dropped once the run they belong to has stopped.
class StreamPlayer
{
public:
    struct Events {
        std::function<void()> prepared;
        std::function<void()> firstVideoFrame; // first picture of each run
        std::function<void()> pictureReady; // a new picture waits
        std::function<void(const QString &reason)> finishedWithError;
        std::function<void()> suggestReload; // no data for a while
        std::function<void(const QString &line)> log;
    };

    struct Stats {
        qint64 audioFrames = 0; // decoded
        qint64 videoFrames = 0;
        qint64 bytesRead = 0;
    };

    explicit StreamPlayer(PlayerSettings settings = {});
    ~StreamPlayer(); // stops and joins
    StreamPlayer(const StreamPlayer &) = delete;
    StreamPlayer &operator=(const StreamPlayer &) = delete;

    void setEvents(Events events) { m_events = std::move(events); }
    // Opens url and plays. A refused address finishes with an error at once.
    void play(const QString &url);
    // Opens url again in place; the last picture stays until the next.
    void reload(const QString &url);
    // Interrupts any blocking call and joins the thread; returns promptly.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

    // The newest picture (kept until a newer one arrives).
    QImage currentPicture();
    Stats stats() const;
    static QString version();

    struct Shared; // what the facade and its threads share

private:
    void start(const QString &url);
    void deliver(int generation, std::function<void(Events &)> call);

    PlayerSettings m_settings;
    Events m_events;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<StreamPlayer *> m_self; // guards posts against a freed player
    std::thread m_thread;
    int m_generation = 0;
    QImage m_picture;
};

} // namespace media
