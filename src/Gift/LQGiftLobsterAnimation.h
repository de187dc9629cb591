/*
 * Declares an effect split into an overridden start and end with private delayed steps between
 * them. Each of those steps has a timer handle of its own, so one can be cancelled without
 * touching the others.
 */
#pragma once

#include "LQGiftShowAnimation.h"

// The lobster (type 4): slides in from the left, falls, rests while its light
// loop starts, shakes once, stays, then shrinks and fades.
class LQGiftLobsterAnimation : public LQGiftShowAnimation
{
public:
    explicit LQGiftLobsterAnimation(const QRectF &frame = {});

    void startGiftAnimation() override;
    void endGiftAnimation() override;

    // The getters lend plain pointers and references. Ownership stays with the members below, so
    // callers must not delete them or keep them longer than this object.
    ui::View *aniLayer() const { return m_aniLayer.get(); }
    ui::ImageView *lobsterImageView() const { return m_lobsterImageView.get(); }
    ui::ImageView *lobsterLightImageView() const { return m_lobsterLightImageView.get(); }
    const QList<ui::Image> &lobsterFallSequence() const { return m_lobsterFallSequence; }
    const QList<ui::Image> &lobsterShakeSequence() const { return m_lobsterShakeSequence; }

protected:
    void cancelSteps() override;

private:
    void delayToStartLightAnimation();
    void delayToStartShakeAnimation();
    void delayToStartDismissAnimation();

    ui::View::Ptr m_aniLayer;
    std::shared_ptr<ui::ImageView> m_lobsterImageView;
    std::shared_ptr<ui::ImageView> m_lobsterLightImageView;
    QList<ui::Image> m_lobsterFallSequence;
    QList<ui::Image> m_lobsterShakeSequence;
    platform::TimerHandle m_delayToStartLightTimer;
    platform::TimerHandle m_delayToStartShakeTimer;
    platform::TimerHandle m_delayToDismissTimer;
};
