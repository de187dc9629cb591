#pragma once

#include "ImageView.h"
#include "LQNotificationObserver.h"
#include "LQStreamModel.h"
#include "Label.h"
#include "RetryBackoff.h"
#include "RunLoop.h"
#include "StreamPublisher.h"
#include "View.h"

#include <memory>

// The anchor's broadcast: camera preview with the beauty filter, full screen;
// publishes camera and microphone to the room's push address, restarts after
// breaks (a growing pause between consecutive failures), tells the room socket
// that the live runs (11004) and that the stream is up (11000, every second
// until the room socket answers), and uploads the streamer's log when it stops.
class LQPushStreamView : public ui::View
{
public:
    explicit LQPushStreamView(const QRectF &frame = {});
    ~LQPushStreamView() override;

    void enablePreview();
    void setPushStreamModel(std::shared_ptr<LQStreamModel> model);
    // The live type (0 public, 1 private family) that 11000 carries; the
    // live-room entry owns it and hands it over.
    void setLivingType(int type) { m_livingType = type; }
    void startPush();
    void restartPush();
    void stopPush();
    void destory();
    void rotateCamera();
    void flashOnOff();
    void sendPushSuccessMessage();
    void stopTimer();
    void willResignned();
    void becameActive();

    // Streamer events (public so that they can be driven in a test).
    void onStreamStateChange(media::StreamPublisher::State state, int errorCode);
    void onNetStateEvent(media::NetEvent event);
    void onStreamError(int code);

    static media::PublishSettings settingsFor(const LQStreamModel &model);
    static QString errorName(int code);

    // Where the log goes on stopPush (the live requests by default).
    using LogUpload = std::function<void(const QByteArray &log)>;
    void setLogUpload(LogUpload upload) { m_logUpload = std::move(upload); }

    bool isFisrtPush = true;
    QString logString;
    std::unique_ptr<media::StreamPublisher> gpuStreamerKit;
    std::shared_ptr<LQStreamModel> pushStreamModel;
    bool isSentPushSuccessed = false;
    platform::TimerHandle pushSuccessTimer;
    qint64 retryTime = 0;
    bool isTorchOn = false;

    std::shared_ptr<ui::ImageView> previewView() const { return m_preview; }

private:
    void makeStreamer();
    void playCountdown();
    void scheduleRestart();

    std::shared_ptr<ui::ImageView> m_preview;
    std::shared_ptr<ui::Label> m_countdown;
    media::RetryBackoff m_backoff;
    platform::TimerHandle m_restart;
    platform::TimerHandle m_breakRestart;
    LogUpload m_logUpload;
    int m_livingType = 0;
    LQNotificationObserver m_observer;
};
