#pragma once

#include "Guard.h"
#include "LQBroadcastModel.h"
#include "RunLoop.h"

#include <QList>

// The service's cycle announcements: fetched at start and every 1800 s, then
// posted one by one as "CYCLEBROADCAST" ({"broadcast": record}) every "inter"
// seconds of the first record. A failed fetch keeps what ran; an empty list
// stops the posts; an interval of 0 or less counts as 1 s.
class LQCycleBroadcastSchedule
{
public:
    static constexpr qint64 kFetchMs = 1800 * 1000;

    void start();
    // One fetch now.
    void requestCycleBroadcastdata();

    const QList<std::shared_ptr<LQBroadcastModel>> &cycleBroadcasts() const
    {
        return m_cycleBroadcasts;
    }
    bool isPosting() const { return m_everTimer.active(); }

private:
    void fetched(const QList<std::shared_ptr<LQBroadcastModel>> &lines);
    void postBroadcastNoti();

    QList<std::shared_ptr<LQBroadcastModel>> m_cycleBroadcasts;
    platform::TimerHandle m_fetchTimer;
    platform::TimerHandle m_everTimer;
    int m_broadcastIndex = 0;
    platform::Guard m_guard;
};
