#include "LQTimeHelper.h"

#include "Log.h"
#include "RunLoop.h"

#include <QDateTime>

#include <algorithm>

namespace {

struct Countdown {
    int count = 0;
    platform::TimerHandle timer;
};

Countdown &countdown()
{
    static Countdown c;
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
    throttleLastMs() = now;
    return true;
}

bool LQTimeHelper::isExpiredWithTimeStamp(const QString &stamp, quint32 minutes)
{
    bool ok = false;
    const qint64 stampMs = stamp.size() == 13 ? stamp.toLongLong(&ok) : 0;
    if (!ok) {
        LQLog(QStringLiteral("--->判断时间是否过期错误, 时间戳不合法"));
        return false;
    }
    const qint64 limitMs = qint64(minutes) * 60 * 1000;
    return getTimeStampNumber() - stampMs >= limitMs;
}

void LQTimeHelper::startCountdownWithTime(int seconds, int frequencySec, bool isreset, Tick current, Finish finish)
{
    Countdown &state = countdown();
    if (state.count <= 0 || isreset)
        state.count = seconds;
    const qint64 periodMs = qint64(std::max(frequencySec, 1)) * 1000;
    // Assigning the new handle cancels the previous timer.
    state.timer = platform::RunLoop::main().every(
        periodMs,
        [current = std::move(current), finish = std::move(finish)] {
            Countdown &c = countdown();
            if (c.count < 1) {
                c.count = 0;
                c.timer.cancel();
                if (finish)
                    finish();
                return;
            }
            if (current)
                current(c.count);
            --c.count;
        },
        true);
}

void LQTimeHelper::reset()
{
    countdown().timer.cancel();
    countdown().count = 0;
    throttleLastMs() = 0;
}
