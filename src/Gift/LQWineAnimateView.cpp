/*
 * Plays the wine scene as a chain of keyed animations on two views, the bottle and the pour layer.
 * startAnimation clears what is left of an earlier run and adds the rise; from then on
 * animationDidStop recognises the step that ended and adds the next one, until the third pour
 * leads to startFlowerRain. The animations are shared by all runs, so a timing changed for one
 * step has to be put back before the next run.
 */
#include "LQWineAnimateView.h"

#include "AnimationGroup.h"
#include "BasicAnimation.h"
#include "ContentsLayer.h"
#include "ImageView.h"
#include "KeyframeAnimation.h"
#include "LQFlowerRainFactory.h"
#include "LayerAnimator.h"

#include <QtMath>

namespace
{

constexpr qreal kPourSec = 0.8;
constexpr qreal kThirdPourSec = 1.5;
constexpr qreal kWineViewRiseSec = 1.0;
constexpr qreal kMoveSec = 1.5;
constexpr qreal kBackSec = 2.0;
constexpr qreal kTurnSec = 1.0;
constexpr qreal kTiltLateSec = 0.5; // the tilt's start within the move
// 0.28 of a half turn is 50.4 degrees.
constexpr qreal kTiltRad = 0.28 * M_PI;
constexpr qreal kMoveRightShare = 0.22666666666666666;

// The bottle's steps and the pour layer's steps are stored under these keys; animationDidStop
// finds out which step ended by looking them up.
const QString kUp = QStringLiteral("upAnimate");
const QString kOnce = QStringLiteral("onceWine");
const QString kMove = QStringLiteral("moveBottle");
const QString kSecond = QStringLiteral("secondWine");
const QString kBack = QStringLiteral("backBottle");
const QString kThird = QStringLiteral("thirdWine");

// Both ends are included: 0 to 12 gives 13 frames.
QList<QImage> wineFrames(int first, int last)
{
    QList<QImage> frames;
    for (int i = first; i <= last; ++i)
        frames << ui::Image::named(QStringLiteral("wine_%1").arg(i)).bitmap();
    return frames;
}

// Holds the end pose on the view and leaves the animation under its key, where animationDidStop
// still has to find it after it has ended.
template <class T> void wineKeepEnd(T &animation)
{
    animation.fillMode = ui::Animation::FillMode::Forwards;
    animation.removedOnCompletion = false;
}

std::shared_ptr<ui::KeyframeAnimation> line(
    const QPointF &from, const QPointF &to, qreal durationSec)
{
    auto animation = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    animation->values = { from, to };
    animation->durationSec = durationSec;
    wineKeepEnd(*animation);
    return animation;
}

std::shared_ptr<ui::BasicAnimation> turnTo(qreal radians)
{
    auto animation = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform"));
    animation->toValue = QTransform().rotateRadians(radians);
    animation->durationSec = kTurnSec;
    wineKeepEnd(*animation);
    return animation;
}

// Adds the picture on top of what is already there, so the constructor's call order is the
// stacking order.
std::shared_ptr<ui::ImageView> still(ui::View &scene, const QRectF &frame, const char *name)
{
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    view->setImage(ui::Image::named(QString::fromLatin1(name)));
    scene.addSubview(view);
    return view;
}

} // namespace

LQWineAnimateView::LQWineAnimateView(const QRectF &frame)
    : View(frame)
{
    // The bottle lies between the two rack pictures, with the pour and the flowers above them. In
    // a scene 375 wide the bottle's frame starts at x = 70 and is 201.6 wide.
    const qreal w = width();
    const qreal h = height();
    m_rackImgViewBack = still(*this, bounds(), "hongjiu_jiujia2");
    m_bottleImgView = still(*this,
        QRectF(
            w * 0.18666666666666668, h * 0.26666666666666666, w * 0.5376, h * 0.5814432989690722),
        "hongjiu_jiuping");
    m_rackImgView = still(*this, bounds(), "hongjiu_jiujia1");
    m_wineImgView = std::make_shared<ui::ContentsLayer>(bounds());
    m_wineImgView->setContentsGravity(ui::ContentsLayer::Gravity::ResizeAspectFill);
    m_wineImgView->setContents(ui::Image::named(QStringLiteral("wine_0")).bitmap());
    addSubview(m_wineImgView);
    m_flowerImagView = still(*this, bounds(), "hongjiu_hua");
}

// Defined here because the unique_ptr needs the complete LQFlowerRainFactory, which the header
// just declares.
LQWineAnimateView::~LQWineAnimateView() = default;

template <class T> std::shared_ptr<T> LQWineAnimateView::delegated(std::shared_ptr<T> animation)
{
    // This is empty until a shared_ptr owns the scene, so the animations must not be built in the
    // constructor. The raw pointer serves for comparison; a shared one would make the animation
    // hold itself.
    std::weak_ptr<View> weak = weak_from_this();
    const ui::Animation *raw = animation.get();
    animation->didStop = [weak, raw](bool) {
        if (auto self = weak.lock())
            static_cast<LQWineAnimateView *>(self.get())->animationDidStop(raw);
    };
    return animation;
}

void LQWineAnimateView::startAnimation()
{
    stopAnimation();
    if (m_flowerFactory)
        m_flowerFactory->stopRain();
    wineAnimate();
}

void LQWineAnimateView::stopAnimation()
{
    // A stop in the middle of the move would otherwise leave the 0.5 s delay on the tilt, which
    // the next rise uses too.
    if (m_transformAnim)
        m_transformAnim->beginTimeSec = 0;
    auto &animator = ui::LayerAnimator::shared();
    for (ui::View *view : { static_cast<ui::View *>(m_wineImgView.get()),
             static_cast<ui::View *>(m_bottleImgView.get()),
             static_cast<ui::View *>(m_rackImgView.get()),
             static_cast<ui::View *>(m_rackImgViewBack.get()) })
        animator.removeAll(*view);
}

void LQWineAnimateView::stopAll()
{
    stopAnimation();
    // stopAnimation does not touch the rain, so it is taken away here.
    if (m_flowerFactory) {
        // A factory that goes takes its end timer with it.
        m_flowerFactory->pastedView()->removeFromSuperview();
        m_flowerFactory.reset();
    }
}

void LQWineAnimateView::makeAnimations()
{
    m_wineImages = wineFrames(0, 12);
    m_secondWineImages = wineFrames(48, 61);
    m_thirdWineImages = wineFrames(80, 113);
    auto pour = [this](const QList<QImage> &frames, qreal durationSec) {
        auto animation = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("contents"));
        for (const QImage &frame : frames)
            animation->values.emplace_back(frame);
        animation->durationSec = durationSec;
        wineKeepEnd(*animation);
        return delegated(animation);
    };
    m_wineAnimation = pour(m_wineImages, kPourSec);
    m_secondWineAnimation = pour(m_secondWineImages, kPourSec);
    m_thirdWineAnimation = pour(m_thirdWineImages, kThirdPourSec);

    // The bottle rests at c, is raised to p and moves on to q. In a scene of 375 by 600, c is
    // about (170.8, 334.4), p (87.4, 167.2) and q (172.4, 167.2).
    const QPointF c = m_bottleImgView->center();
    const QPointF p(c.x() * 0.5 + 2, c.y() * 0.5);
    const QPointF q(p.x() + width() * kMoveRightShare, p.y());
    // This one tilt object sits in both the rise and the move group, so its beginTimeSec has to be
    // right before either group is added.
    m_transformAnim = turnTo(kTiltRad);
    m_transformBackAnim = turnTo(0);
    auto group = [this](std::vector<std::shared_ptr<ui::Animation>> animations, qreal durationSec) {
        auto g = std::make_shared<ui::AnimationGroup>();
        g->animations = std::move(animations);
        g->durationSec = durationSec;
        wineKeepEnd(*g);
        return delegated(g);
    };
    m_animateGroup = group({ line(c, p, kWineViewRiseSec), m_transformAnim }, kWineViewRiseSec);
    m_moveRightAnimation = line(p, q, kMoveSec);
    // Within 1.5 s the bottle turns upright from 0 to 1.0 s and, with the delay set in
    // animationDidStop, tilts again from 0.5 to 1.5 s.
    m_moveRightGroup
        = group({ m_moveRightAnimation, m_transformBackAnim, m_transformAnim }, kMoveSec);
    auto down = line(q, QPointF(q.x(), c.y()), kTurnSec);
    // The bottle turns upright during the first second and sinks during the second one, which
    // fills kBackSec.
    down->beginTimeSec = kTurnSec;
    m_backAnimationGroup = group({ down, m_transformBackAnim }, kBackSec);
}

void LQWineAnimateView::wineAnimate()
{
    // Built at the first play from the bottle's centre and the scene's width at that moment, then
    // reused.
    if (!m_animateGroup)
        makeAnimations();
    ui::LayerAnimator::shared().add(*m_bottleImgView, m_animateGroup, kUp);
}

// The order is rise, first pour, move, second pour, return, third pour, rain. The last test asks
// just whether the third pour is on its layer, so it has to stay behind the five identity tests.
void LQWineAnimateView::animationDidStop(const ui::Animation *animation)
{
    auto &animator = ui::LayerAnimator::shared();
    auto is = [&](const ui::View &view, const QString &key) {
        return animation == animator.animation(view, key).get();
    };
    ui::View &bottle = *m_bottleImgView;
    ui::View &pour = *m_wineImgView;
    if (is(bottle, kUp)) {
        animator.add(pour, m_wineAnimation, kOnce);
    } else if (is(pour, kOnce)) {
        // Set before the group is added, so that the tilt starts 0.5 s into the move; the next
        // branch puts it back to 0 for a replay.
        m_transformAnim->beginTimeSec = kTiltLateSec;
        animator.add(bottle, m_moveRightGroup, kMove);
    } else if (is(bottle, kMove)) {
        m_transformAnim->beginTimeSec = 0;
        animator.add(pour, m_secondWineAnimation, kSecond);
    } else if (is(pour, kSecond)) {
        animator.add(bottle, m_backAnimationGroup, kBack);
    } else if (is(bottle, kBack)) {
        animator.add(pour, m_thirdWineAnimation, kThird);
    } else if (animator.animation(pour, kThird)) {
        startFlowerRain();
    }
}

void LQWineAnimateView::startFlowerRain()
{
    if (!m_flowerFactory) {
        // The rain falls over the scene's grandparent. Without one no rain starts, and
        // didEndWineAnimate is not called.
        ui::View *gift = superview() ? superview()->superview() : nullptr;
        if (!gift)
            return;
        m_flowerFactory = std::make_unique<LQFlowerRainFactory>(
            QStringList {
                QStringLiteral("flower1"), QStringLiteral("flower2"), QStringLiteral("flower3") },
            *gift);
        std::weak_ptr<View> weak = weak_from_this();
        m_flowerFactory->setDidEndRainBlock([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            auto *scene = static_cast<LQWineAnimateView *>(self.get());
            if (scene->didEndWineAnimate)
                scene->didEndWineAnimate();
            // The factory is checked again because didEndWineAnimate may have called stopAll,
            // which drops it.
            if (scene->m_flowerFactory)
                scene->m_flowerFactory->stopRain();
        });
    }
    // Set at each start, so a changed duration counts from the next rain on.
    m_flowerFactory->setRainDuration(m_rainFlowDuration);
    m_flowerFactory->startRain();
}
