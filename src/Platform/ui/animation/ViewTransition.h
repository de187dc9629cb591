#pragma once

#include "View.h"
#include "ViewAnimation.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

// A container's animated change (a push, a presentation, a drawer slide):
// the changes run in a view-animation block over the given views, and the
// completion runs once, at the end or earlier when the container finishes
// the change to start the next. A zero duration completes at once.
class ViewTransition
{
public:
    using Done = std::function<void()>;

    ViewTransition() = default;
    ViewTransition(const ViewTransition &) = delete;
    ViewTransition &operator=(const ViewTransition &) = delete;
    ~ViewTransition() { cancel(); }

    // Finishes a running change first.
    void run(qreal durationSec, std::vector<View::Ptr> views, const ViewAnimation::Changes &changes,
        Done done = {}, unsigned options = 0);
    bool isRunning() const { return m_running != nullptr; }
    // Jumps the views to their final state and runs the completion.
    void finish();
    // Drops the completion; the views' animations stay.
    void cancel();

private:
    struct Running;
    std::shared_ptr<Running> m_running;
};

} // namespace ui
