/*
 * Formats time stamps as local-time text, either in a given format or as a short label that
 * depends on how the stamp's day relates to today.
 */
#include "LQTimeLabelFormatHelper.h"

#include "Check.h"
#include "Log.h"
#include "RunLoop.h"

#include <QDateTime>

QString LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
    const QString &stamp, const QString &dateFormat)
{
    bool ok = false;
    // The first ten digits of a 13-digit stamp are its whole seconds: "1700000000123" is read as
    // 1700000000.
    const qint64 seconds = stamp.left(10).toLongLong(&ok);
    if (Check::isNull(stamp) || (stamp.size() != 10 && stamp.size() != 13) || !ok) {
        LQLog(QStringLiteral("--->转换时间戳为指定格式失败, timestamp不合法"));
        return {};
    }
    const QString format
        = Check::isNull(dateFormat) ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : dateFormat;
    return QDateTime::fromSecsSinceEpoch(seconds).toString(format);
}

QString LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(const QString &stampMs)
{
    const QDateTime message = QDateTime::fromSecsSinceEpoch(stampMs.toLongLong() / 1000);
    // Days are compared in local time, the zone the label is shown in.
    const QDate today = QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs()).date();
    if (message.date() == today)
        return message.toString(QStringLiteral("HH:mm"));
    // Calendar days count, not elapsed hours: a message from 23:59 gets this label two minutes
    // later, at 00:01.
    if (message.date() == today.addDays(-1))
        return QStringLiteral("昨天");
    return message.toString(QStringLiteral("MM-dd"));
}
