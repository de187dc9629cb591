/*
 * Sets the run loop's clock to a known Wednesday at 10:00 and checks DateUtils' day differences,
 * hour marks and date texts against it. Functions called without a date work from the current
 * time, so their expected texts depend on that clock being set before each test. Dates are built
 * and compared in local time.
 */
#include "DateUtils.h"
#include "RunLoop.h"
#include "TestSupport.h"

namespace
{

// 2023-11-15 (a Wednesday) 10:00:00 local time.
const QDateTime kNow(QDate(2023, 11, 15), QTime(10, 0, 0));

} // namespace

class DateUtilsTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // Moves the clock by the difference to kNow, so it lands exactly there. This has to follow
        // the base set-up, which the clock is read after.
        advance(kNow.toMSecsSinceEpoch() - platform::RunLoop::main().epochMs());
    }
    static QDateTime at(int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2023, month, day), QTime(hour, minute));
    }
};

// Days are counted by calendar date, not by 24 hours: 11-16 at 0:00 is 14 hours ahead yet one day,
// 11-14 at 23:00 is 11 hours back yet minus one. Today gets an empty word, the days next to it a
// name and others the full date.
TEST_F(DateUtilsTest, DayWordsAndDifferences)
{
    const struct {
        QDateTime date;
        qint64 days;
        QString word;
    } cases[] = {
        { at(11, 15, 0), 0, "" },
        { at(11, 15, 23, 59), 0, "" },
        { at(11, 16, 0), 1, "明天" },
        { at(11, 16, 23), 1, "明天" },
        { at(11, 14, 23), -1, "昨天" },
        { at(11, 17, 1), 2, "2023-11-17" },
        { at(11, 13, 9), -2, "2023-11-13" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DateUtils::string(c.date).toStdString());
        EXPECT_EQ(DateUtils::daysBetweenCurrentDateAndDate(c.date), c.days);
        EXPECT_EQ(DateUtils::stringYearMonthDayCompareToday(c.date), c.word);
    }
}

TEST_F(DateUtilsTest, HourMarks)
{
    // The mark changes after hour 12, so noon still counts as morning, and the hour stays in
    // 24-hour form. The "suffix" mark also stands in front of the time; with both flags it comes
    // before the Chinese one.
    const struct {
        QDateTime date;
        const char *plain, *prefix, *suffix, *both;
    } cases[] = {
        { at(1, 1, 12), "12:00", "上午12:00", "am12:00", "am上午12:00" },
        { at(1, 1, 13), "13:00", "下午13:00", "pm13:00", "pm下午13:00" },
        { at(1, 1, 0, 5), "00:05", "上午00:05", "am00:05", "am上午00:05" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DateUtils::timeHourMinute(c.date), QString::fromUtf8(c.plain));
        EXPECT_EQ(DateUtils::timeHourMinuteWithPrefix(c.date), QString::fromUtf8(c.prefix));
        EXPECT_EQ(DateUtils::timeHourMinuteWithSuffix(c.date), QString::fromUtf8(c.suffix));
        EXPECT_EQ(
            DateUtils::timeHourMinuteWithPrefix(c.date, true, true), QString::fromUtf8(c.both));
    }
}

TEST_F(DateUtilsTest, TextsAndParts)
{
    EXPECT_EQ(DateUtils::weekday(kNow), "星期三");
    EXPECT_EQ(DateUtils::weekday(at(11, 19, 8)), "星期日"); // the date's own weekday
    EXPECT_EQ(DateUtils::stringYearMonthDayWithDate(), "2023-11-15");
    EXPECT_EQ(DateUtils::dateMonthDayWithDate(), "11.15");
    EXPECT_EQ(DateUtils::stringLoacalDate(), "2023-11-15 10:00:00");
    // Stamp 0 stands for the current time, not for 1970. Other stamps are milliseconds: 1500 falls
    // in second 1.
    EXPECT_EQ(DateUtils::dateStringFromTimeStamp(0), "2023-11-15 10:00");
    EXPECT_EQ(DateUtils::dateStringFromTimeStamp(1500),
        QDateTime::fromSecsSinceEpoch(1).toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(DateUtils::dateFromString("2023-11-15 10:00:00"), kNow);
    // The text must have both date and time; a date alone gives an invalid result.
    EXPECT_FALSE(DateUtils::dateFromString("2023-11-15").isValid());
    EXPECT_EQ(DateUtils::dateWithHour(7, 30), at(11, 15, 7, 30));
    EXPECT_EQ(DateUtils::dateWithYear(2023, 11, 15, 10, 0, 0), kNow);
    EXPECT_EQ(DateUtils::second(QDateTime(QDate(2023, 1, 1), QTime(1, 2, 59))), 59);
    // Here full 24-hour spans count, unlike above: from 23:00 on the 15th to 1:00 on the 17th is
    // 26 hours, so 1 and not 2. Backwards it is cut towards zero, giving -1.
    EXPECT_EQ(DateUtils::daysOffsetBetweenStartDate(at(11, 15, 23), at(11, 17, 1)), 1);
    EXPECT_EQ(DateUtils::daysOffsetBetweenStartDate(at(11, 17, 1), at(11, 15, 23)), -1);
    // Exactly 24 hours ahead, keeping the time of day rather than going to midnight.
    EXPECT_EQ(DateUtils::dateTomorrow(), kNow.addSecs(86400));
}
