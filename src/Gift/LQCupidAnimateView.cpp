/*
 * Plays a staged flight as a chain of layer animations: a rise, a short pause, a flight to the
 * upper right and a long hover that ends in the fly-off. startCupidAnimate clears what is left of
 * an earlier run, builds the stages once and starts the rise. From there animationDidStop drives
 * the chain, recognising the finished stage by its key on the cupid's layer and adding the next
 * one to all three layers. The arrow shot and the heart rain are timed against the hover by a
 * begin time and a delayed step.
 */
#include "LQCupidAnimateView.h"

#include "AnimationGroup.h"
#include "ContentsLayer.h"
#include "KeyframeAnimation.h"
#include "LQHeartRainFactory.h"
#include "LayerAnimator.h"
#include "Log.h"
#include "Screen.h"
#include "ViewAnimation.h"

#include <cmath>

namespace
{

constexpr qreal kSidePt = 120;
constexpr qreal kBelowPt = 100;
constexpr qreal kRiseSec = 0.75;
constexpr qreal kRiseTo = 0.6; // of the height
constexpr qreal kFlightPauseSec = 0.25;
constexpr qreal kFlightSec = 0.9;
constexpr qreal kHoverSec = 11.0;
constexpr qreal kMovementSec = 4.0;
constexpr qreal kSwellSec = 2.0;
constexpr qreal kWingCycleSec = 0.5;
constexpr int kBobs = 8;
constexpr qreal kBobPt = 7;
constexpr qreal kDipPt = 20;
constexpr qreal kFlyOffPt = 300;
constexpr qreal kShotSec = 0.3;
constexpr qreal kShotGroupSec = 0.6;
constexpr qreal kShotDelaySec = 5.4;
const QPointF kShotTarget(48, 60);
constexpr qreal kRainAfterSec = 4.0;
constexpr qreal kRainFadeSec = 1.0;

const QString kPath1 = QStringLiteral("path1");
const QString kPath2 = QStringLiteral("path2");
const QString kPath3 = QStringLiteral("path3");

std::shared_ptr<ui::KeyframeAnimation> positions(
    std::vector<ui::AnimationValue> points, qreal durationSec, ui::TimingFunction::Name timing)
{
    auto animation = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    animation->values = std::move(points);
    animation->durationSec = durationSec;
    animation->timingFunction = ui::TimingFunction::named(timing);
    return animation;
}

// Holds the last value after the end, so a layer stays where a stage left it, for example during
// the 0.25 s pause. The finished stage also stays attached under its key, which animationDidStop
// needs to recognise it.
template <class T> void keepEnd(T &animation)
{
    animation.fillMode = ui::Animation::FillMode::Forwards;
    animation.removedOnCompletion = false;
}

// What another layer plays of a stage: the same timing, no report.
template <class T> std::shared_ptr<T> followerCopy(const std::shared_ptr<T> &animation)
{
    // The copied didStop would still carry the original's pointer and so pass the check in
    // animationDidStop, starting the next stage once more for each follower. Clearing it leaves
    // the cupid's own animation as the sole reporter.
    auto copy = std::make_shared<T>(*animation);
    copy->didStart = {};
    copy->didStop = {};
    return copy;
}

} // namespace

LQCupidAnimateView::LQCupidAnimateView(const QRectF &frame)
    : View(frame)
{
    // Frames are numbered from 1 without gaps: loading ends at the first missing number, so with 1
    // to 12 and 14 present, 14 is not used.
    for (int index = 1;; ++index) {
        const QString name = QStringLiteral("cupid_movement_sequence_%1").arg(index);
        if (!ui::Image::exists(name))
            break;
        m_images << ui::Image::named(name).bitmap();
    }
    for (int index = 1;; ++index) {
        const QString name = QStringLiteral("cupid_wave_sequence_%1").arg(index);
        if (!ui::Image::exists(name))
            break;
        m_wingImages << ui::Image::named(name);
    }
}

LQCupidAnimateView::~LQCupidAnimateView() = default;

// All three layers share this frame, so one position path keeps them on top of each other. In a
// view 375 wide on a screen 667 high the scale is 1 and the frame is 120 square at (127.5, 475). A
// higher screen does not enlarge it.
QRectF LQCupidAnimateView::memberFrame() const
{
    // Sized by the screen's height, placed by the width (as the flight was drawn).
    const qreal s = std::min(ui::Screen::main().size().height() / 667.0, 1.0);
    const qreal w = width();
    return QRectF(w / 2 - s * kSidePt / 2, w + kBelowPt, s * kSidePt, s * kSidePt);
}

ui::ContentsLayer *LQCupidAnimateView::cupidView()
{
    if (!m_cupidView) {
        m_cupidView = std::make_shared<ui::ContentsLayer>(memberFrame());
        m_cupidView->setContents(
            ui::Image::named(QStringLiteral("cupid_movement_sequence_1")).bitmap());
        m_cupidView->setContentsGravity(ui::ContentsLayer::Gravity::ResizeAspect);
        addSubview(m_cupidView);
    }
    return m_cupidView.get();
}

ui::ImageView *LQCupidAnimateView::wingImageView()
{
    if (!m_wingImageView) {
        m_wingImageView = std::make_shared<ui::ImageView>(memberFrame());
        m_wingImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
        m_wingImageView->setImage(ui::Image::named(QStringLiteral("cupid_wave_sequence_1")));
        m_wingImageView->setAnimationImages(m_wingImages);
        m_wingImageView->setAnimationDurationMs(qint64(kWingCycleSec * 1000));
        m_wingImageView->setAnimationRepeatCount(0);
        addSubview(m_wingImageView);
    }
    return m_wingImageView.get();
}

ui::ImageView *LQCupidAnimateView::narrowView()
{
    if (!m_narrowView) {
        m_narrowView = std::make_shared<ui::ImageView>(memberFrame());
        m_narrowView->setImage(ui::Image::named(QStringLiteral("cupid_arrow")));
        // The layer itself stays invisible; the arrow shows through the opacity animation of the
        // shot.
        m_narrowView->setAlpha(0);
        addSubview(m_narrowView);
    }
    return m_narrowView.get();
}

template <class T> std::shared_ptr<T> LQCupidAnimateView::delegated(std::shared_ptr<T> animation)
{
    // The weak reference lets the view go while a stage still runs. weak_from_this needs a view
    // owned by a shared_ptr and is empty inside a constructor, which is why the stages are made at
    // the first start. The raw pointer serves as an identity to compare, and avoids an animation
    // that owns itself through its callback.
    std::weak_ptr<View> weak = weak_from_this();
    const ui::Animation *raw = animation.get();
    animation->didStop = [weak, raw](bool) {
        if (auto self = weak.lock())
            static_cast<LQCupidAnimateView *>(self.get())->animationDidStop(raw);
    };
    return animation;
}

void LQCupidAnimateView::makeStages(qreal w, qreal h)
{
    using Name = ui::TimingFunction::Name;
    const qreal x = (w / 2) * 1.6;
    // The hover point lies on a line through the arrow's target (48, 60) with slope 0.44. At a
    // width of 375, x is 300 and y0 is 252 * 0.44 + 60 = 170.88. startFire repeats this formula,
    // so both must change together.
    const qreal y0 = (x - 48) * 0.44 + 60;
    m_pathAnimation = delegated(positions(
        { QPointF(w / 2, h + kBelowPt), QPointF(w / 2, h * kRiseTo) }, kRiseSec, Name::EaseOut));
    m_pathAnimationRightUp = delegated(positions(
        { QPointF(w / 2, h * kRiseTo), QPointF(x, y0) }, kFlightSec, Name::EaseInEaseOut));
    for (auto *stage : { m_pathAnimation.get(), m_pathAnimationRightUp.get() })
        keepEnd(*stage);

    // Eight bobs, a dip and the flight off, each leg an equal share of the hover.
    std::vector<ui::AnimationValue> hover { QPointF(x, y0) };
    // One start point, 16 for the bobs and two for the exit make 19 points, or 18 legs of about
    // 0.61 s in the 11 s hover. With y0 at 170.88 the last point is at -129.12, above the top
    // edge.
    for (int bob = 0; bob < kBobs; ++bob) {
        hover.emplace_back(QPointF(x, y0 + kBobPt));
        hover.emplace_back(QPointF(x, y0));
    }
    hover.emplace_back(QPointF(x, y0 + kDipPt));
    hover.emplace_back(QPointF(x, y0 - kFlyOffPt));
    m_pathAnimationUpDown = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    m_pathAnimationUpDown->values = std::move(hover);

    auto movement = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("contents"));
    for (const QImage &image : std::as_const(m_images))
        movement->values.emplace_back(image);
    // The frames take 4 s and the swell below 2 s of the 11 s hover; keepEnd makes both hold their
    // last value for the rest.
    movement->timingFunction = ui::TimingFunction(1.0, 0.0, 0.49, 0.26);
    movement->durationSec = kMovementSec;
    keepEnd(*movement);

    m_scaleAnimation = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("transform.scale"));
    m_scaleAnimation->values = { 1.0, 1.05, 0.95, 1.1, 1.05, 1.25 };
    m_scaleAnimation->timingFunction = ui::TimingFunction::named(Name::EaseIn);
    m_scaleAnimation->durationSec = kSwellSec;
    keepEnd(*m_scaleAnimation);

    m_animateGroup3 = std::make_shared<ui::AnimationGroup>();
    m_animateGroup3->animations = { m_pathAnimationUpDown, movement, m_scaleAnimation };
    m_animateGroup3->durationSec = kHoverSec;
    keepEnd(*m_animateGroup3);
    delegated(m_animateGroup3);
}

void LQCupidAnimateView::startCupidAnimate()
{
    // The factory needs the parent view. Started without one, the flight runs without hearts, and
    // a later start tries again.
    if (!m_heartFactory && superview()) {
        m_heartFactory
            = std::make_unique<LQHeartRainFactory>(QStringLiteral("cupid_heart"), *superview());
    }
    // The arrow, then the wings, then the cupid: their stacking order.
    narrowView();
    wingImageView();
    cupidView();
    // Comes before any stage is added, so a restart finds no delayed step or stage of the previous
    // run.
    stopCupidAnimate();
    if (m_heartFactory)
        m_heartFactory->stopRain();

    // The stages are laid out from the size at the first start and then reused, so the view needs
    // its size by then. They must exist before startWingAnimation, which copies them.
    if (!m_animateGroup3)
        makeStages(width(), height());
    startWingAnimation();
    ui::LayerAnimator::shared().add(*m_cupidView, m_pathAnimation, kPath1);
    startFire();
}

void LQCupidAnimateView::startWingAnimation()
{
    if (!m_wingGroup3) {
        m_wingGroup3 = std::make_shared<ui::AnimationGroup>();
        // The movement frames are left out, since they are pictures of the cupid and the wings
        // play their own image cycle.
        m_wingGroup3->animations
            = { followerCopy(m_pathAnimationUpDown), followerCopy(m_scaleAnimation) };
        m_wingGroup3->durationSec = kHoverSec;
        keepEnd(*m_wingGroup3);
    }
    // stopCupidAnimate does not call stopAnimating, so a restart can find the wings still beating
    // and lets them go on.
    if (!m_wingImageView->isAnimating())
        m_wingImageView->startAnimating();
    ui::LayerAnimator::shared().add(
        *m_wingImageView, followerCopy(m_pathAnimation), QStringLiteral("wingAnimation"));
}

void LQCupidAnimateView::startFire()
{
    const qreal w = width();
    const qreal x = (w / 2) * 1.6;
    const qreal y0 = (x - 48) * 0.44 + 60;
    const QPointF from(x, y0 + 4);
    LQLog(QStringLiteral("cupid arrow from (%1, %2)").arg(from.x()).arg(from.y()));

    auto shot = positions({ from, kShotTarget }, kShotSec, ui::TimingFunction::Name::Linear);
    auto opacity = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    opacity->values = { 0.0, 0.0, 0.4, 1.0, 0.6, 0.3 };
    opacity->timingFunction = ui::TimingFunction(0.19, 0.68, 0.46, 0.68);
    opacity->durationSec = kShotSec;

    // Its begin time is absolute: fixed now, whenever the group is added.
    m_narrowGroup = std::make_shared<ui::AnimationGroup>();
    m_narrowGroup->animations = { shot, opacity };
    m_narrowGroup->durationSec = kShotGroupSec;
    m_narrowGroup->beginTimeSec = ui::LayerAnimator::mediaTime() + kShotDelaySec;
    m_narrowGroup->fillMode = ui::Animation::FillMode::Forwards;
    m_narrowGroup->removedOnCompletion = true;

    ui::LayerAnimator::shared().add(*m_narrowView, followerCopy(m_pathAnimation));
}

void LQCupidAnimateView::animationDidStop(const ui::Animation *animation)
{
    auto &animator = ui::LayerAnimator::shared();
    // A null animation has to be turned away here, as it would match an empty lookup below.
    if (!m_cupidView || !animation)
        return;
    if (animation == animator.animation(*m_cupidView, kPath1).get()) {
        // The handle is kept so that stopCupidAnimate can cancel the step; otherwise a flight
        // stopped during the pause would go on by itself.
        m_flightDelay = platform::RunLoop::main().after(qint64(kFlightPauseSec * 1000), [this] {
            auto &animator = ui::LayerAnimator::shared();
            animator.add(*m_cupidView, m_pathAnimationRightUp, kPath2);
            animator.add(*m_wingImageView, followerCopy(m_pathAnimationRightUp),
                QStringLiteral("wingPath2"));
            animator.add(
                *m_narrowView, followerCopy(m_pathAnimationRightUp), QStringLiteral("narrowPath2"));
        });
    } else if (animation == animator.animation(*m_cupidView, kPath2).get()) {
        animator.add(*m_cupidView, m_animateGroup3, kPath3);
        animator.add(*m_wingImageView, m_wingGroup3, QStringLiteral("wingPath3"));
        animator.add(*m_narrowView, m_narrowGroup, QStringLiteral("narrowPath3"));
        m_rainDelay = platform::RunLoop::main().after(qint64(kRainAfterSec * 1000), [this] {
            if (m_heartFactory)
                m_heartFactory->startRain();
        });
        if (m_heartFactory) {
            ui::View *rain = m_heartFactory->pastedView().get();
            // The fade waits 10 s and takes 1 s, so the hearts are gone just as the 11 s hover
            // ends.
            ui::ViewAnimation::animate(kRainFadeSec, kHoverSec - kRainFadeSec,
                ui::ViewAnimation::LayoutSubviews, [rain] { rain->setAlpha(0); });
        }
    } else if (animation == animator.animation(*m_cupidView, kPath3).get()) {
        if (animateFinishBlock)
            animateFinishBlock();
    }
}

void LQCupidAnimateView::stopCupidAnimate()
{
    m_flightDelay.cancel();
    m_rainDelay.cancel();
    auto &animator = ui::LayerAnimator::shared();
    // Views are created on first use, so a stop before the first start meets null pointers and
    // skips them.
    for (ui::View *view : { static_cast<ui::View *>(m_narrowView.get()),
             static_cast<ui::View *>(m_wingImageView.get()),
             static_cast<ui::View *>(m_cupidView.get()) })
        if (view)
            animator.removeAll(*view);
}

// Goes further than stopCupidAnimate, which leaves the wing beat and the rain running.
void LQCupidAnimateView::stopAll()
{
    stopCupidAnimate();
    if (m_wingImageView)
        m_wingImageView->stopAnimating();
    if (m_heartFactory) {
        m_heartFactory->stopRain();
        ui::LayerAnimator::shared().removeAll(*m_heartFactory->pastedView());
    }
}
