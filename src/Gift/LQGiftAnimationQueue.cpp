/*
 * Keeps the events of one combo in arrival order and remembers the highest count added. The keys
 * are stored beside the list, so matching still works once the events have been removed.
 */
#include "LQGiftAnimationQueue.h"

LQGiftAnimationQueue::LQGiftAnimationQueue(
    const QString &fromUID, const QString &toUID, const QString &gid)
    : fromUID(fromUID)
    , toUID(toUID)
    , gid(gid)
{
}

LQGiftAnimationQueue::Ptr LQGiftAnimationQueue::initWithModel(const Event &event)
{
    // A null event gives an empty combo whose null keys match nothing.
    auto combo = std::make_shared<LQGiftAnimationQueue>();
    if (event) {
        combo->fromUID = event->fromUID;
        combo->toUID = event->toUID;
        combo->gid = event->gid;
    }
    combo->addObject(event);
    return combo;
}

// Needs a non-null event; both callers test first. Counts 3, 5, 4 leave the maximum at 5.
void LQGiftAnimationQueue::raise(const Event &event)
{
    m_maxNum = std::max(m_maxNum, event->numValue());
}

void LQGiftAnimationQueue::addObject(const Event &event)
{
    if (!event)
        return;
    m_queue.append(event);
    raise(event);
}

// An empty list refuses every index, so the first event has to come through the appending
// overload.
void LQGiftAnimationQueue::addObject(const Event &event, qsizetype index)
{
    if (!event || index < 0 || index >= m_queue.size())
        return;
    m_queue.insert(index, event);
    raise(event);
}

// Compares pointers, not keys: another event with equal fields stays.
void LQGiftAnimationQueue::removeObject(const Event &event)
{
    if (event)
        m_queue.removeAll(event);
}

void LQGiftAnimationQueue::removeObjectAtIndex(qsizetype index)
{
    if (index >= 0 && index < m_queue.size())
        m_queue.removeAt(index);
}

LQGiftAnimationQueue::Event LQGiftAnimationQueue::modelAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_queue.size() ? m_queue.at(index) : nullptr;
}

bool LQGiftAnimationQueue::isEqualToModel(const Event &event) const
{
    using M = LQGiftAnimationModel;
    return event && M::sameKey(event->fromUID, fromUID) && M::sameKey(event->toUID, toUID)
        && M::sameKey(event->gid, gid);
}

bool LQGiftAnimationQueue::isModel(const Event &a, const Event &b)
{
    using M = LQGiftAnimationModel;
    return a && b && M::sameKey(a->fromUID, b->fromUID) && M::sameKey(a->toUID, b->toUID)
        && M::sameKey(a->gid, b->gid);
}
