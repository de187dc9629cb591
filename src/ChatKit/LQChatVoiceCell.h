#pragma once

#include "LQChatBaseCell.h"
#include "RunLoop.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One voice message: a fixed bubble with a play button, a wave and the
// length. The file is fetched when the cell gets its message; a tap plays it
// (media::VoicePlayer) with the wave for the message's length. One cell
// plays at a time: starting one posts "notificationVoiceStop", which every
// cell obeys.
class LQChatVoiceCell : public LQChatBaseCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellVoiceReuseIdentifier");
    static inline const QString kVoiceStopNotification = QStringLiteral("notificationVoiceStop");
    static constexpr qreal kRowHeight = 60;
    static constexpr QSizeF kBubbleSize { 180, 50 };
    static constexpr qint64 kRetryDelayMs = 1000;
    static constexpr int kMaxTries = 4;
    static constexpr qint64 kWaveCycleMs = 500;

    explicit LQChatVoiceCell(const QString &reuseIdentifier = kReuseIdentifier);
    ~LQChatVoiceCell() override;

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void setIsFail(bool fail) override;

    void onClickPlayButton();
    void timerForPlayBtn();

    ui::ImageView &background() const { return *m_background; }
    ui::Button &playButton() const { return *m_playButton; }
    ui::ImageView &voiceWaveView() const { return *m_wave; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    QString path() const { return m_path; }
    int duration() const { return m_duration; }
    int trytime() const { return m_trytime; }
    bool isPlaying() const;

    // An own message's objkey while its upload runs: a file path that is used
    // only inside <data-dir>/Voice and never asked of the server.
    static std::optional<QString> ownLocalVoicePath(const QString &objkey);
    static bool isLocalPathKey(const QString &objkey);

protected:
    void onClickFailTipButton() override;

private:
    void download(std::function<void(bool ok)> then);
    void playVoiceWithDelay();
    void play();
    void endPlaying();
    void setupSide();
    void installGifImage();

    std::shared_ptr<ui::ImageView> m_background;
    std::shared_ptr<ui::Button> m_playButton;
    std::shared_ptr<ui::ImageView> m_wave;
    std::shared_ptr<ui::Label> m_timeLabel;
    QString m_path;
    int m_duration = 0;
    int m_trytime = 0;
    platform::TimerHandle m_timer;
    platform::TimerHandle m_retry;
    std::shared_ptr<int> m_guard = std::make_shared<int>(0);
};
