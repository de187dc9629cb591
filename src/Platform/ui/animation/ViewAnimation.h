#pragma once

#include "View.h"

#include <functional>

namespace ui
{

// Animation blocks: the changes run at once (the model takes the new values)
// and every changed frame, center, bounds, transform, alpha or background
// colour animates from what is on screen to its new value.
class ViewAnimation
{
public:
    enum Option : unsigned {
        LayoutSubviews = 1u << 0, // lays changed views out inside the block
        AllowUserInteraction = 1u << 1, // without it, animating views ignore touches
        BeginFromCurrentState = 1u << 2, // always so: a replaced animation starts where it is
        Repeat = 1u << 3,
        Autoreverse = 1u << 4,
        CurveEaseInOut = 0u << 16,
        CurveEaseIn = 1u << 16,
        CurveEaseOut = 2u << 16,
        CurveLinear = 3u << 16,
        TransitionFlipFromLeft = 1u << 20,
        TransitionFlipFromRight = 2u << 20,
        TransitionCrossDissolve = 5u << 20,
    };
    using Changes = std::function<void()>;
    // finished is false when one of the block's animations was removed or replaced.
    using Completion = std::function<void(bool finished)>;

    // A negative delay starts the animation that far into its course.
    static void animate(qreal durationSec, qreal delaySec, unsigned options, const Changes &changes,
        Completion completion = {});
    static void animate(qreal durationSec, const Changes &changes, Completion completion = {});
    static void animateWithSpring(qreal durationSec, qreal delaySec, qreal dampingRatio,
        qreal initialVelocity, unsigned options, const Changes &changes,
        Completion completion = {});
    // Puts `to` in place of `from` (in from's superview) with a cross-dissolve
    // or a flip; `from` leaves its superview at the end.
    static void transition(const View::Ptr &from, const View::Ptr &to, qreal durationSec,
        unsigned options, Completion completion = {});
    static void performWithoutAnimation(const Changes &changes);

private:
    struct Spring {
        qreal dampingRatio;
        qreal initialVelocity;
    };
    static void run(qreal durationSec, qreal delaySec, unsigned options, const Spring *spring,
        const Changes &changes, Completion completion);
};

} // namespace ui
