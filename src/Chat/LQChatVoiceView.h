#pragma once

#include "RunLoop.h"
#include "View.h"

#include <QByteArray>

class LQChatVoiceView;
class LQRecordingAnimateView;
namespace media
{
class VoiceRecorder;
}
namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

class LQChatVoiceViewDelegate
{
public:
    virtual ~LQChatVoiceViewDelegate() = default;
    // The recording: its bytes, its length in whole seconds, its file.
    virtual void sendVoiceData(LQChatVoiceView &view, const QByteArray &data, const QString &length,
        const QString &voicePath)
        = 0;
};

// Hold to talk: while the button is held the panel records (media::VoiceRecorder
// into <data-dir>/Voice), shows the running time and rolling bars; on release
// it hands over the file, 1 to 60 whole seconds long.
class LQChatVoiceView : public ui::View
{
public:
    static constexpr qint64 kTickMs = 1000;
    static constexpr qint64 kMaxSeconds = 60;
    static inline const QString kVoiceStopNotification = QStringLiteral("notificationVoiceStop");

    explicit LQChatVoiceView(const QRectF &frame);
    ~LQChatVoiceView() override;

    LQChatVoiceViewDelegate *delegate = nullptr;

    bool isRecording() const { return m_isRecording; }
    qint64 second() const { return m_second; }
    QString path() const { return m_path; }
    ui::Button &holdButton() const { return *m_holdButton; }
    ui::Label &tipLabel() const { return *m_tipLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    LQRecordingAnimateView &animateView() const { return *m_animateView; }

    void holdVoiceAction();
    void leaveVoiceAction();
    void cancleVoiceAction();
    void cancleRecording();

    void layoutSubviews() override;

private:
    void startRecording();
    void endRecording();
    void setupTimer();
    void invalidateTimer();
    void startTiming();
    void showRecordingTime();
    void hideRecordingTime();

    std::unique_ptr<media::VoiceRecorder> m_recorder;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::ImageView> m_leftImageView;
    std::shared_ptr<ui::ImageView> m_rightImageView;
    std::shared_ptr<ui::Button> m_holdButton;
    std::shared_ptr<LQRecordingAnimateView> m_animateView;
    bool m_isRecording = false;
    qint64 m_second = 0;
    QString m_path;
    platform::TimerHandle m_timer;
};
