/*
 * Animates a pull-to-refresh header by swapping named pictures. The pull distance picks a frame
 * directly, while the refreshing loop and the success sequence run through play on m_frameTimer.
 * Ending has two stages: endRefreshing starts the success frames and m_endTimer, and endLQRefresh
 * then tells the base class. Until that second stage the state is still Refreshing, which keeps
 * pull changes from replacing the success picture.
 */
#include "LQRefreshHeader.h"

#include <QtMath>

#include <algorithm>

namespace
{
constexpr int kPullDownFrames = 18;
constexpr int kReleaseFrames = 31;
constexpr int kLoadSuccessFrames = 14;
constexpr qreal kImageSide = 30;
constexpr qreal kBackViewAbove = 250;
constexpr qreal kBackViewHeight = 300;

// Numbers start at 0 with two digits: "pull_down%02d" with 18 gives pull_down00 to pull_down17.
QStringList frameNames(const char *pattern, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::asprintf(pattern, i);
    return names;
}
} // namespace

LQRefreshHeader::LQRefreshHeader(Callback refreshing)
    : RefreshHeader(std::move(refreshing))
{
}

void LQRefreshHeader::prepare()
{
    m_pullDown = frameNames("pull_down%02d", kPullDownFrames);
    m_release = frameNames("release_refresh_%02d", kReleaseFrames);
    m_loadSuccess = frameNames("loadsuc_%02d", kLoadSuccessFrames);
    setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), kHeight)));
    m_freshBackView = std::make_shared<View>();
    m_loadingImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kImageSide, kImageSide));
    m_loadingImageView->setContentMode(ui::ContentMode::Center);
    addSubview(m_freshBackView);
    addSubview(m_loadingImageView);
    setBackgroundColor(Qt::transparent);
    show(m_pullDown.front());
}

void LQRefreshHeader::placeSubviews()
{
    const QSizeF size = bounds().size();
    m_freshBackView->setBackgroundColor(m_backgroundColor);
    // From -250 with a height of 300 the view ends at y 50, the header's own bottom edge, so its
    // colour fills the area above the header as well.
    m_freshBackView->setFrame(QRectF(0, -kBackViewAbove, size.width(), kBackViewHeight));
    m_freshBackView->setHidden(m_backgroundHidden);
    m_loadingImageView->setFrame(QRectF(size.width() / 2 - kImageSide / 2,
        size.height() / 2 - kImageSide / 2, kImageSide, kImageSide));
}

void LQRefreshHeader::setIsBackgroundHidden(bool hidden)
{
    m_backgroundHidden = hidden;
    setNeedsLayout();
}

void LQRefreshHeader::setBackgroundViewColor(const QColor &color)
{
    m_backgroundColor = color;
    setNeedsLayout();
}

void LQRefreshHeader::pullingPercentDidChange(qreal percent)
{
    if (percent <= 0 || isRefreshing())
        return;
    // Half a pull gives floor(18 * 0.5) = 9. A full pull gives 18, one past the last frame, so the
    // result is capped at 17.
    const int frame = std::min(kPullDownFrames - 1, int(std::floor(kPullDownFrames * percent)));
    show(m_pullDown[frame]);
}

void LQRefreshHeader::stateDidChange(State, State newState)
{
    if (newState == State::Refreshing)
        play(m_release, kReleaseLoopMs, true);
}

void LQRefreshHeader::endRefreshing()
{
    // The state stays Refreshing during the delay, so a second call passes this check and restarts
    // both the frames and the timer.
    if (state() != State::Refreshing)
        return;
    m_endTimer.cancel();
    stopPlaying();
    play(m_loadSuccess, kSuccessMs, false);
    // The success frames take about 600 ms, and the last one stays on screen until the 1200 ms are
    // over.
    m_endTimer = platform::RunLoop::main().after(kEndDelayMs, [this] { endLQRefresh(); });
}

void LQRefreshHeader::endLQRefresh()
{
    m_endTimer.cancel();
    stopPlaying();
    // The base version is named explicitly; a plain call would reach the override above and start
    // the delay again instead of closing the header.
    RefreshHeader::endRefreshing();
}

void LQRefreshHeader::show(const QString &name)
{
    m_imageName = name;
    if (m_loadingImageView)
        m_loadingImageView->setImage(ui::Image::named(name));
}

void LQRefreshHeader::play(const QStringList &frames, qint64 durationMs, bool loop)
{
    stopPlaying();
    if (frames.isEmpty())
        return;
    show(frames.front());
    // Integer division: 1250 ms over 31 frames gives 40 ms each, and 600 over 14 gives 42. The
    // minimum of 1 keeps the interval above zero.
    const qint64 frameMs = std::max<qint64>(1, durationMs / frames.size());
    // The index is shared, so copies of the callback advance the same count. Frame 0 is already on
    // show, hence the increment before the first swap.
    auto index = std::make_shared<int>(0);
    m_frameTimer = platform::RunLoop::main().every(frameMs, [this, frames, loop, index] {
        ++*index;
        if (*index >= frames.size()) {
            if (!loop) {
                m_frameTimer.cancel();
                return;
            }
            *index = 0;
        }
        show(frames[*index]);
    });
}

void LQRefreshHeader::stopPlaying()
{
    m_frameTimer.cancel();
}
