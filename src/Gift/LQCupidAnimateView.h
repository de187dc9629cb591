#pragma once

#include "ImageView.h"
#include "RunLoop.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class LQHeartRainFactory;

namespace ui
{
class AnimationGroup;
class ContentsLayer;
class KeyframeAnimation;
class Animation;
} // namespace ui

// The cupid's flight: it rises, flies to the upper right, hovers while its
// movement frames play and shoots an arrow to the upper left, lets hearts
// rain, then flies off. Each stage starts from the end of the cupid's own
// stage animation; the wings and the arrow follow with copies.
class LQCupidAnimateView : public ui::View
{
public:
    explicit LQCupidAnimateView(const QRectF &frame = {});
    ~LQCupidAnimateView() override;

    // Starts (or restarts) the whole flight.
    void startCupidAnimate();
    // Takes the stages off the arrow, the wings and the cupid, and drops the
    // delayed steps of the current flight.
    void stopCupidAnimate();
    // Stops the flight and the rain: nothing of it keeps running.
    void stopAll();

    ui::ContentsLayer *cupidView();
    ui::ImageView *wingImageView();
    ui::ImageView *narrowView();
    LQHeartRainFactory *heartFactory() const { return m_heartFactory.get(); }
    const QList<QImage> &images() const { return m_images; }
    const QList<ui::Image> &wingImages() const { return m_wingImages; }
    const std::shared_ptr<ui::AnimationGroup> &narrowGroup() const { return m_narrowGroup; }

    std::function<void()> animateFinishBlock;

private:
    void makeStages(qreal w, qreal h);
    void startWingAnimation();
    void startFire();
    void animationDidStop(const ui::Animation *animation);
    QRectF memberFrame() const;
    template <class T> std::shared_ptr<T> delegated(std::shared_ptr<T> animation);

    std::shared_ptr<ui::ContentsLayer> m_cupidView;
    std::shared_ptr<ui::ImageView> m_wingImageView;
    std::shared_ptr<ui::ImageView> m_narrowView;
    QList<QImage> m_images;
    QList<ui::Image> m_wingImages;
    std::shared_ptr<ui::KeyframeAnimation> m_pathAnimation;
    std::shared_ptr<ui::KeyframeAnimation> m_pathAnimationRightUp;
    std::shared_ptr<ui::KeyframeAnimation> m_pathAnimationUpDown;
    std::shared_ptr<ui::KeyframeAnimation> m_scaleAnimation;
    std::shared_ptr<ui::AnimationGroup> m_animateGroup3;
    std::shared_ptr<ui::AnimationGroup> m_wingGroup3;
    std::shared_ptr<ui::AnimationGroup> m_narrowGroup;
    std::unique_ptr<LQHeartRainFactory> m_heartFactory;
    platform::TimerHandle m_flightDelay; // 0.25 s between the rise and the flight
    platform::TimerHandle m_rainDelay; // the rain 4.0 s into the hover
};
