#pragma once

#include "ImageView.h"
#include "RefreshHeader.h"
#include "RunLoop.h"

#include <QColor>
#include <QStringList>

// The service's pull-to-refresh header: a frame-by-frame picture that
// follows the pull, loops while refreshing and plays a success sequence when
// the reload ends; the header then stays open 1.2 s before it closes.
class LQRefreshHeader : public ui::RefreshHeader
{
public:
    static constexpr qreal kHeight = 50;
    static constexpr qint64 kReleaseLoopMs = 1250;
    static constexpr qint64 kSuccessMs = 600;
    static constexpr qint64 kEndDelayMs = 1200;

    explicit LQRefreshHeader(Callback refreshing = {});

    const QStringList &pullDownArray() const { return m_pullDown; }
    const QStringList &releaseArray() const { return m_release; }
    const QStringList &loadSuccessArray() const { return m_loadSuccess; }
    // The frame the loading picture shows now.
    const QString &loadingImageName() const { return m_imageName; }
    ui::ImageView &loadingImageView() const { return *m_loadingImageView; }
    View &freshBackView() const { return *m_freshBackView; }

    bool isBackgroundHidden() const { return m_backgroundHidden; }
    void setIsBackgroundHidden(bool hidden);
    QColor backgroundViewColor() const { return m_backgroundColor; }
    void setBackgroundViewColor(const QColor &color);

    // Plays the success frames and closes the header 1.2 s later; a second
    // call within that time starts both again.
    void endRefreshing() override;
    // The plain end of refreshing, without the success frames.
    void endLQRefresh();

protected:
    void prepare() override;
    void placeSubviews() override;
    void stateDidChange(State oldState, State newState) override;
    void pullingPercentDidChange(qreal percent) override;

private:
    void show(const QString &name);
    void play(const QStringList &frames, qint64 durationMs, bool loop);
    void stopPlaying();

    QStringList m_pullDown;
    QStringList m_release;
    QStringList m_loadSuccess;
    std::shared_ptr<ui::ImageView> m_loadingImageView;
    View::Ptr m_freshBackView;
    QString m_imageName;
    bool m_backgroundHidden = false;
    QColor m_backgroundColor { 0xF4, 0xF4, 0xF4 };
    platform::TimerHandle m_frameTimer;
    platform::TimerHandle m_endTimer;
};
