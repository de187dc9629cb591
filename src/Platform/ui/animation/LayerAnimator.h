#pragma once

#include "DisplayLink.h"
#include "RunLoop.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ui
{

class Animation;
class AnimatableContent;
class AnimationTarget;
class View;

// Runs the animations added to views. At every display-link frame it starts
// from each view's model state, lets the view's animations write their
// values in the order they were added and installs the result as the view's
// presentation state; the model stays as set. A view without animations
// draws its model again.
class LayerAnimator
{
public:
    static LayerAnimator &shared();

    // Seconds on the run loop's clock: the time base of Animation::beginTimeSec.
    static qreal mediaTime();

    // Adds an animation; one added with the key of another replaces it
    // (the replaced one stops unfinished). The animation object is kept, not copied.
    void add(View &view, std::shared_ptr<Animation> animation, const QString &key = {});
    std::shared_ptr<Animation> animation(const View &view, const QString &key) const;
    QStringList keys(const View &view) const;
    bool hasAnimations(const View &view) const;
    // Stops with finished = false, unless the animation had already finished.
    void remove(View &view, const QString &key);
    void removeAll(View &view);

    // Every animation, running or added later, jumps to its end at the next
    // turn of the run loop (tests and off-screen renders).
    void setJumpsToEnd(bool on);
    bool jumpsToEnd() const { return m_jumpsToEnd; }

    // Draws one frame at the current time (tests read presentation values).
    void update();
    // Drops every animation without telling anyone (between tests).
    void reset();
    int animatedViewCount() const { return int(m_records.size()); }

private:
    LayerAnimator() = default;

    struct Entry {
        QString key;
        std::shared_ptr<Animation> animation;
        qreal beginSec = 0;
        bool started = false;
        bool stopped = false;
        bool jumped = false;
    };
    struct Record {
        View *view = nullptr;
        std::weak_ptr<View> owner;
        bool owned = false;
        AnimatableContent *content = nullptr;
        std::vector<Entry> entries;
    };
    enum class Event { Start, Stop };
    struct Call {
        std::shared_ptr<Animation> animation;
        Event event;
        bool finished;
    };

    void frame();
    // Samples every animation of the record; with calls, also starts and
    // finishes them (the sample taken when an animation is added does not).
    void sample(Record &record, qreal now, std::vector<Call> *calls);
    Record *find(const View &view);
    const Record *find(const View &view) const;
    void stopAll(std::vector<Entry> &entries, std::vector<Call> &calls);
    void run(std::vector<Call> &calls);
    void sweep();
    void scheduleJump();

    std::vector<Record> m_records;
    std::vector<Call> m_calls; // reused from frame to frame
    DisplayLink::Subscription m_frames;
    platform::TimerHandle m_jump;
    bool m_jumpsToEnd = false;
    bool m_inFrame = false;
};

} // namespace ui
