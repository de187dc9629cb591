/*
 * Builds, moves, compares and formats dates in the device's time zone, keeping no state between
 * calls. The current moment comes from the main RunLoop's clock through now(), and an invalid date
 * passed to the functions that go through orNow is replaced by that moment. The wording relative
 * to today follows one chain: both dates are cut to their local midnight, the gap is counted in
 * days, and the count picks the text.
 */
#include "DateUtils.h"

#include "RunLoop.h"

namespace
{

QDateTime orNow(const QDateTime &date)
{
    return date.isValid() ? date : DateUtils::now();
}

} // namespace

QDateTime DateUtils::now()
{
    return QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs());
}

QDateTime DateUtils::dateWithYear(
    qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    return QDateTime(
        QDate(int(year), int(month), int(day)), QTime(int(hour), int(minute), int(second)));
}

QDateTime DateUtils::dateWithHour(int hour, int minute)
{
    // Both parts come from the device's local day; an hour or minute out of range makes an invalid
    // QTime, which Qt turns into midnight.
    return QDateTime(now().date(), QTime(hour, minute, 0));
}

qint64 DateUtils::daysOffsetBetweenStartDate(const QDateTime &start, const QDateTime &end)
{
    // Whole days only: a day counts once its full length has passed.
    qint64 days = start.daysTo(end);
    // daysTo counts the midnights crossed, not elapsed days, so an unfinished last day is taken
    // back. From Monday 20:00 to Tuesday 08:00 it gives 1, but Monday 20:00 plus one day lies past
    // the end, so the result is 0. The second branch mirrors this for an end before the start.
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return days;
}

QDateTime DateUtils::dateByAddingDays(const QDateTime &date, qint64 days)
{
    return date.addSecs(days * 86400);
}

QDateTime DateUtils::dateStandardFormatTimeZeroWithDate(const QDateTime &date)
{
    return orNow(date).date().startOfDay();
}

QString DateUtils::weekday(const QDateTime &date)
{
    static const QStringList names { QStringLiteral("星期一"), QStringLiteral("星期二"),
        QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
        QStringLiteral("星期六"), QStringLiteral("星期日") };
    const int dayOfWeek = date.date().dayOfWeek(); // 1 Monday .. 7 Sunday
    // An invalid date has day 0 and gives a null QString; Sunday, 7, takes index 6.
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names.at(dayOfWeek - 1) : QString();
}

bool DateUtils::isEqualToDateIgnoringTime(const QDateTime &date, const QDateTime &other)
{
    return date.date() == other.date();
}

qint64 DateUtils::daysBetweenCurrentDateAndDate(const QDateTime &date)
{
    const qint64 seconds
        = dateStandardFormatTimeZeroWithDate().secsTo(dateStandardFormatTimeZeroWithDate(date));
    return seconds / 86400; // truncates toward zero
}

QString DateUtils::stringYearMonthDayCompareToday(const QDateTime &date)
{
    switch (daysBetweenCurrentDateAndDate(date)) {
    case 0:
        return QStringLiteral("");
    case 1:
        return QStringLiteral("明天");
    case -1:
        return QStringLiteral("昨天");
    default:
        return stringYearMonthDayWithDate(date);
    }
}

QString DateUtils::timeHourMinuteWithPrefix(const QDateTime &date, bool prefix, bool suffix)
{
    const bool morning = date.time().hour() <= 12;
    QString text = stringTime(date);
    // Both marks are put at the front, this one first, so with both flags 09:05 becomes
    // "am上午09:05".
    if (prefix)
        text.prepend(morning ? QStringLiteral("上午") : QStringLiteral("下午"));
    if (suffix)
        text.prepend(morning ? QStringLiteral("am") : QStringLiteral("pm"));
    return text;
}

QString DateUtils::stringYearMonthDayWithDate(const QDateTime &date)
{
    return orNow(date).toString(dateFormatString());
}

QString DateUtils::dateMonthDayWithDate(const QDateTime &date)
{
    return orNow(date).toString(QStringLiteral("MM.dd"));
}

QString DateUtils::stringLoacalDate()
{
    return string(now());
}

QString DateUtils::dateStringFromTimeStamp(qint64 stampMs)
{
    const QDateTime date = stampMs == 0 ? now() : QDateTime::fromSecsSinceEpoch(stampMs / 1000);
    return stringCutSeconds(date);
}

QDateTime DateUtils::dateFromString(const QString &text, const QString &format)
{
    return QDateTime::fromString(text, format);
}
