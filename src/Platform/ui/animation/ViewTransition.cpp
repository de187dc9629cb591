/*
 * Runs one container change at a time on top of ViewAnimation, with m_running marking the current
 * one.
 */
#include "ViewTransition.h"

#include "LayerAnimator.h"

namespace ui
{

struct ViewTransition::Running {
    std::vector<std::weak_ptr<View>> views;
    Done done;
};

void ViewTransition::run(qreal durationSec, std::vector<View::Ptr> views,
    const ViewAnimation::Changes &changes, Done done, unsigned options)
{
    finish();
    if (durationSec <= 0) {
        ViewAnimation::performWithoutAnimation(changes);
        if (done)
            done();
        return;
    }
    auto running = std::make_shared<Running>();
    for (auto &view : views) {
        if (view)
            running->views.push_back(view);
    }
    running->done = std::move(done);
    m_running = running;
    std::weak_ptr<Running> weak = running;
    // The weak pointer ties the callback to this run: after cancel(), which the destructor also
    // calls, the lock fails and `this` is not touched.
    ViewAnimation::animate(durationSec, 0, options, changes, [this, weak](bool) {
        if (auto ended = weak.lock(); ended && ended == m_running)
            finish();
    });
}

void ViewTransition::finish()
{
    // The completion may start the next change on this member.
    auto running = std::exchange(m_running, nullptr);
    if (!running)
        return;
    // Removing animations can trigger the block's callback, which finds m_running already empty
    // and does not finish a second time.
    for (auto &weak : running->views) {
        if (auto view = weak.lock())
            LayerAnimator::shared().removeAll(*view);
    }
    if (running->done)
        running->done();
}

void ViewTransition::cancel()
{
    m_running.reset();
}

} // namespace ui
