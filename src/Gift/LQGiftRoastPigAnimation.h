#pragma once

#include "LQGiftShowAnimation.h"

// The roast pig (type 5): the pig falls, a fire burns under it, a third into
// the fire the pig is roasted and glows, then it shrinks and fades.
class LQGiftRoastPigAnimation : public LQGiftShowAnimation
{
public:
    explicit LQGiftRoastPigAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    ui::View *aniLayer() const { return m_aniLayer.get(); }
    ui::ImageView *roastPigImageView() const { return m_roastPigImageView.get(); }
    ui::ImageView *fireImageView() const { return m_fireImageView.get(); }
    ui::ImageView *roastPigLightImageView() const { return m_roastPigLightImageView.get(); }
    const QList<ui::Image> &roastPigSequence() const { return m_roastPigSequence; }

protected:
    void cancelSteps() override;

private:
    void delayToShowFireAnimation();
    void delayToShowRoastedPigAnimation();
    void delayToShowDismissAnimation();

    ui::View::Ptr m_aniLayer;
    std::shared_ptr<ui::ImageView> m_roastPigImageView;
    std::shared_ptr<ui::ImageView> m_fireImageView;
    std::shared_ptr<ui::ImageView> m_roastPigLightImageView;
    QList<ui::Image> m_roastPigSequence;
    platform::TimerHandle m_delayToShowFireTimer;
    platform::TimerHandle m_delayToShowRoastedPigTimer;
    platform::TimerHandle m_delayToDismissTimer;
};
