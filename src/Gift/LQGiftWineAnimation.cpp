/*
 * Plays the wine gift as a chain in which each step starts the next. startGiftAnimation slides the
 * scene in, the slide's completion schedules a pause, and the timer starts the pouring. The
 * scene's didEndWineAnimate then leads to endGiftAnimation, which shrinks and fades the scene
 * before the end is reported.
 */
#include "LQGiftWineAnimation.h"

#include "LQWineAnimateView.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kSceneShare = 0.48; // of the screen's width
constexpr qreal kWineBottomGap = 32 + 10;
constexpr qreal kWineSlideSec = 1.0;
constexpr qreal kSlideDelaySec = 0.5;
constexpr qreal kPauseSec = 0.5;
constexpr qreal kWineExitSec = 0.5;
constexpr qreal kWineExitScale = 0.2;

} // namespace

LQGiftWineAnimation::LQGiftWineAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    const qreal side = ui::Screen::main().size().width() * kSceneShare;
    // On a screen 375 wide the side is 180, so in a frame 667 high the band starts at 667 - 180 -
    // 42 = 445.
    m_aniView
        = std::make_shared<ui::View>(QRectF(0, height() - side - kWineBottomGap, width(), side));
    m_aniView->setCenterX(width() / 2);
    fadeLowerEdge(*m_aniView);
    addSubview(m_aniView);

    m_wineAnimation = std::make_shared<LQWineAnimateView>(QRectF(0, 0, side, side));
    m_wineAnimation->setCenterX(m_aniView->width() / 2);
    m_wineAnimation->setRainFlowDuration(kRainFlowDurationSec);
    m_aniView->addSubview(m_wineAnimation);
}

void LQGiftWineAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    m_wineAnimation->didEndWineAnimate = whileCurrent([this] { endGiftAnimation(); });

    const qreal side = ui::Screen::main().size().width() * kSceneShare;
    LQWineAnimateView &scene = *m_wineAnimation;
    // A finished run leaves the scene shrunk to 0.2 and transparent, so both are undone before it
    // slides in again.
    scene.stopAnimation();
    scene.setAlpha(1);
    scene.setTransform(QTransform());
    scene.setY(side);
    ui::ViewAnimation::animate(
        kWineSlideSec, kSlideDelaySec, ui::ViewAnimation::CurveLinear,
        [this] { m_wineAnimation->setY(0); }, whileCurrent([this](bool) {
            // The run may have ended during the slide. Otherwise pouring starts 0.5 + 1.0 + 0.5 =
            // 2 s after the start.
            if (isAnimating())
                schedule(
                    m_delayToShowAnimationTimer, kPauseSec, [this] { delayToShowWineAnimation(); });
        }));
}

void LQGiftWineAnimation::delayToShowWineAnimation()
{
    m_delayToShowAnimationTimer.cancel();
    if (isAnimating())
        m_wineAnimation->startAnimation();
}

void LQGiftWineAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    ui::ViewAnimation::animate(
        kWineExitSec, 0, ui::ViewAnimation::CurveEaseOut,
        [this] {
            m_wineAnimation->setTransform(QTransform::fromScale(kWineExitScale, kWineExitScale));
            m_wineAnimation->setAlpha(0);
        },
        whileCurrent([this](bool) { reportEnd(); }));
}

void LQGiftWineAnimation::cancelSteps()
{
    // The pause may still be pending, so the timer is stopped as well as the scene.
    m_delayToShowAnimationTimer.cancel();
    m_wineAnimation->stopAll();
}
