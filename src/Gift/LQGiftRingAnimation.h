#pragma once

#include "LQGiftShowAnimation.h"

// The ring (type 1): rises into a band whose lower edge fades, sparkles,
// glows once, then fades.
class LQGiftRingAnimation : public LQGiftShowAnimation
{
public:
    explicit LQGiftRingAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    ui::View *aniLayer() const { return m_aniLayer.get(); }
    ui::ImageView *ringLightImageView() const { return m_ringLightImageView.get(); }
    ui::ImageView *ringBlingImageView() const { return m_ringBlingImageView.get(); }

protected:
    void cancelSteps() override;

private:
    void delayToStartLightSequence();

    ui::View::Ptr m_aniLayer;
    std::shared_ptr<ui::ImageView> m_ringLightImageView;
    std::shared_ptr<ui::ImageView> m_ringBlingImageView;
    platform::TimerHandle m_delayTimer;
    platform::TimerHandle m_endCall; // the delayed end after the light
};
