#pragma once

#include "LQGiftAnimationModel.h"

#include <QList>

// One combo of the full-screen tiers: the events of one sender, one receiver
// and one gift, oldest first, with the highest count ever added (maxNum,
// never lowered by removals).
class LQGiftAnimationQueue
{
public:
    using Ptr = std::shared_ptr<LQGiftAnimationQueue>;
    using Event = LQGiftAnimationModel::Ptr;

    LQGiftAnimationQueue() = default;
    LQGiftAnimationQueue(const QString &fromUID, const QString &toUID, const QString &gid);
    // Keyed by the event, holding it.
    static Ptr initWithModel(const Event &event);

    // Null events are ignored; each accepted one may raise maxNum.
    void addObject(const Event &event);
    // 0 <= index < dataCount only (an index equal to the count is refused).
    void addObject(const Event &event, qsizetype index);
    // Every occurrence of that event object.
    void removeObject(const Event &event);
    void removeObjectAtIndex(qsizetype index);

    Event firstModel() const { return m_queue.isEmpty() ? nullptr : m_queue.first(); }
    Event lastModel() const { return m_queue.isEmpty() ? nullptr : m_queue.last(); }
    Event modelAtIndex(qsizetype index) const;
    qsizetype dataCount() const { return m_queue.size(); }

    // Same sender, receiver and gift; a null event or key never equals.
    bool isEqualToModel(const Event &event) const;
    static bool isModel(const Event &a, const Event &b);

    const QList<Event> &queue() const { return m_queue; }
    qint64 maxNum() const { return m_maxNum; }
    void setMaxNum(qint64 maxNum) { m_maxNum = maxNum; }

    QString fromUID;
    QString toUID;
    QString gid;

private:
    void raise(const Event &event);

    QList<Event> m_queue;
    qint64 m_maxNum = 0;
};
