/*
 * Declares a gift show whose private steps hand over to one another by timer. startGiftAnimation()
 * sets off the flight, the steps follow in the order they are declared, and the last one calls
 * endGiftAnimation(). One image view plays both the shake and the light frames, so each sequence
 * is kept here to be loaded when its turn comes.
 */
#pragma once

#include "LQGiftShowAnimation.h"

// The high heel (type 2): flies in from the left after a pause, shakes,
// sparkles, glows once, then shrinks and fades.
class LQGiftHighHeelAnimation : public LQGiftShowAnimation
{
public:
    explicit LQGiftHighHeelAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    ui::View *aniLayer() const { return m_aniLayer.get(); }
    ui::ImageView *highHeelShakeImageView() const { return m_highHeelShakeImageView.get(); }
    ui::ImageView *highHeelBlingImageView() const { return m_highHeelBlingImageView.get(); }
    const QList<ui::Image> &highHeelShakeSequence() const { return m_highHeelShakeSequence; }
    const QList<ui::Image> &highHeelLightSequence() const { return m_highHeelLightSequence; }

protected:
    void cancelSteps() override;

private:
    void delayToStartBlingAnimation();
    void delayToStartLightAnimation();
    void delayToDismissAnimation();

    // Parent of both image views, so moving it carries shoe and sparkle together.
    ui::View::Ptr m_aniLayer;
    std::shared_ptr<ui::ImageView> m_highHeelShakeImageView;
    std::shared_ptr<ui::ImageView> m_highHeelBlingImageView;
    QList<ui::Image> m_highHeelShakeSequence;
    QList<ui::Image> m_highHeelLightSequence;
    platform::TimerHandle m_delayToStartBlingSequenceTimer;
    platform::TimerHandle m_delayToStartLightSequenceTiemr;
    platform::TimerHandle m_delayToDismissTimer;
};
