/*
 * Keeps the bookkeeping that full-screen gift shows share. A run number goes up at each start and
 * removal, and callbacks wrapped by whileCurrent(), including the steps from schedule(), compare
 * it before acting. Removal ends the run, cancels pending steps and then stops animations through
 * the whole view tree.
 */
#include "LQGiftShowAnimation.h"

#include "GradientLayer.h"
#include "ImageView.h"
#include "LayerAnimator.h"

#include <cmath>

void LQGiftShowAnimation::setupAnimationModel(const LQGiftAnimationModel::Ptr &model)
{
    LQGiftAnimation::setupAnimationModel(model);
    addGiftLabel();
}

void LQGiftShowAnimation::startGiftAnimation()
{
    // The number goes up before the base start, so callbacks wrapped from here on belong to the
    // new run and older ones fall silent.
    ++m_run;
    LQGiftAnimation::startGiftAnimation();
}

void LQGiftShowAnimation::removeGiftAnimation()
{
    LQGiftAnimation::removeGiftAnimation();
    // Completions that the stopped animations call now find the run over.
    ++m_run;
    cancelSteps();
    stopTree(*this);
}

QList<ui::Image> LQGiftShowAnimation::loadFrames(const QString &pattern)
{
    QList<ui::Image> frames;
    for (int index = 1;; ++index) {
        const QString name = pattern.arg(index);
        if (!ui::Image::exists(name))
            break;
        frames << ui::Image::named(name);
    }
    return frames;
}

qint64 LQGiftShowAnimation::durationMs(qsizetype frames, qreal framesPerSecond)
{
    // 25 frames at 10 per second last 2500 ms; the pace must not be zero.
    return qint64(std::llround(qreal(frames) * 1000.0 / framesPerSecond));
}

std::shared_ptr<ui::ImageView> LQGiftShowAnimation::addImageView(
    ui::View &parent, ui::ContentMode mode)
{
    auto view = std::make_shared<ui::ImageView>(parent.bounds());
    view->setContentMode(mode);
    parent.addSubview(view);
    return view;
}

void LQGiftShowAnimation::fadeLowerEdge(ui::View &band)
{
    auto mask = std::make_shared<ui::GradientLayer>(band.bounds());
    mask->setStartPoint(QPointF(0, 0.95));
    mask->setEndPoint(QPointF(0, 1));
    mask->setColors({ Qt::black, Qt::transparent });
    // The gradient covers 0.95 to 1 and starts fading a tenth of the way in: in a band 200 high,
    // from 191 down to 200.
    mask->setLocations({ 0.1, 1.0 });
    mask->setClipsToBounds(true);
    band.setMaskView(mask);
}

void LQGiftShowAnimation::stopTree(ui::View &view)
{
    ui::LayerAnimator::shared().removeAll(view);
    if (auto *images = dynamic_cast<ui::ImageView *>(&view))
        images->stopAnimating();
    // A copy: a stop callback may change the tree.
    const std::vector<ui::View::Ptr> children = view.subviews();
    for (const ui::View::Ptr &child : children)
        stopTree(*child);
}

void LQGiftShowAnimation::schedule(
    platform::TimerHandle &timer, qreal seconds, std::function<void()> step)
{
    timer = platform::RunLoop::main().after(
        qint64(std::llround(seconds * 1000)), whileCurrent(std::move(step)));
}

void LQGiftShowAnimation::reportEnd()
{
    if (didEndAnimation)
        didEndAnimation();
}
