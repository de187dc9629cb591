/*
 * Runs a lobster animation as a chain of timed steps on one layer that holds the lobster and a
 * light effect. The start slides the layer in from the left, and its completion plays the fall
 * frames; timers then start the light, play the shake frames and call endGiftAnimation(), which
 * shrinks and fades both views and reports the end. The lobster's view is shared by the fall and
 * the shake, so the order in which its frames and duration are replaced matters.
 */
#include "LQGiftLobsterAnimation.h"

#include "ImageView.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kWidthShare = 0.48;
constexpr qreal kHeightShare = 0.2098950524737631;
constexpr qreal kBottomGap = 32 + 10; // the sender strip and a margin
constexpr qreal kFallFps = 20.0;
constexpr qreal kShakeFps = 24.0;
constexpr qreal kSlideSec = 0.5;
constexpr qreal kRestSec = 0.75;
constexpr qreal kStaySec = 2.0;
constexpr qreal kExitSec = 0.5;
constexpr qreal kExitScale = 0.2;

qreal seconds(const ui::ImageView &view)
{
    return view.animationDurationMs() / 1000.0;
}

} // namespace

LQGiftLobsterAnimation::LQGiftLobsterAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    const QSizeF screen = ui::Screen::main().size();
    const qreal w = width();
    const qreal h = height();
    // Centred across the show, with its bottom edge 42 points above the show's. For a show and
    // screen of 375 x 667 the layer is 180 x 140 at x = 97.5, y = 667 - 140 - 42 = 485.
    m_aniLayer = std::make_shared<ui::View>(QRectF((w - screen.width() * kWidthShare) / 2,
        h - screen.height() * kHeightShare - kBottomGap, screen.width() * kWidthShare,
        screen.height() * kHeightShare));
    addSubview(m_aniLayer);

    m_lobsterFallSequence = loadFrames(QStringLiteral("lobster_fall_sequence_%1"));
    m_lobsterShakeSequence = loadFrames(QStringLiteral("lobster_shake_sequence_%1"));

    m_lobsterImageView = addImageView(*m_aniLayer);
    m_lobsterImageView->setImage(m_lobsterFallSequence.value(0));

    const QList<ui::Image> light = loadFrames(QStringLiteral("lobster_light_sequence_%1"));
    m_lobsterLightImageView = addImageView(*m_aniLayer);
    m_lobsterLightImageView->setAnimationImages(light);
    m_lobsterLightImageView->setAnimationDurationMs(durationMs(light.size(), kShakeFps));
    m_lobsterLightImageView->setAnimationRepeatCount(0);
}

void LQGiftLobsterAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    ui::ImageView &lobster = *m_lobsterImageView;
    lobster.setAnimationRepeatCount(1);
    lobster.setImage(m_lobsterFallSequence.value(0));
    // An earlier run leaves the shake frames and their duration in this view, so both are put back
    // to the fall's. The fall is timed at 20 frames a second, the shake at 24.
    lobster.setAnimationDurationMs(durationMs(m_lobsterFallSequence.size(), kFallFps));
    lobster.setAnimationImages(m_lobsterFallSequence);
    lobster.setAlpha(1);
    m_lobsterLightImageView->setAlpha(1);
    // Undoes the exit, which leaves both views at alpha 0 and a scale of 0.2.
    m_lobsterLightImageView->setTransform(QTransform());
    m_lobsterLightImageView->stopAnimating();
    lobster.setTransform(QTransform());

    const qreal layerWidth = ui::Screen::main().size().width() * kWidthShare;
    // Just out of sight on the left: a layer 180 wide starts at x = -180 and slides to the centre.
    m_aniLayer->setX(-layerWidth);
    ui::ViewAnimation::animate(
        kSlideSec, 0, ui::ViewAnimation::CurveEaseOut,
        [this, layerWidth] { m_aniLayer->setX((width() - layerWidth) / 2); },
        whileCurrent([this](bool) {
            // Only the still image changes to the shake's first frame; the frames played by the
            // next line are still the fall's, loaded at the start.
            m_lobsterImageView->setImage(m_lobsterShakeSequence.value(0));
            m_lobsterImageView->startAnimating();
            if (isAnimating())
                schedule(m_delayToStartLightTimer, seconds(*m_lobsterImageView),
                    [this] { delayToStartLightAnimation(); });
        }));
}

// Runs after the fall's full duration, so replacing the view's frames does not cut the fall short.
// The shake is only loaded here; it starts 0.75 s later, while the light starts at once.
void LQGiftLobsterAnimation::delayToStartLightAnimation()
{
    m_delayToStartLightTimer.cancel();
    ui::ImageView &lobster = *m_lobsterImageView;
    lobster.setImage(m_lobsterShakeSequence.value(0));
    lobster.setAnimationDurationMs(durationMs(m_lobsterShakeSequence.size(), kShakeFps));
    lobster.setAnimationImages(m_lobsterShakeSequence);
    lobster.setAnimationRepeatCount(1);
    m_lobsterLightImageView->startAnimating();
    if (isAnimating())
        schedule(m_delayToStartShakeTimer, kRestSec, [this] { delayToStartShakeAnimation(); });
}

// The wait before the exit is read from the duration that the previous step set: a shake of 1000
// ms gives 1 + 2 = 3 s.
void LQGiftLobsterAnimation::delayToStartShakeAnimation()
{
    m_delayToStartShakeTimer.cancel();
    m_lobsterImageView->startAnimating();
    if (isAnimating())
        schedule(m_delayToDismissTimer, seconds(*m_lobsterImageView) + kStaySec,
            [this] { delayToStartDismissAnimation(); });
}

void LQGiftLobsterAnimation::delayToStartDismissAnimation()
{
    m_delayToDismissTimer.cancel();
    endGiftAnimation();
}

// Reached from the dismiss timer or by a direct call. The views are left small and transparent,
// and the next start restores them.
void LQGiftLobsterAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    ui::ViewAnimation::animate(
        kExitSec,
        [this] {
            for (ui::ImageView *view :
                { m_lobsterImageView.get(), m_lobsterLightImageView.get() }) {
                view->setAlpha(0);
                view->setTransform(QTransform::fromScale(kExitScale, kExitScale));
            }
        },
        whileCurrent([this](bool) { reportEnd(); }));
}

// Any of the three steps may be the one waiting, so every timer is cancelled; otherwise a late one
// could go on with the chain.
void LQGiftLobsterAnimation::cancelSteps()
{
    m_delayToDismissTimer.cancel();
    m_delayToStartShakeTimer.cancel();
    m_delayToStartLightTimer.cancel();
}
