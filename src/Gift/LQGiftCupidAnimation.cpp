/*
 * Plays a gift show by handing the whole picture to a child flight view and waiting for that view
 * to finish. The flight's finish block calls endGiftAnimation(), which starts a short timer, and
 * the timer reports the end.
 */
#include "LQGiftCupidAnimation.h"

#include "LQCupidAnimateView.h"
#include "LQHeartRainFactory.h"

namespace
{

constexpr qreal kStripPt = 32;
constexpr qreal kDidEndAfterSec = 0.35;

} // namespace

LQGiftCupidAnimation::LQGiftCupidAnimation(const QRectF &frame)
    : LQGiftShowAnimation(frame)
{
    // Leaves the bottom 32 points of the show uncovered: a show 667 high gets a flight view 635
    // high.
    m_cupidAnimationView
        = std::make_shared<LQCupidAnimateView>(QRectF(0, 0, width(), height() - kStripPt));
    m_cupidAnimationView->setClipsToBounds(true);
    addSubview(m_cupidAnimationView);
}

void LQGiftCupidAnimation::startGiftAnimation()
{
    LQGiftShowAnimation::startGiftAnimation();
    // Held weakly: the flight's end reaches nothing once the show is gone.
    std::weak_ptr<View> weak = weak_from_this();
    // Set before the flight starts, so the block is in place whenever the flight finishes.
    m_cupidAnimationView->animateFinishBlock = [weak] {
        if (auto self = weak.lock())
            static_cast<LQGiftCupidAnimation *>(self.get())->endGiftAnimation();
    };
    if (LQHeartRainFactory *hearts = m_cupidAnimationView->heartFactory())
        hearts->pastedView()->setAlpha(1);
    m_cupidAnimationView->startCupidAnimate();
}

void LQGiftCupidAnimation::endGiftAnimation()
{
    LQGiftShowAnimation::endGiftAnimation();
    schedule(m_delayToCallDidEnd, kDidEndAfterSec, [this] { reportEnd(); });
}

void LQGiftCupidAnimation::cancelSteps()
{
    m_delayToCallDidEnd.cancel();
    m_cupidAnimationView->stopAll();
}
