#pragma once

#include "RunLoop.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

class View;

// Moves views from one frame and alpha to another over a fixed time on the
// run loop's clock (eased in and out). Lists use it for rows and items that
// come, go and move; finishing runs each entry's completion once.
class FrameAnimator
{
public:
    static constexpr qint64 kDefaultDurationMs = 300;

    struct Move {
        std::shared_ptr<View> view;
        QRectF from;
        QRectF to;
        qreal fromAlpha = 1;
        qreal toAlpha = 1;
        std::function<void()> completion;
    };

    void add(Move move, qint64 durationMs = kDefaultDurationMs);
    // Drops a view's move (it was taken for reuse) without completing it.
    void cancel(const View *view);
    // Jumps every move to its end.
    void finishAll();
    bool isAnimating(const View *view) const;
    bool isRunning() const { return !m_moves.empty(); }

private:
    struct Running {
        Move move;
        qint64 startMs;
        qint64 durationMs;
    };
    void tick();
    static void apply(const Move &move, qreal progress);

    std::vector<Running> m_moves;
    platform::TimerHandle m_ticker;
};

} // namespace ui
