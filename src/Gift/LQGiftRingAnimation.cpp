/*
 * Plays two picture sequences through a timed chain: both views rise together, the light runs
 * after a pause, and a delayed call ends the run with a fade. The rise and light steps check
 * isAnimating() before they schedule more, so a run that has ended does not continue. The end is
 * reported from the completion of the fade.
 */
#include "LQGiftRingAnimation.h"

#include "ImageView.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kRingWidthShare = 0.8;
constexpr qreal kRingHeightShare = 0.29985007496251875;
constexpr qreal kStrip = 32;
constexpr qreal kFps = 24.0;
constexpr qreal kRingRiseSec = 3.0;
constexpr qreal kRiseToY = 30;
constexpr qreal kBeforeLightSec = 0.5;
constexpr qreal kRingStaySec = 1.25;
constexpr qreal kRingExitSec = 0.5;

std::shared_ptr<ui::ImageView> addSequence(
    ui::View &parent, const QList<ui::Image> &frames, int repeats)
{
    auto view = LQGiftShowAnimation::addImageView(parent);
    view->setAnimationImages(frames);
    view->setAnimationDurationMs(LQGiftShowAnimation::durationMs(frames.size(), kFps));
    view->setAnimationRepeatCount(repeats);
    // With no frames loaded, value(0) gives an empty image instead of failing.
    view->setImage(frames.value(0));
    return view;
}

} // namespace

LQGiftRingAnimation::LQGiftRingAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    const QSizeF screen = ui::Screen::main().size();
    // On a 400 by 800 screen filled by this view, the layer is 320 wide at x 40 and about 240 high
    // from y 528, ending 32 above the bottom.
    m_aniLayer = std::make_shared<ui::View>(QRectF((width() - screen.width() * kRingWidthShare) / 2,
        height() - kStrip - screen.height() * kRingHeightShare, screen.width() * kRingWidthShare,
        screen.height() * kRingHeightShare));
    // A run starts with the views just below the layer's lower edge; without clipping they would
    // be seen there before rising.
    m_aniLayer->setClipsToBounds(true);
    fadeLowerEdge(*m_aniLayer);
    addSubview(m_aniLayer);

    m_ringLightImageView
        = addSequence(*m_aniLayer, loadFrames(QStringLiteral("ring_light_sequence_%1")), 1);
    m_ringBlingImageView
        = addSequence(*m_aniLayer, loadFrames(QStringLiteral("ring_star_sequence_%1")), 0);
}

void LQGiftRingAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    m_delayTimer.cancel();
    m_ringBlingImageView->startAnimating();
    const qreal below = m_aniLayer->height();
    // A finished run leaves both views raised and at alpha 0, so they are reset before the next
    // rise.
    for (ui::ImageView *view : { m_ringLightImageView.get(), m_ringBlingImageView.get() }) {
        view->setY(below);
        view->setAlpha(1);
        view->setTransform(QTransform());
    }
    ui::ViewAnimation::animate(
        kRingRiseSec,
        [this] {
            m_ringLightImageView->setY(kRiseToY);
            m_ringBlingImageView->setY(kRiseToY);
        },
        whileCurrent([this](bool) {
            if (isAnimating())
                schedule(m_delayTimer, kBeforeLightSec, [this] { delayToStartLightSequence(); });
        }));
}

void LQGiftRingAnimation::delayToStartLightSequence()
{
    m_delayTimer.cancel();
    if (!isAnimating())
        return;
    m_ringLightImageView->startAnimating();
    // With a light of 1 s the fade starts 3 + 0.5 + 1 + 1.25 = 5.75 s into the run and is over at
    // 6.25 s.
    schedule(m_endCall, m_ringLightImageView->animationDurationMs() / 1000.0 + kRingStaySec,
        [this] { endGiftAnimation(); });
}

void LQGiftRingAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    ui::ViewAnimation::animate(
        kRingExitSec, 0, ui::ViewAnimation::CurveEaseIn,
        [this] {
            m_ringLightImageView->setAlpha(0);
            m_ringBlingImageView->setAlpha(0);
        },
        whileCurrent([this](bool) { reportEnd(); }));
}

void LQGiftRingAnimation::cancelSteps()
{
    m_delayTimer.cancel();
    m_endCall.cancel();
}
