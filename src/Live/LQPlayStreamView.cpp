/*
 * Plays a live stream and keeps it going through errors: starting builds a player, connects its
 * events and plays the address, an error leads to a reload at once or after a delay, and the first
 * video frame resets that delay. Start-up results go to m_statistics or, when that is empty, to
 * the HTTP helper. stopPlay takes everything down and also runs from the destructor.
 */
#include "LQPlayStreamView.h"

#include "LQLiveHttpHelper.h"
#include "LQLivePictureView.h"
#include "LQTimeHelper.h"
#include "Log.h"
#include "UrlPolicy.h"

namespace
{
constexpr double kMaxBufferSec = 5.0;
constexpr qint64 kPrepareTimeoutMs = 5000;
constexpr qint64 kReadTimeoutMs = 30000;
} // namespace

LQPlayStreamView::Player::Player(const QRectF &frame)
    : m_stream({ .prepareTimeoutMs = kPrepareTimeoutMs,
        .readTimeoutMs = kReadTimeoutMs,
        .maxBufferSec = kMaxBufferSec,
        .volume = 1.0f })
    , m_view(std::make_shared<LQLivePictureView>(frame))
{
}

LQPlayStreamView::LQPlayStreamView(const QRectF &frame)
    : ui::View(frame)
{
}

LQPlayStreamView::~LQPlayStreamView()
{
    stopPlay();
}

void LQPlayStreamView::report(bool succ, qint64 timeMs)
{
    if (m_statistics)
        m_statistics(succ, timeMs);
    else
        LQLiveHttpHelper::playStateStaticsWithLiveStreamSucc(succ, timeMs, {}, {});
}

void LQPlayStreamView::playStreamWithUrl(const QString &url)
{
    firstTimeStamp = LQTimeHelper::getTimeStampNumber();
    urlString = url;
    logString.clear();
    m_backoff.reset();
    m_player = std::make_unique<Player>(bounds());
    addSubview(m_player->view());
    Player *player = m_player.get();
    // Connected before play so that no early event is missed. The picture callback can hold the
    // bare pointer because the player owns the stream that keeps the callback.
    player->stream().setEvents({
        .prepared = {},
        .firstVideoFrame = [this] { onFirstVideoFrame(); },
        .pictureReady
        = [player] { player->view()->setImage(ui::Image(player->stream().currentPicture())); },
        .finishedWithError = [this](const QString &reason) { onPlaybackError(reason); },
        .suggestReload = [this] { reloadPlayer(); },
        .log = [this](const QString &line) { logString += line + QLatin1Char('\n'); },
    });
    LQLog(QStringLiteral("sdk version:%1").arg(media::StreamPlayer::version()));
    player->stream().play(url);
}

void LQPlayStreamView::stopPlay()
{
    m_reload.cancel();
    if (m_player) {
        // Cleared before the stop, so nothing reported while stopping can reach this view and
        // schedule another reload.
        m_player->stream().setEvents({});
        m_player->view()->removeFromSuperview();
        m_player->stream().stop();
        m_player.reset();
    }
    isLiveLoadingFalse = false;
}

void LQPlayStreamView::reloadPlayer()
{
    // Drops a delayed reload still waiting, so a suggested one does not lead to two.
    m_reload.cancel();
    if (m_player)
        m_player->stream().reload(urlString);
}

void LQPlayStreamView::onPlaybackError(const QString &reason)
{
    LQLog(QStringLiteral("播放错误 %1 (%2)").arg(reason, media::UrlPolicy::forLog(urlString)));
    // Only the first failure is reported until stopPlay clears the flag, and the clock restarts
    // there: with a start at 1000, a failure at 4000 and a frame at 6500, the reported time is
    // 2500.
    if (!isLiveLoadingFalse) {
        report(false, 0);
        firstTimeStamp = LQTimeHelper::getTimeStampNumber();
        isLiveLoadingFalse = true;
    }
    // Reload at once after the first failure, then wait longer each time.
    const qint64 delayMs = m_backoff.nextDelayMs();
    if (delayMs == 0)
        reloadPlayer();
    else
        m_reload = platform::RunLoop::main().after(delayMs, [this] { reloadPlayer(); });
}

void LQPlayStreamView::onFirstVideoFrame()
{
    m_backoff.reset();
    report(true, LQTimeHelper::getTimeStampNumber() - firstTimeStamp);
}

void LQPlayStreamView::printLogInfo() const
{
    if (!m_player)
        return;
    const auto stats = m_player->stream().stats();
    LQLog(QStringLiteral("audio frames %1, video frames %2, bytes received %3")
              .arg(stats.audioFrames)
              .arg(stats.videoFrames)
              .arg(stats.bytesRead));
}
