/*
 * Runs a shoe animation as a chain of timed steps on one layer that holds two image views, the
 * shoe and its sparkle. The start flies the layer in, and its completion plays the shake; timers
 * then start the sparkle, swap the shoe to its light frames and finally call endGiftAnimation(),
 * which shrinks and fades both views before the end is reported. Each timer is set by the step
 * before it, so the chain stops wherever a step finds isAnimating() false.
 */
#include "LQGiftHighHeelAnimation.h"

#include "ImageView.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kHeelWidthShare = 0.32;
constexpr qreal kHeelHeightShare = 0.17991004497751126;
constexpr qreal kHeelBottomGap = 32 + 10;
constexpr qreal kHeelOffscreen = 200; // further left than the shoe's width
constexpr qreal kHeelFps = 24.0;
constexpr qreal kHeelFlightDelaySec = 0.5;
constexpr qreal kHeelShoeFlightSec = 0.5;
constexpr qreal kHeelBlingSec = 0.75;
constexpr qreal kHeelStaySec = 1.25;
constexpr qreal kHeelExitSec = 0.5;
constexpr qreal kHeelExitScale = 0.3;

qreal heelSecondsOf(const ui::ImageView &view)
{
    return view.animationDurationMs() / 1000.0;
}

} // namespace

LQGiftHighHeelAnimation::LQGiftHighHeelAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    const QSizeF screen = ui::Screen::main().size();
    // The layer's bottom edge sits 42 points above the show's. On a 375 x 667 screen with a show
    // of the same height the layer is 120 x 120 and its y is 667 - 120 - 42 = 505. The x of 0 is a
    // placeholder that the start overwrites.
    m_aniLayer = std::make_shared<ui::View>(
        QRectF(0, height() - screen.height() * kHeelHeightShare - kHeelBottomGap,
            screen.width() * kHeelWidthShare, screen.height() * kHeelHeightShare));
    addSubview(m_aniLayer);

    m_highHeelShakeSequence = loadFrames(QStringLiteral("high_heel_shake_sequence_%1"));
    m_highHeelLightSequence = loadFrames(QStringLiteral("high_heel_light_sequence_%1"));
    m_highHeelShakeImageView = addImageView(*m_aniLayer);

    const QList<ui::Image> bling = loadFrames(QStringLiteral("high_heel_bling_sequence_%1"));
    m_highHeelBlingImageView = addImageView(*m_aniLayer);
    m_highHeelBlingImageView->setAnimationImages(bling);
    m_highHeelBlingImageView->setAnimationDurationMs(durationMs(bling.size(), kHeelFps));
    m_highHeelBlingImageView->setAnimationRepeatCount(0);
}

void LQGiftHighHeelAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    const qreal layerWidth = ui::Screen::main().size().width() * kHeelWidthShare;
    // A start may follow an earlier run whose sparkle was set going: no later step stops it, the
    // exit only fades it out.
    m_highHeelBlingImageView->stopAnimating();
    // With a screen 375 wide the layer is 120 wide and waits at x = -320; in a show of that width
    // the flight takes it to (375 - 120) / 2 = 127.5.
    m_aniLayer->setX(-layerWidth - kHeelOffscreen);
    ui::ImageView &shoe = *m_highHeelShakeImageView;
    shoe.setImage(m_highHeelShakeSequence.value(0));
    // The light step of an earlier run leaves its own frames in this view, so the shake frames are
    // loaded again on every start.
    shoe.setAnimationImages(m_highHeelShakeSequence);
    shoe.setAnimationDurationMs(durationMs(m_highHeelShakeSequence.size(), kHeelFps));
    shoe.setAnimationRepeatCount(1);
    for (ui::ImageView *view : { &shoe, m_highHeelBlingImageView.get() }) {
        // The exit leaves both views at alpha 0 and may leave them scaled down; without this reset
        // a second run would play unseen.
        view->setTransform(QTransform());
        view->setAlpha(1);
    }
    // The shake begins about one second after the start: 0.5 s of pause, then 0.5 s of flight.
    ui::ViewAnimation::animate(
        kHeelShoeFlightSec, kHeelFlightDelaySec, ui::ViewAnimation::CurveEaseOut,
        [this, layerWidth] { m_aniLayer->setX((width() - layerWidth) / 2); },
        whileCurrent([this](bool) {
            m_highHeelShakeImageView->startAnimating();
            if (isAnimating())
                schedule(m_delayToStartBlingSequenceTimer, heelSecondsOf(*m_highHeelShakeImageView),
                    [this] { delayToStartBlingAnimation(); });
        }));
}

// The sparkle joins once the shake has had its full duration, and it goes on while the light
// frames play.
void LQGiftHighHeelAnimation::delayToStartBlingAnimation()
{
    m_delayToStartBlingSequenceTimer.cancel();
    m_highHeelBlingImageView->startAnimating();
    if (isAnimating())
        schedule(m_delayToStartLightSequenceTiemr, kHeelBlingSec,
            [this] { delayToStartLightAnimation(); });
}

void LQGiftHighHeelAnimation::delayToStartLightAnimation()
{
    m_delayToStartLightSequenceTiemr.cancel();
    ui::ImageView &shoe = *m_highHeelShakeImageView;
    shoe.setImage(m_highHeelLightSequence.value(0));
    shoe.setAnimationImages(m_highHeelLightSequence);
    // Must be set before the dismiss timer below, which reads the duration back from the view. A
    // light sequence of 1000 ms gives a wait of 1 + 1.25 = 2.25 s.
    shoe.setAnimationDurationMs(durationMs(m_highHeelLightSequence.size(), kHeelFps));
    shoe.setAnimationRepeatCount(1);
    shoe.startAnimating();
    if (isAnimating())
        schedule(m_delayToDismissTimer, heelSecondsOf(shoe) + kHeelStaySec,
            [this] { delayToDismissAnimation(); });
}

void LQGiftHighHeelAnimation::delayToDismissAnimation()
{
    m_delayToDismissTimer.cancel();
    endGiftAnimation();
}

// The timer chain ends here, but the method is public, so the exit can also begin from an earlier
// step.
void LQGiftHighHeelAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    ui::ViewAnimation::animate(
        kHeelExitSec,
        [this] {
            for (ui::ImageView *view :
                { m_highHeelShakeImageView.get(), m_highHeelBlingImageView.get() }) {
                view->setAlpha(0);
                view->setTransform(QTransform::fromScale(kHeelExitScale, kHeelExitScale));
            }
        },
        whileCurrent([this](bool) {
            reportEnd();
            // Alpha stays 0, so the return to full size is not seen.
            for (ui::ImageView *view :
                { m_highHeelShakeImageView.get(), m_highHeelBlingImageView.get() })
                view->setTransform(QTransform());
        }));
}

// Which timer is pending depends on the step reached, so all three are cancelled.
void LQGiftHighHeelAnimation::cancelSteps()
{
    m_delayToDismissTimer.cancel();
    m_delayToStartBlingSequenceTimer.cancel();
    m_delayToStartLightSequenceTiemr.cancel();
}
