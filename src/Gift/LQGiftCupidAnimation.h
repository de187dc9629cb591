#pragma once

#include "LQGiftShowAnimation.h"

class LQCupidAnimateView;

// The cupid (type 3): the flight of LQCupidAnimateView over the show, with
// its heart rain; the end is reported 0.35 s after the flight is over.
class LQGiftCupidAnimation : public LQGiftShowAnimation
{
public:
    explicit LQGiftCupidAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    LQCupidAnimateView *cupidAnimationView() const { return m_cupidAnimationView.get(); }

protected:
    void cancelSteps() override;

private:
    std::shared_ptr<LQCupidAnimateView> m_cupidAnimationView;
    platform::TimerHandle m_delayToCallDidEnd;
};
