/*
 * Turns plain changes to views into animations. The animate calls end up in run(), which executes
 * the changes under a ViewChangeRecorder, compares each recorded view's state before and after,
 * and hands one animation per changed property to the LayerAnimator. A shared BlockCompletion
 * counts those animations, so the caller hears back once. transition() works without a recorder:
 * it builds one animation group for the view that leaves and one for the view that arrives.
 */
#include "ViewAnimation.h"

#include "AnimationGroup.h"
#include "BasicAnimation.h"
#include "LayerAnimator.h"
#include "RunLoop.h"
#include "SpringAnimation.h"
#include "ViewChangeRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui
{

namespace
{

// Curves and transitions are numbers packed into bit fields, not single flags, and must be masked
// before comparing: CurveLinear is 3, which contains the bits of both CurveEaseIn and
// CurveEaseOut.
constexpr unsigned kCurveMask = 3u << 16;
constexpr unsigned kTransitionMask = 7u << 20;

// Calls the block's completion once, when the last of its animations stops.
struct BlockCompletion {
    int remaining = 0;
    bool finished = true;
    ViewAnimation::Completion completion;

    // Counts an animation in and returns the callback that counts it out. The callbacks share
    // ownership of the block, which keeps it alive after run() returns. One unfinished stop is
    // enough to spoil the result: stops of true, false, true call the completion on the third with
    // false.
    static std::function<void(bool)> track(const std::shared_ptr<BlockCompletion> &block)
    {
        ++block->remaining;
        return [block](bool finished) {
            block->finished = block->finished && finished;
            if (--block->remaining == 0 && block->completion)
                block->completion(block->finished);
        };
    }
};

TimingFunction curveOf(unsigned options)
{
    switch (options & kCurveMask) {
    case ViewAnimation::CurveEaseIn:
        return TimingFunction::named(TimingFunction::Name::EaseIn);
    case ViewAnimation::CurveEaseOut:
        return TimingFunction::named(TimingFunction::Name::EaseOut);
    case ViewAnimation::CurveLinear:
        return TimingFunction::linear();
    // CurveEaseInOut is 0, so options that name no curve also end here.
    default:
        return TimingFunction::named(TimingFunction::Name::EaseInEaseOut);
    }
}

// The properties a block animates, with how each is read from a state.
struct AnimatedProperty {
    const char *keyPath;
    AnimationValue (*read)(const LayerState &);
};

const AnimatedProperty kProperties[] = {
    { "position", [](const LayerState &s) -> AnimationValue { return s.center; } },
    { "bounds", [](const LayerState &s) -> AnimationValue { return s.bounds; } },
    { "transform", [](const LayerState &s) -> AnimationValue { return s.transform; } },
    { "opacity", [](const LayerState &s) -> AnimationValue { return s.alpha; } },
    { "backgroundColor", [](const LayerState &s) -> AnimationValue { return s.backgroundColor; } },
};

// Without AllowUserInteraction the view ignores touches while the animation runs.
void blockTouchesUntilStop(View &view, BasicAnimation &animation)
{
    // Every begin is paired with one end, sent when the animation stops, finished or not. This
    // wraps the didStop already in place, so it has to come after the block's tracking callback is
    // set; touches are given back before the block's completion can run.
    view.beginIgnoringTouches();
    std::weak_ptr<View> weak = view.weak_from_this();
    animation.didStop = [weak, stop = std::move(animation.didStop)](bool finished) {
        if (auto v = weak.lock())
            v->endIgnoringTouches();
        if (stop)
            stop(finished);
    };
}

void finishLater(qreal delaySec, ViewAnimation::Completion completion)
{
    if (!completion)
        return;
    // Going through the run loop means the completion never runs inside the caller's own animate()
    // or transition() call. A delay of 0.25 s becomes 250 ms.
    platform::RunLoop::main()
        .after(qint64(std::llround(delaySec * 1000)), [completion] { completion(true); })
        .detach();
}

} // namespace

void ViewAnimation::animate(qreal durationSec, qreal delaySec, unsigned options,
    const Changes &changes, Completion completion)
{
    run(durationSec, delaySec, options, nullptr, changes, std::move(completion));
}

void ViewAnimation::animate(qreal durationSec, const Changes &changes, Completion completion)
{
    run(durationSec, 0, 0, nullptr, changes, std::move(completion));
}

void ViewAnimation::animateWithSpring(qreal durationSec, qreal delaySec, qreal dampingRatio,
    qreal initialVelocity, unsigned options, const Changes &changes, Completion completion)
{
    const Spring spring { dampingRatio, initialVelocity };
    run(durationSec, delaySec, options, &spring, changes, std::move(completion));
}

void ViewAnimation::performWithoutAnimation(const Changes &changes)
{
    // As the innermost recorder this one receives the changes and drops them, so an animation
    // block around the call does not animate them.
    ViewChangeRecorder swallow(false);
    if (changes)
        changes();
}

void ViewAnimation::run(qreal durationSec, qreal delaySec, unsigned options, const Spring *spring,
    const Changes &changes, Completion completion)
{
    std::vector<ViewChangeRecorder::Change> recorded;
    {
        ViewChangeRecorder recorder;
        if (changes)
            changes();
        if (options & LayoutSubviews) {
            // Layout can change further views, which appends to the list being walked. Indexing
            // survives the reallocation, and reading the size each time lays out the newly
            // recorded views too.
            for (size_t i = 0; i < recorder.changes().size(); ++i) {
                if (auto view = recorder.changes()[i].owner.lock())
                    view->layoutIfNeeded();
            }
        }
        // Copied out because the recorder ends with this scope; changes made from here on no
        // longer count as part of the block.
        recorded = recorder.changes();
    }
    LayerAnimator &animator = LayerAnimator::shared();
    auto block = std::make_shared<BlockCompletion>();
    block->completion = std::move(completion);
    const qreal now = LayerAnimator::mediaTime();
    // Each animation is tracked before any is added, so a replaced one cannot
    // finish the block early.
    std::vector<std::pair<View::Ptr, std::shared_ptr<BasicAnimation>>> created;
    for (const auto &change : recorded) {
        View::Ptr view = change.owner.lock();
        // A duration of zero creates no animations: the model already holds the new values, and
        // only the completion is left to deliver.
        if (!view || durationSec <= 0)
            continue;
        const LayerState &after = view->layer();
        // A view already animating starts from where it is drawn.
        const LayerState &start
            = animator.hasAnimations(*view) ? view->presentationLayer() : change.before;
        for (const AnimatedProperty &property : kProperties) {
            const AnimationValue to = property.read(after);
            // Compares the model before and after, not what is on screen. An alpha set from 1 to 0
            // and back to 1 within the block gets no animation, even if an earlier one is still
            // running.
            if (property.read(change.before) == to)
                continue;
            const AnimationValue from = property.read(start);
            std::shared_ptr<BasicAnimation> animation;
            if (spring) {
                auto springAnimation = std::make_shared<SpringAnimation>(property.keyPath);
                // This also sets the animation's duration. The curve in the options has no effect
                // on a spring.
                springAnimation->setDampingRatio(spring->dampingRatio, durationSec);
                springAnimation->initialVelocity = spring->initialVelocity;
                animation = springAnimation;
            } else {
                animation = std::make_shared<BasicAnimation>(property.keyPath);
                animation->durationSec = durationSec;
                animation->timingFunction = curveOf(options);
            }
            animation->fromValue = from;
            animation->toValue = to;
            // The model has its new value already, so the backwards fill is there to show the old
            // one during the delay. With a negative delay of -0.2 and a clock at 10, the begin
            // time is 9.8.
            if (delaySec > 0) {
                animation->beginTimeSec = now + delaySec;
                animation->fillMode = Animation::FillMode::Backwards;
            } else if (delaySec < 0) {
                // Begun that long ago, part way through; no earlier than the
                // clock's start (a begin time of 0 would mean "when added").
                animation->beginTimeSec
                    = std::max(now + delaySec, std::numeric_limits<qreal>::min());
            }
            if (options & Repeat)
                animation->repeatCount = Animation::kForever;
            animation->autoreverses = options & Autoreverse;
            animation->didStop = BlockCompletion::track(block);
            created.emplace_back(view, animation);
        }
    }
    // No animation will stop and report, so the completion is scheduled here instead, after the
    // same delay.
    if (created.empty()) {
        finishLater(delaySec, std::move(block->completion));
        return;
    }
    for (auto &[view, animation] : created) {
        if (!(options & AllowUserInteraction))
            blockTouchesUntilStop(*view, *animation);
        // Keyed by property, so a later block that animates the same property of this view
        // replaces this animation and leaves the others running.
        animator.add(*view, animation, animation->keyPath().name);
    }
}

void ViewAnimation::transition(const View::Ptr &from, const View::Ptr &to, qreal durationSec,
    unsigned options, Completion completion)
{
    // Without a superview to work in, or a view to show, nothing is animated and the completion
    // still reports true.
    View *parent = from ? from->superview() : nullptr;
    if (!parent || !to) {
        finishLater(0, std::move(completion));
        return;
    }
    // A view already in the same parent keeps its place in the order.
    if (to->superview() != parent)
        parent->insertSubviewAbove(to, from.get());
    const qreal half = durationSec / 2;
    using Fill = Animation::FillMode;
    const auto part = [](const char *keyPath, qreal fromValue, qreal toValue, qreal begin,
                          qreal duration, TimingFunction::Name curve, Fill fill = Fill::Removed) {
        auto a = std::make_shared<BasicAnimation>(keyPath);
        a->fromValue = fromValue;
        a->toValue = toValue;
        a->beginTimeSec = begin;
        a->durationSec = duration;
        a->fillMode = fill;
        a->timingFunction = TimingFunction::named(curve);
        return a;
    };
    auto outgoing = std::make_shared<AnimationGroup>();
    auto incoming = std::make_shared<AnimationGroup>();
    outgoing->durationSec = incoming->durationSec = durationSec;
    // Of the options, only the transition bits are read here; a kind that is not a flip gets the
    // cross-dissolve.
    const unsigned kind = options & kTransitionMask;
    using Curve = TimingFunction::Name;
    if (kind == TransitionFlipFromLeft || kind == TransitionFlipFromRight) {
        // The old face turns away to its edge, then the new face turns in.
        const qreal quarter = (kind == TransitionFlipFromLeft ? 1 : -1) * M_PI / 2;
        // For a 0.4 s flip from the left, the old face turns from 0 to 90 degrees in the first 0.2
        // s, while the new one is held at opacity 0. Then the old one is hidden, its forwards fill
        // keeping it edge-on, and the new one turns from -90 to 0.
        outgoing->animations
            = { part("transform.rotation.y", 0, quarter, 0, half, Curve::EaseIn, Fill::Forwards),
                  part("opacity", 0, 0, half, half, Curve::Linear) };
        incoming->animations = { part("opacity", 0, 0, 0, half, Curve::Linear),
            part("transform.rotation.y", -quarter, 0, half, half, Curve::EaseOut) };
    } else {
        // The fades start and end at the views' own alpha values, so a translucent view does not
        // jump to full opacity.
        outgoing->animations
            = { part("opacity", from->alpha(), 0, 0, durationSec, Curve::EaseInEaseOut) };
        incoming->animations
            = { part("opacity", 0, to->alpha(), 0, durationSec, Curve::EaseInEaseOut) };
    }
    std::weak_ptr<View> leaving = from;
    // Removal happens on an interrupted transition too, and before the completion, which therefore
    // finds the old view already out of its parent.
    incoming->didStop = [leaving, completion = std::move(completion)](bool finished) {
        if (auto view = leaving.lock())
            view->removeFromSuperview();
        if (completion)
            completion(finished);
    };
    LayerAnimator &animator = LayerAnimator::shared();
    animator.add(*from, outgoing, QStringLiteral("transition"));
    animator.add(*to, incoming, QStringLiteral("transition"));
}

} // namespace ui
