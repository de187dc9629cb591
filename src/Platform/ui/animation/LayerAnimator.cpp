/*
 * Keeps one record per animated view, with its animations in the order they were added, and
 * samples them into the view's presentation state. frame() drives this from the display link: it
 * samples every record, collects start and stop events, sweeps out empty records and only then
 * runs the callbacks. add() and the remove calls sample at once too, so the view is up to date
 * before the next frame. Callbacks come last throughout, because they may call back in and change
 * m_records or a record's entries.
 */
#include "LayerAnimator.h"

#include "AnimatableContent.h"
#include "Animation.h"
#include "AnimationTarget.h"
#include "View.h"

#include <algorithm>
#include <cmath>

namespace ui
{

LayerAnimator &LayerAnimator::shared()
{
    // Never destroyed: views held by process-wide objects still remove
    // their animations here at exit.
    static LayerAnimator *const animator = new LayerAnimator;
    return *animator;
}

qreal LayerAnimator::mediaTime()
{
    return DisplayLink::nowSec();
}

LayerAnimator::Record *LayerAnimator::find(const View &view)
{
    for (Record &r : m_records) {
        // A record whose view has died is passed over, since a new view may have been created at
        // the same address.
        if (r.view == &view && !(r.owned && r.owner.expired()))
            return &r;
    }
    return nullptr;
}

const LayerAnimator::Record *LayerAnimator::find(const View &view) const
{
    return const_cast<LayerAnimator *>(this)->find(view);
}

void LayerAnimator::add(View &view, std::shared_ptr<Animation> animation, const QString &key)
{
    if (!animation)
        return;
    Record *record = find(view);
    if (!record) {
        Record fresh;
        fresh.view = &view;
        fresh.owner = view.weak_from_this();
        // Only a view held by a shared_ptr can be seen to expire. For any other view owned stays
        // false and the raw pointer is used as it is, so its animations must be removed before it
        // is destroyed.
        fresh.owned = !fresh.owner.expired();
        fresh.content = dynamic_cast<AnimatableContent *>(&view);
        m_records.push_back(std::move(fresh));
        record = &m_records.back();
    }
    const qreal now = mediaTime();
    Entry entry { key, std::move(animation) };
    // A begin time of 0 or less means now. A later one delays the animation: with mediaTime() +
    // 0.5, t stays negative for half a second and no start is reported.
    entry.beginSec = entry.animation->beginTimeSec > 0 ? entry.animation->beginTimeSec : now;
    entry.jumped = m_jumpsToEnd;

    std::vector<Call> replaced;
    auto &entries = record->entries;
    // An empty key matches nothing, so animations without a key add up and do not replace each
    // other.
    const auto same = std::find_if(entries.begin(), entries.end(),
        [&](const Entry &e) { return !key.isEmpty() && e.key == key; });
    if (same != entries.end()) {
        // One that has finished but stays in the list has already reported its stop, which must
        // not come twice.
        if (!same->stopped)
            replaced.push_back({ same->animation, Event::Stop, false });
        *same = std::move(entry);
    } else {
        entries.push_back(std::move(entry));
    }
    // Passing no call list shows the first values at once but leaves the start event to the next
    // frame.
    sample(*record, now, nullptr);
    // Subscribed anew where the run loop dropped the link's timer with its
    // other tasks (its clock restarted): the old subscription ticks no more.
    if (!m_frames || !DisplayLink::shared().isRunning())
        m_frames = DisplayLink::shared().subscribe([this](qreal) { frame(); });
    if (m_jumpsToEnd)
        scheduleJump();
    // Must stay last: a callback that adds an animation can make m_records grow, which leaves
    // record dangling.
    run(replaced);
}

std::shared_ptr<Animation> LayerAnimator::animation(const View &view, const QString &key) const
{
    if (const Record *record = find(view)) {
        for (const Entry &e : record->entries) {
            if (e.key == key && !key.isEmpty())
                return e.animation;
        }
    }
    return nullptr;
}

QStringList LayerAnimator::keys(const View &view) const
{
    QStringList out;
    if (const Record *record = find(view)) {
        for (const Entry &e : record->entries) {
            if (!e.key.isEmpty())
                out << e.key;
        }
    }
    return out;
}

bool LayerAnimator::hasAnimations(const View &view) const
{
    const Record *record = find(view);
    // A record emptied by remove() stays until the next frame sweeps it out, so finding one is not
    // enough.
    return record && !record->entries.empty();
}

void LayerAnimator::remove(View &view, const QString &key)
{
    Record *record = find(view);
    if (!record || key.isEmpty())
        return;
    std::vector<Call> calls;
    auto &entries = record->entries;
    const auto it = std::find_if(
        entries.begin(), entries.end(), [&](const Entry &e) { return e.key == key; });
    if (it == entries.end())
        return;
    if (!it->stopped)
        calls.push_back({ it->animation, Event::Stop, false });
    entries.erase(it);
    sample(*record, mediaTime(), nullptr);
    run(calls);
}

void LayerAnimator::removeAll(View &view)
{
    Record *record = find(view);
    if (!record)
        return;
    std::vector<Call> calls;
    stopAll(record->entries, calls);
    sample(*record, mediaTime(), nullptr);
    run(calls);
}

void LayerAnimator::stopAll(std::vector<Entry> &entries, std::vector<Call> &calls)
{
    for (Entry &e : entries) {
        if (!e.stopped)
            calls.push_back({ e.animation, Event::Stop, false });
    }
    entries.clear();
}

void LayerAnimator::setJumpsToEnd(bool on)
{
    m_jumpsToEnd = on;
    if (!on)
        return;
    for (Record &r : m_records) {
        for (Entry &e : r.entries)
            e.jumped = true;
    }
    if (!m_records.empty())
        scheduleJump();
}

void LayerAnimator::scheduleJump()
{
    // One posted frame is enough for all animations added before it runs.
    if (!m_jump.active())
        m_jump = platform::RunLoop::main().post([this] { frame(); });
}

void LayerAnimator::update()
{
    frame();
}

void LayerAnimator::reset()
{
    for (Record &r : m_records) {
        // The raw pointer of an expired view must not be touched; its record is just dropped.
        if (!(r.owned && r.owner.expired())) {
            r.view->setPresentationLayer(std::nullopt);
            if (r.content)
                r.content->clearPresentationValues();
        }
    }
    m_records.clear();
    m_frames.reset();
    m_jump.cancel();
    m_jumpsToEnd = false;
}

void LayerAnimator::frame()
{
    // A nested frame would sweep m_records while the loop below walks it.
    if (m_inFrame)
        return;
    m_inFrame = true;
    const qreal now = mediaTime();
    m_calls.clear();
    for (Record &r : m_records)
        sample(r, now, &m_calls);
    sweep();
    m_inFrame = false;
    // Callbacks may add or remove animations; they run on a list of their own.
    std::vector<Call> calls;
    calls.swap(m_calls);
    run(calls);
    if (m_calls.empty())
        m_calls.swap(calls); // keep the capacity
    // Checked after the callbacks, which may have added animations that still need the link.
    if (m_records.empty())
        m_frames.reset();
}

void LayerAnimator::sample(Record &record, qreal now, std::vector<Call> *calls)
{
    if (record.owned && record.owner.expired()) {
        // The view is gone: its animations stop unfinished.
        if (calls)
            stopAll(record.entries, *calls);
        return;
    }
    AnimationTarget target(record.view->layer(), record.content);
    // Cleared before sampling, so a value whose animation has gone does not linger from the frame
    // before.
    if (record.content)
        record.content->clearPresentationValues();
    auto &entries = record.entries;
    for (size_t i = 0; i < entries.size();) {
        Entry &e = entries[i];
        const Animation &a = *e.animation;
        const qreal duration = a.effectiveDurationSec();
        const qreal active = a.activeDurationSec(duration);
        const bool endless = !std::isfinite(active);
        // Begun at 10 s, an animation has t = 0.5 at 10.5 s. A jump uses the full active time, or
        // 0 for an endless animation, which has no end to jump to.
        const qreal t = e.jumped ? (endless ? 0 : active) : now - e.beginSec;
        const bool finished = e.jumped || t >= active;
        if (calls) {
            // Comes before the stop check, so an animation that starts and ends within one frame
            // reports both, in that order.
            if (!e.started && t >= 0) {
                e.started = true;
                calls->push_back({ e.animation, Event::Start, true });
            }
            if (finished && !e.stopped) {
                e.stopped = true;
                calls->push_back({ e.animation, Event::Stop, true });
            }
            // A finished animation with removedOnCompletion off stays and is applied at every
            // frame. An endless one gets here only by a jump and is always removed. The index does
            // not advance, as the next entry moves into this place.
            if (finished && (a.removedOnCompletion || endless)) {
                entries.erase(entries.begin() + qsizetype(i));
                continue;
            }
        } else if (finished && (a.removedOnCompletion || endless)) {
            ++i;
            continue;
        }
        a.apply(t, duration, target);
        ++i;
    }
    if (entries.empty()) {
        record.view->setPresentationLayer(std::nullopt);
        if (record.content)
            record.content->clearPresentationValues();
    } else {
        record.view->setPresentationLayer(target.finish());
    }
}

void LayerAnimator::sweep()
{
    std::erase_if(m_records, [](const Record &r) { return r.entries.empty(); });
}

void LayerAnimator::run(std::vector<Call> &calls)
{
    // Each call holds its animation by shared_ptr, so the object lives through its callback even
    // though its entry may be gone.
    for (Call &call : calls) {
        Animation &a = *call.animation;
        if (call.event == Event::Start) {
            if (a.didStart)
                a.didStart();
        } else if (a.didStop) {
            a.didStop(call.finished);
        }
    }
    calls.clear();
}

} // namespace ui
