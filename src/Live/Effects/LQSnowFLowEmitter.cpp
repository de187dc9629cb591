/*
 * Lets images fall like snow from a line above the view for a limited time. startSnowing builds a
 * new emitter layer, fades it in and schedules stopSnowing after snowTime seconds. stopSnowing
 * moves the emission point away but leaves the layer in place, so particles already out can
 * finish, and schedules removeAnimation, which detaches the view and drops the layer. A new start
 * is possible at any of these stages.
 */
#include "LQSnowFLowEmitter.h"

#include "KeyframeAnimation.h"
#include "LQThemeImageCenter.h"
#include "LayerAnimator.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr qreal kBirthRate = 2.0;
constexpr qreal kLifetimeSec = 120.0;
constexpr qreal kScaleRange = 0.5;
constexpr qreal kScaleSpeed = 0.15;
constexpr qreal kVelocity = -10;
constexpr qreal kVelocityRange = 10;
constexpr qreal kYAcceleration = 50;
// The same direction as +90 degrees; the negative velocity above reverses it.
constexpr qreal kEmissionAngle = -3 * std::numbers::pi / 2;
constexpr qreal kEmissionRange = std::numbers::pi / 2;
constexpr qreal kSpinRange = std::numbers::pi / 20;
constexpr qreal kFadeInSec = 0.8;
const QString kShowKey = QStringLiteral("show");

// A cell whose particles live `speed` times as fast as the layer's clock.
ui::EmitterCell snowCell(const ui::Image &image, qreal speed)
{
    // Speeding up must leave the paths unchanged, so rates and velocities grow with speed, the
    // lifetime shrinks by it and the acceleration grows with its square. At speed 2 there are 4
    // births a second for 60 s, still 240 particles, and an acceleration of 200.
    ui::EmitterCell cell;
    cell.contents = image.bitmap();
    cell.birthRate = kBirthRate * speed;
    cell.lifetimeSec = kLifetimeSec / speed;
    // Not scaled, like the two angles below: these values contain no time.
    cell.scaleRange = kScaleRange;
    cell.scaleSpeed = kScaleSpeed * speed;
    cell.velocity = kVelocity * speed;
    cell.velocityRange = kVelocityRange * speed;
    cell.yAcceleration = kYAcceleration * speed * speed;
    cell.emissionLongitude = kEmissionAngle;
    cell.emissionRange = kEmissionRange;
    cell.spinRange = kSpinRange * speed;
    return cell;
}
} // namespace

LQSnowFLowEmitter::LQSnowFLowEmitter(const QRectF &frame)
    : ui::View(frame)
    , snowImages([] { return LQThemeImageCenter::sharedCenter().activityRedPackets(); })
{
    setUserInteractionEnabled(false);
    initEmitter();
}

void LQSnowFLowEmitter::initEmitter()
{
    const qreal w = bounds().width();
    auto layer = std::make_shared<ui::EmitterLayer>(bounds());
    layer->setUserInteractionEnabled(false);
    layer->setEmitterPosition(QPointF(w / 2, -kEmitterAbovePt));
    // Zero height and full width make a line, so particles start along the whole top edge.
    layer->setEmitterSize(QSizeF(w, 0));
    layer->setEmitterShape(ui::EmitterLayer::Shape::Line);
    layer->setEmitterMode(ui::EmitterLayer::Mode::Outline);
    layer->setRenderMode(ui::EmitterLayer::RenderMode::OldestLast);
    std::vector<ui::EmitterCell> cells;
    // The images are asked for again at each build, so a changed supplier takes effect with the
    // next start. No supplier means a layer without cells.
    const QList<ui::Image> images = snowImages ? snowImages() : QList<ui::Image>();
    for (const auto &image : images)
        cells.push_back(snowCell(image, float(makeSpeed)));
    layer->setCells(std::move(cells));
    m_snowEmitterLayer = std::move(layer);
}

void LQSnowFLowEmitter::startSnowing()
{
    // The old layer has to be detached before initEmitter overwrites the pointer, or it would stay
    // in the view with no way to reach it.
    if (m_snowEmitterLayer) {
        ui::LayerAnimator::shared().removeAll(*m_snowEmitterLayer);
        m_snowEmitterLayer->removeFromSuperview();
    }
    // Built anew to pick up the present bounds, images and speed.
    initEmitter();
    m_timer = {}; // a start during the fall-out keeps the view
    m_snowEmitterLayer->setEmitterPosition(QPointF(bounds().width() / 2, -kEmitterAbovePt));

    auto fadeIn = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    fadeIn->values = { 0.0, 0.3, 0.7, 1.0 };
    fadeIn->durationSec = kFadeInSec;
    fadeIn->removedOnCompletion = false;
    fadeIn->fillMode = ui::Animation::FillMode::Forwards;
    ui::LayerAnimator::shared().add(*m_snowEmitterLayer, fadeIn, kShowKey);
    addSubview(m_snowEmitterLayer);

    // Seconds become whole milliseconds: 2.5 gives 2500.
    m_autoStopTimer = platform::RunLoop::main().after(
        qint64(std::llround(snowTime * 1000)), [this] { stopSnowing(); });
}

void LQSnowFLowEmitter::stopSnowing()
{
    if (m_snowEmitterLayer)
        m_snowEmitterLayer->setEmitterPosition(kOutOfSightPoint);
    // A second call sets the timer anew, so the removal delay counts from the latest stop.
    m_timer = platform::RunLoop::main().after(kRemovalDelayMs, [this] { removeAnimation(); });
}

void LQSnowFLowEmitter::removeAnimation()
{
    // The superview may hold the last reference.
    const auto self = weak_from_this().lock();
    removeFromSuperview();
    if (m_snowEmitterLayer) {
        ui::LayerAnimator::shared().removeAll(*m_snowEmitterLayer);
        m_snowEmitterLayer->removeFromSuperview();
        // The null pointer tells a later start or stop that there is no layer to handle.
        m_snowEmitterLayer.reset();
    }
}
