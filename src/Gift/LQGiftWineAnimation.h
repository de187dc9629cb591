#pragma once

#include "LQGiftShowAnimation.h"

class LQWineAnimateView;

// The wine (type 6): the scene slides up into a band above the sender strip,
// pours after a pause, rains flowers and, when the rain's timer runs out,
// shrinks and fades.
class LQGiftWineAnimation : public LQGiftShowAnimation
{
public:
    static constexpr qreal kRainFlowDurationSec = 5.0;

    explicit LQGiftWineAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    ui::View *aniView() const { return m_aniView.get(); }
    LQWineAnimateView *wineAnimation() const { return m_wineAnimation.get(); }

protected:
    void cancelSteps() override;

private:
    void delayToShowWineAnimation();

    ui::View::Ptr m_aniView;
    std::shared_ptr<LQWineAnimateView> m_wineAnimation;
    platform::TimerHandle m_delayToShowAnimationTimer;
};
