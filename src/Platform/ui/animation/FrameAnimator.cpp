/*
 * Moves views between two frames and alphas with a repeating run loop timer. add() puts the view
 * at its start state and starts the timer if none runs; each tick places the views by elapsed time
 * and cancels the timer once no move is left. The list and the timer belong together, so a
 * completion that adds a move after the timer stopped starts it again.
 */
#include "FrameAnimator.h"

#include "View.h"

#include <algorithm>

namespace ui
{

namespace
{
constexpr qint64 kFrameMs = 16;

qreal easeInOut(qreal x)
{
    // Two parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    return x < 0.5 ? 2 * x * x : 1 - (2 - 2 * x) * (2 - 2 * x) / 2;
}

QRectF lerp(const QRectF &a, const QRectF &b, qreal t)
{
    return { a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
        a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t };
}
} // namespace

void FrameAnimator::add(Move move, qint64 durationMs)
{
    // Keeps at most one move per view; two would set its frame in turn at each tick.
    cancel(move.view.get());
    apply(move, 0);
    m_moves.push_back({ std::move(move), platform::RunLoop::main().nowMs(), durationMs });
    if (!m_ticker.active())
        m_ticker = platform::RunLoop::main().every(kFrameMs, [this] { tick(); });
}

void FrameAnimator::cancel(const View *view)
{
    std::erase_if(m_moves, [view](const Running &r) { return r.move.view.get() == view; });
}

bool FrameAnimator::isAnimating(const View *view) const
{
    return std::any_of(m_moves.begin(), m_moves.end(),
        [view](const Running &r) { return r.move.view.get() == view; });
}

void FrameAnimator::apply(const Move &move, qreal progress)
{
    const qreal t = easeInOut(std::clamp(progress, 0.0, 1.0));
    move.view->setFrame(lerp(move.from, move.to, t));
    move.view->setAlpha(move.fromAlpha + (move.toAlpha - move.fromAlpha) * t);
}

void FrameAnimator::tick()
{
    const qint64 now = platform::RunLoop::main().nowMs();
    std::vector<Move> done;
    for (auto it = m_moves.begin(); it != m_moves.end();) {
        // A duration of 0 counts as 1 ms, so there is no division by zero.
        const qreal progress
            = qreal(now - it->startMs) / qreal(std::max<qint64>(1, it->durationMs));
        apply(it->move, progress);
        if (progress >= 1) {
            done.push_back(std::move(it->move));
            it = m_moves.erase(it);
        } else {
            ++it;
        }
    }
    if (m_moves.empty())
        m_ticker.cancel();
    // Completions run after the loop because they may call add() or cancel(), which change m_moves
    // and would invalidate its iterator.
    for (auto &move : done) {
        if (move.completion)
            move.completion();
    }
}

void FrameAnimator::finishAll()
{
    auto moves = std::move(m_moves);
    m_moves.clear();
    m_ticker.cancel();
    for (auto &running : moves) {
        apply(running.move, 1);
        if (running.move.completion)
            running.move.completion();
    }
}

} // namespace ui
