/*
 * Reads the main run loop's clock for texts, stamps, the throttle and the expiry test, and runs
 * countdowns on that loop's timers. The throttle time and the shared countdown are process-wide
 * and carry no lock.
 */
#include "LQTimeHelper.h"

#include "Log.h"
#include "RunLoop.h"

#include <QDateTime>

#include <algorithm>

namespace
{

LQTimeHelper::Countdown &countdown()
{
    static LQTimeHelper::Countdown c;
    return c;
}

qint64 &throttleLastMs()
{
    static qint64 last = 0;
    return last;
}

QDateTime localNow()
{
    return QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs());
}

} // namespace

QString LQTimeHelper::getCurrentDayString()
{
    return localNow().toString(QStringLiteral("yyyy-MM-dd"));
}

QString LQTimeHelper::getCurrentTimeString()
{
    return localNow().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

qint64 LQTimeHelper::getTimeStampNumber()
{
    return platform::RunLoop::main().epochMs();
}

QString LQTimeHelper::getTimeStampString()
{
    return QString::number(getTimeStampNumber());
}

bool LQTimeHelper::isTimeIntervalWithSeconds(double seconds)
{
    const qint64 now = getTimeStampNumber();
    if (double(now - throttleLastMs()) / 1000.0 < seconds)
        return false;
    // Only a yes moves the throttle time; refused calls do not lengthen the wait.
    throttleLastMs() = now;
    return true;
}

bool LQTimeHelper::isExpiredWithTimeStamp(const QString &stamp, quint32 minutes)
{
    bool ok = false;
    // A stamp of any other length is never parsed, so ok stays false.
    const qint64 stampMs = stamp.size() == 13 ? stamp.toLongLong(&ok) : 0;
    if (!ok) {
        LQLog(QStringLiteral("--->判断时间是否过期错误, 时间戳不合法"));
        return false;
    }
    // Widened before multiplying, since 32 bits would overflow from 71,583 minutes on.
    const qint64 limitMs = qint64(minutes) * 60 * 1000;
    return getTimeStampNumber() - stampMs >= limitMs;
}

void LQTimeHelper::startCountdownWithTime(
    int seconds, int frequencySec, bool isreset, Tick current, Finish finish)
{
    countdown().start(seconds, frequencySec, isreset, std::move(current), std::move(finish));
}

void LQTimeHelper::Countdown::start(
    int seconds, int frequencySec, bool isreset, Tick current, Finish finish)
{
    // With 40 left, a start with 60 goes on from 40 unless isreset is set.
    if (m_count <= 0 || isreset)
        m_count = seconds;
    m_current = std::move(current);
    m_finish = std::move(finish);
    const qint64 periodMs = qint64(std::max(frequencySec, 1)) * 1000;
    // Assigning the new handle cancels the previous timer.
    m_timer = platform::RunLoop::main().every(
        periodMs, [this] { fire(); }, true);
}

void LQTimeHelper::Countdown::fire()
{
    // A start with 3 ticks 3, 2 and 1, and the fourth firing finishes.
    if (m_count < 1) {
        m_count = 0;
        m_timer.cancel();
        // The finish may free this countdown's owner: nothing of this is touched afterwards.
        const Finish finish = std::move(m_finish);
        m_current = {};
        if (finish)
            finish();
        return;
    }
    const int count = m_count--;
    // A copy is called because the tick may itself call start() or stop(), which replace m_current
    // while it runs.
    const Tick current = m_current;
    if (current)
        current(count);
}

void LQTimeHelper::Countdown::stop()
{
    m_timer.cancel();
    m_count = 0;
    m_current = {};
    m_finish = {};
}

void LQTimeHelper::reset()
{
    countdown().stop();
    throttleLastMs() = 0;
}
