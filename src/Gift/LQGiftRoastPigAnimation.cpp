/*
 * Runs three picture sequences in one layer on a chain of timers: the length of the fall sets when
 * the fire starts, and the length of the fire sets both the change to the roasted picture and the
 * exit. The pig view keeps a still picture beside its sequence, which changes during a run and is
 * put back at each start. The end is reported from the completion of the exit animation.
 */
#include "LQGiftRoastPigAnimation.h"

#include "ImageView.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kPigHeightShare = 0.29985007496251875;
constexpr qreal kPigBottomGap = 32 + 10;
constexpr qreal kPigFps = 24.0;
constexpr qreal kFireDrop = 15;
constexpr qreal kBeforeFireSec = 0.5;
constexpr qreal kPigStaySec = 2.0;
constexpr qreal kPigExitSec = 0.5;
constexpr qreal kPigExitScale = 0.2;

qreal secondsOf(const ui::ImageView &view)
{
    return view.animationDurationMs() / 1000.0;
}

void setFrames(ui::ImageView &view, const QList<ui::Image> &frames, int repeats)
{
    view.setAnimationImages(frames);
    view.setAnimationDurationMs(LQGiftShowAnimation::durationMs(frames.size(), kPigFps));
    view.setAnimationRepeatCount(repeats);
}

} // namespace

LQGiftRoastPigAnimation::LQGiftRoastPigAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    const QSizeF screen = ui::Screen::main().size();
    // With a 400 by 800 screen and a frame as large, the layer is about 240 high and starts near y
    // 518, ending 42 above the bottom.
    m_aniLayer = std::make_shared<ui::View>(QRectF((width() - screen.width()) / 2,
        height() - screen.height() * kPigHeightShare - kPigBottomGap, screen.width(),
        screen.height() * kPigHeightShare));
    addSubview(m_aniLayer);

    m_roastPigSequence = loadFrames(QStringLiteral("roast_pig_fall_%1"));
    m_roastPigImageView = addImageView(*m_aniLayer);
    setFrames(*m_roastPigImageView, m_roastPigSequence, 1);
    // The last fall frame serves as the still, so the pig stays as it landed once the sequence is
    // over. With no frames the index is -1, for which value() returns an empty image.
    m_roastPigImageView->setImage(m_roastPigSequence.value(m_roastPigSequence.size() - 1));

    m_fireImageView = addImageView(*m_aniLayer, ui::ContentMode::Top);
    m_fireImageView->setY(m_fireImageView->y() + kFireDrop);
    setFrames(*m_fireImageView, loadFrames(QStringLiteral("roast_pig_fire_%1")), 1);

    m_roastPigLightImageView = addImageView(*m_aniLayer);
    setFrames(*m_roastPigLightImageView, loadFrames(QStringLiteral("roast_pig_light_%1")), 0);
}

void LQGiftRoastPigAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    // The exit leaves these two faded and shrunk, so a new run has to restore them; the fire takes
    // no part in the exit.
    for (ui::ImageView *view : { m_roastPigImageView.get(), m_roastPigLightImageView.get() }) {
        view->setAlpha(1);
        view->setTransform(QTransform());
    }
    // Replaces the roasted picture that a previous run may have left.
    m_roastPigImageView->setImage(m_roastPigSequence.value(m_roastPigSequence.size() - 1));
    m_roastPigImageView->startAnimating();
    m_roastPigLightImageView->stopAnimating();
    if (isAnimating())
        schedule(m_delayToShowFireTimer, secondsOf(*m_roastPigImageView) + kBeforeFireSec,
            [this] { delayToShowFireAnimation(); });
}

void LQGiftRoastPigAnimation::delayToShowFireAnimation()
{
    m_delayToShowFireTimer.cancel();
    m_fireImageView->startAnimating();
    if (!isAnimating())
        return;
    const qreal fire = secondsOf(*m_fireImageView);
    // Two timers run side by side from here, so each needs its own handle. For a fire of 3 s the
    // pig turns roasted after 1 s and the exit starts after 5 s, which is 2 s after the fire is
    // over.
    schedule(
        m_delayToShowRoastedPigTimer, fire / 3.0, [this] { delayToShowRoastedPigAnimation(); });
    schedule(m_delayToDismissTimer, fire + kPigStaySec, [this] { delayToShowDismissAnimation(); });
}

void LQGiftRoastPigAnimation::delayToShowRoastedPigAnimation()
{
    m_delayToShowRoastedPigTimer.cancel();
    m_roastPigImageView->setImage(ui::Image::named(QStringLiteral("roast_pig_roasted")));
    m_roastPigLightImageView->startAnimating();
}

void LQGiftRoastPigAnimation::delayToShowDismissAnimation()
{
    m_delayToDismissTimer.cancel();
    endGiftAnimation();
}

void LQGiftRoastPigAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    ui::ViewAnimation::animate(
        kPigExitSec,
        [this] {
            for (ui::ImageView *view :
                { m_roastPigImageView.get(), m_roastPigLightImageView.get() }) {
                view->setAlpha(0);
                view->setTransform(QTransform::fromScale(kPigExitScale, kPigExitScale));
            }
        },
        whileCurrent([this](bool) { reportEnd(); }));
}

void LQGiftRoastPigAnimation::cancelSteps()
{
    // The roasting and the exit can be pending together, so all the handles are cancelled; a new
    // timed step needs its handle added here.
    m_delayToDismissTimer.cancel();
    m_delayToShowRoastedPigTimer.cancel();
    m_delayToShowFireTimer.cancel();
}
