#pragma once

#include "View.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class LQFlowerRainFactory;

namespace ui
{
class Animation;
class AnimationGroup;
class BasicAnimation;
class ContentsLayer;
class ImageView;
class KeyframeAnimation;
} // namespace ui

// The wine scene: a bottle rises out of its rack, tilts and pours three
// times, moving between the pours, then flowers rain over the gift. Each
// step starts from the end of the one before (compared by identity with the
// animation kept under its key); the animations are built once and replayed.
class LQWineAnimateView : public ui::View
{
public:
    static constexpr qreal kDefaultRainFlowDurationSec = 4.0;

    explicit LQWineAnimateView(const QRectF &frame = {});
    ~LQWineAnimateView() override;

    void startAnimation();
    // Back to the still pictures: every animation of the scene removed.
    void stopAnimation();
    // The scene stopped and its rain gone, its end timer with it.
    void stopAll();

    qreal rainFlowDuration() const { return m_rainFlowDuration; }
    void setRainFlowDuration(qreal seconds) { m_rainFlowDuration = seconds; }
    std::function<void()> didEndWineAnimate;

    ui::ImageView *bottleImgView() const { return m_bottleImgView.get(); }
    ui::ContentsLayer *wineImgView() const { return m_wineImgView.get(); }
    LQFlowerRainFactory *flowerFactory() const { return m_flowerFactory.get(); }
    const QList<QImage> &wineImages() const { return m_wineImages; }
    const QList<QImage> &secondWineImages() const { return m_secondWineImages; }
    const QList<QImage> &thirdWineImages() const { return m_thirdWineImages; }

private:
    void wineAnimate();
    void makeAnimations();
    void animationDidStop(const ui::Animation *animation);
    void startFlowerRain();
    template <class T> std::shared_ptr<T> delegated(std::shared_ptr<T> animation);

    std::shared_ptr<ui::ImageView> m_rackImgViewBack;
    std::shared_ptr<ui::ImageView> m_bottleImgView;
    std::shared_ptr<ui::ImageView> m_rackImgView;
    std::shared_ptr<ui::ContentsLayer> m_wineImgView;
    std::shared_ptr<ui::ImageView> m_flowerImagView;
    QList<QImage> m_wineImages;
    QList<QImage> m_secondWineImages;
    QList<QImage> m_thirdWineImages;
    std::shared_ptr<ui::KeyframeAnimation> m_wineAnimation;
    std::shared_ptr<ui::KeyframeAnimation> m_secondWineAnimation;
    std::shared_ptr<ui::KeyframeAnimation> m_thirdWineAnimation;
    std::shared_ptr<ui::BasicAnimation> m_transformAnim;
    std::shared_ptr<ui::BasicAnimation> m_transformBackAnim;
    std::shared_ptr<ui::KeyframeAnimation> m_moveRightAnimation;
    std::shared_ptr<ui::AnimationGroup> m_animateGroup;
    std::shared_ptr<ui::AnimationGroup> m_moveRightGroup;
    std::shared_ptr<ui::AnimationGroup> m_backAnimationGroup;
    std::unique_ptr<LQFlowerRainFactory> m_flowerFactory;
    qreal m_rainFlowDuration = kDefaultRainFlowDurationSec;
};
