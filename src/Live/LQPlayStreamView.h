#pragma once

#include "ImageView.h"
#include "RetryBackoff.h"
#include "RunLoop.h"
#include "StreamPlayer.h"
#include "View.h"

#include <memory>

// A room's live video for a viewer, full screen. The live screen drives it:
// stopPlay then playStreamWithUrl for each room, reloadPlayer after a pause or
// a network change, stopPlay when the live ends. Failures reload with a
// growing pause between consecutive ones; the watch statistics go out on the
// first failure and on each first picture.
class LQPlayStreamView : public ui::View
{
public:
    // The current stream's player: its picture view (the live screen hides and
    // shows it) and pause.
    class Player
    {
    public:
        explicit Player(const QRectF &frame);
        std::shared_ptr<ui::ImageView> view() const { return m_view; }
        void pause() { m_stream.stop(); }
        media::StreamPlayer &stream() { return m_stream; }

    private:
        media::StreamPlayer m_stream;
        std::shared_ptr<ui::ImageView> m_view;
    };

    explicit LQPlayStreamView(const QRectF &frame = {});
    ~LQPlayStreamView() override;

    void playStreamWithUrl(const QString &url);
    void stopPlay();
    void reloadPlayer();
    Player *player() const { return m_player.get(); }
    void printLogInfo() const;

    QString logString;
    bool isLiveLoadingFalse = false;
    qint64 firstTimeStamp = 0;
    QString urlString;
    QString roomId;

    // Where the statistics go (the live requests by default); tests replace it.
    using Statistics = std::function<void(bool succ, qint64 timeMs)>;
    void setStatistics(Statistics statistics) { m_statistics = std::move(statistics); }

    // The player's events (public so that they can be driven in a test).
    void onPlaybackError(const QString &reason);
    void onFirstVideoFrame();

private:
    void report(bool succ, qint64 timeMs);

    std::unique_ptr<Player> m_player;
    media::RetryBackoff m_backoff;
    platform::TimerHandle m_reload;
    Statistics m_statistics;
};
