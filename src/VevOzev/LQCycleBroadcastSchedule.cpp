/*
 * Drives two repeating timers on the main run loop: one refetches the list, the other posts one
 * record per tick and wraps round at the end. A successful fetch swaps the list, goes back to the
 * first record and sets the posting interval anew. The fetch failure handler only logs.
 */
#include "LQCycleBroadcastSchedule.h"

#include "LQNotificationCenter.h"
#include "LQVevOzevHttpHelper.h"
#include "Log.h"

void LQCycleBroadcastSchedule::start()
{
    requestCycleBroadcastdata();
    m_fetchTimer
        = platform::RunLoop::main().every(kFetchMs, [this] { requestCycleBroadcastdata(); });
}

void LQCycleBroadcastSchedule::requestCycleBroadcastdata()
{
    // The reply may arrive after this object is gone, so the callback tests the token before it
    // touches the captured pointer.
    const auto alive = m_guard.token();
    LQVevOzevHttpHelper::getRycleBroadcastDataSuccess(
        [this, alive](const QList<std::shared_ptr<LQBroadcastModel>> &lines) {
            if (alive)
                fetched(lines);
        },
        [](const QString &msg) { LQLog(QStringLiteral("--->获取循环广播失败: %1").arg(msg)); });
}

void LQCycleBroadcastSchedule::fetched(const QList<std::shared_ptr<LQBroadcastModel>> &lines)
{
    m_cycleBroadcasts = lines;
    m_broadcastIndex = 0;
    if (lines.isEmpty()) {
        // Nothing to post: a running timer would only post empty notices.
        m_everTimer.cancel();
        return;
    }
    // Text that is no number converts to 0, which the lower bound lifts to 1 s; "15" gives a
    // period of 15000 ms.
    const qint64 interSec = std::max<qint64>(1, lines.first()->inter.toLongLong());
    m_everTimer = platform::RunLoop::main().every(interSec * 1000, [this] { postBroadcastNoti(); });
}

void LQCycleBroadcastSchedule::postBroadcastNoti()
{
    if (m_cycleBroadcasts.isEmpty())
        return;
    if (m_broadcastIndex >= m_cycleBroadcasts.size())
        m_broadcastIndex = 0;
    QVariantMap record = m_cycleBroadcasts.at(m_broadcastIndex)->getDictionary();
    // A record the server sent without a priority is posted with 0.
    if (!record.contains("priority"))
        record.insert("priority", 0);
    ++m_broadcastIndex;
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("CYCLEBROADCAST"), QVariantMap { { "broadcast", record } });
}
