#pragma once

#include "AudioSource.h"
#include "BeautyFilter.h"
#include "BitrateAdaptation.h"
#include "FrameQueue.h"
#include "I420Frame.h"
#include "VideoSource.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace media
{

struct PublishSettings {
    enum class Encoder { Auto, Hardware, Software };
    int width = 640;
    int height = 360;
    int fps = 15;
    int videoKbps = 800;
    int minVideoKbps = 400;
    int maxVideoKbps = 1200;
    bool adaptive = false;
    int audioKbps = 48;
    double keyFrameIntervalSec = 5.0;
    Encoder encoder = Encoder::Auto;
};

// The streamer: camera -> beauty filter -> preview, and while streaming
// -> scale -> H.264 + AAC -> FLV over RTMP. Two private threads: "preview"
// filters the camera's frames, shows them through a two-picture queue and hands
// them to "send" through a three-frame queue (both drop the oldest); "send"
// connects, encodes, writes and adapts the bit rate. Events come back as posts
// to the main thread, dropped once the run they belong to has stopped.
class StreamPublisher
{
public:
    enum class State { Idle, Connecting, Connected, Disconnecting, Error };
    // Error codes this streamer tells apart (the names its users log).
    enum ErrorCode {
        CodecNotSupported = 3,
        ConnectFailed = 4,
        ConnectionBreak = 5,
        NonExistDomain = 6,
        AlreadyExistStreamName = 8,
        InternalError = 10,
        BadParams = 14,
        NoInputSample = 17,
    };

    struct Events {
        std::function<void(State state, int errorCode)> stateChanged;
        std::function<void(NetEvent event)> netEvent;
        std::function<void(const QString &line)> log;
        std::function<void()> previewReady;
    };

    StreamPublisher();
    ~StreamPublisher(); // stops both threads and the sources
    StreamPublisher(const StreamPublisher &) = delete;
    StreamPublisher &operator=(const StreamPublisher &) = delete;

    void setEvents(Events events) { m_events = std::move(events); }
    void setSettings(const PublishSettings &settings) { m_settings = settings; }
    const PublishSettings &settings() const { return m_settings; }

    VideoSource &video() { return *m_video; }
    AudioSource &audio() { return m_audio; }
    void setBeautyLevel(int level);
    void setFilterEnabled(bool enabled);

    void startPreview();
    void stopPreview();
    bool isPreviewing() const { return m_preview.joinable(); }
    QImage previewPicture();

    // Connects and streams; a stream already running is stopped first.
    void startStream(const QString &url);
    void stopStream();
    State state() const { return m_state; }
    int currentVideoKbps() const;
    static QString version();

    struct Shared; // what the facade and its threads share

private:
    void deliver(int generation, const std::function<void(Events &)> &call);
    std::function<void(std::function<void(Events &)>)> poster(int generation);

    PublishSettings m_settings;
    Events m_events;
    std::unique_ptr<VideoSource> m_video;
    AudioSource m_audio;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<StreamPublisher *> m_self;
    std::thread m_preview;
    std::thread m_send;
    int m_previewGeneration = 0;
    int m_sendGeneration = 0;
    State m_state = State::Idle;
    QImage m_picture;
};

} // namespace media
