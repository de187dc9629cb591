#pragma once

#include <QDateTime>
#include <QString>

// Date building, parts, moves and the client's fixed text formats, in the
// device's time zone. "Now" is platform::RunLoop::main()'s clock; an invalid
// QDateTime passed where a date may be absent means now, and one returned
// means absent.
class DateUtils
{
public:
    static QString dateFormatString() { return QStringLiteral("yyyy-MM-dd"); }
    static QString timeFormatString() { return QStringLiteral("HH:mm:ss"); }
    static QString timestampFormatString() { return QStringLiteral("yyyy-MM-dd HH:mm:ss"); }
    static QString timestampFormatStringSubSeconds() { return QStringLiteral("yyyy-MM-dd HH:mm"); }
    static QString dbFormatString() { return timestampFormatString(); }

    static QDateTime now();

    // Building and moving. Moves add fixed seconds (86400, 3600, 60), not calendar days.
    static QDateTime dateWithYear(
        qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second);
    static QDateTime dateWithHour(int hour, int minute);
    static qint64 daysOffsetBetweenStartDate(const QDateTime &start, const QDateTime &end);
    static QDateTime dateByAddingDays(const QDateTime &date, qint64 days);
    static QDateTime dateBySubtractingDays(const QDateTime &date, qint64 days)
    {
        return dateByAddingDays(date, -days);
    }
    static QDateTime dateWithDaysFromNow(qint64 days) { return dateByAddingDays(now(), days); }
    static QDateTime dateWithDaysBeforeNow(qint64 days) { return dateByAddingDays(now(), -days); }
    static QDateTime dateTomorrow() { return dateWithDaysFromNow(1); }
    static QDateTime dateYesterday() { return dateWithDaysBeforeNow(1); }
    static QDateTime dateWithHoursFromNow(qint64 hours) { return now().addSecs(hours * 3600); }
    static QDateTime dateWithHoursBeforeNow(qint64 hours) { return now().addSecs(-hours * 3600); }
    static QDateTime dateWithMinutesFromNow(qint64 minutes) { return now().addSecs(minutes * 60); }
    static QDateTime dateWithMinutesBeforeNow(qint64 minutes)
    {
        return now().addSecs(-minutes * 60);
    }
    // 00:00:00 of the date's local day.
    static QDateTime dateStandardFormatTimeZeroWithDate(const QDateTime &date = {});

    // Parts and comparisons.
    static qint64 year(const QDateTime &date) { return date.date().year(); }
    static qint64 month(const QDateTime &date) { return date.date().month(); }
    static qint64 day(const QDateTime &date) { return date.date().day(); }
    static qint64 hour(const QDateTime &date) { return date.time().hour(); }
    static qint64 minute(const QDateTime &date) { return date.time().minute(); }
    static qint64 second(const QDateTime &date) { return date.time().second(); }
    // "星期日" .. "星期六" of the date.
    static QString weekday(const QDateTime &date);
    static bool isEqualToDateIgnoringTime(const QDateTime &date, const QDateTime &other);
    // Whole days from today's start to the date's day start: 0 today, 1 tomorrow, -1 yesterday.
    static qint64 daysBetweenCurrentDateAndDate(const QDateTime &date);

    // Texts.
    static QString string(const QDateTime &date) { return date.toString(timestampFormatString()); }
    static QString stringCutSeconds(const QDateTime &date)
    {
        return date.toString(timestampFormatStringSubSeconds());
    }
    static QString stringWithFormat(const QDateTime &date, const QString &format)
    {
        return date.toString(format);
    }
    static QString stringTime(const QDateTime &date)
    {
        return date.toString(QStringLiteral("HH:mm"));
    }
    static QString stringMonthDay(const QDateTime &date) { return dateMonthDayWithDate(date); }
    static QString stringYearMonthDay(const QDateTime &date)
    {
        return stringYearMonthDayWithDate(date);
    }
    static QString stringYearMonthDayHourMinuteSecond(const QDateTime &date)
    {
        return string(date);
    }
    // "" today, "明天", "昨天", else "yyyy-MM-dd".
    static QString stringYearMonthDayCompareToday(const QDateTime &date);
    static QString chatStringFromDate(const QDateTime &date) { return stringCutSeconds(date); }
    // "HH:mm", optionally led by "am"/"pm" and then "上午"/"下午" (noon counts as morning).
    static QString timeHourMinuteWithPrefix(const QDateTime &date, bool prefix, bool suffix);
    static QString timeHourMinute(const QDateTime &date)
    {
        return timeHourMinuteWithPrefix(date, false, false);
    }
    static QString timeHourMinuteWithPrefix(const QDateTime &date)
    {
        return timeHourMinuteWithPrefix(date, true, false);
    }
    static QString timeHourMinuteWithSuffix(const QDateTime &date)
    {
        return timeHourMinuteWithPrefix(date, false, true);
    }
    static QString stringYearMonthDayWithDate(const QDateTime &date = {});
    static QString dateMonthDayWithDate(const QDateTime &date = {});
    static QString stringLoacalDate();
    // Milliseconds since 1970 (0 means now) as "yyyy-MM-dd HH:mm".
    static QString dateStringFromTimeStamp(qint64 stampMs);
    static QDateTime dateFromString(const QString &text)
    {
        return dateFromString(text, timestampFormatString());
    }
    static QDateTime dateFromString(const QString &text, const QString &format);
};
