/*
 * Checks the countdown, the call throttle, the expiry test and the date texts. Time comes from the
 * test's clock, which moves only through advance(), so ticks and stamps can be compared exactly.
 * The countdown callbacks write what they receive and the loop time into one list, which shows
 * order and timing together. Tests that print local dates first fix the time zone with LocalZone.
 */
#include "LQTimeHelper.h"
#include "LQTimeLabelFormatHelper.h"
#include "RunLoop.h"
#include "TestSupport.h"

#include <ctime>

namespace
{

// A fixed zone for the local-time cases (UTC+8, no daylight saving).
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_saved(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        // Changing the variable alone is not enough: tzset() makes the C library read it again.
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        // An unset variable and an empty one both read as an empty text, so the flag decides
        // whether to put the value back or remove it.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

// 2023-11-15 10:00:00 in UTC+8.
constexpr qint64 kTenOClockMs = 1'700'013'600'000;

} // namespace

class LQTimeHelperTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // The helper keeps its countdown and throttle in static state, so it is cleared before and
        // after each test.
        LQTimeHelper::reset();
    }
    void TearDown() override
    {
        LQTimeHelper::reset();
        ClockTest::TearDown();
    }
    QStringList events;
    // Events read as tag, count, "@" and loop time in milliseconds: "b19@10000" is b's callback
    // with 19 left at ten seconds.
    void start(int seconds, bool reset, const QString &tag)
    {
        LQTimeHelper::startCountdownWithTime(
            seconds, reset,
            [this, tag](int n) { events << QStringLiteral("%1%2@%3").arg(tag).arg(n).arg(now()); },
            [this, tag] { events << QStringLiteral("%1done@%2").arg(tag).arg(now()); });
    }
    static qint64 now() { return platform::RunLoop::main().nowMs(); }
};

TEST_F(LQTimeHelperTest, CountdownTicksEverySecondThenFinishes)
{
    // The first tick comes at once with the full count, and the end takes the place of a tick with
    // 0: three ticks, then done at 3000.
    start(3, false, "");
    advance(10'000);
    EXPECT_EQ(events, (QStringList { "3@0", "2@1000", "1@2000", "done@3000" }));
}

TEST_F(LQTimeHelperTest, ANewStartReplacesTheRunningCountdown)
{
    start(30, false, "a");
    advance(10'000); // a ticked 30..20 (the last at 10 s), 19 left
    events.clear();
    // Without reset the 30 passed here is ignored while a countdown runs, and b goes on from the
    // 19 that a had left.
    start(30, false, "b");
    advance(0);
    EXPECT_EQ(events, QStringList { "b19@10000" })
        << "continues the remaining count, old callbacks silent";

    events.clear();
    start(30, true, "c");
    advance(0);
    EXPECT_EQ(events, QStringList { "c30@10000" });
    // c began at 10 s and ends 30 s later, at 40 s. The clock itself goes on to 50 s, which is the
    // time d reports below.
    advance(40'000);
    EXPECT_FALSE(events.join(",").contains("b"));
    EXPECT_EQ(events.last(), "cdone@40000");

    events.clear();
    // Nothing is running any more, so the 0 counts, and a countdown of 0 finishes without a tick.
    start(0, false, "d");
    advance(0);
    EXPECT_EQ(events, QStringList { "ddone@50000" });
}

TEST_F(LQTimeHelperTest, ThrottleLetsOneCallPerInterval)
{
    EXPECT_TRUE(LQTimeHelper::isTimeIntervalWithSeconds(0.2));
    advance(100);
    EXPECT_FALSE(LQTimeHelper::isTimeIntervalWithSeconds(0.2));
    // Now 250 ms after the call that was let through, past the 200 ms interval. The refused call
    // at 100 ms must not restart the interval, or only 150 ms would have gone by.
    advance(150);
    EXPECT_TRUE(LQTimeHelper::isTimeIntervalWithSeconds(0.2));
}

TEST_F(LQTimeHelperTest, ExpiryNeedsAMillisecondStamp)
{
    // The stamp is exactly five minutes old, and a limit of 5 already counts as expired, so the
    // limit itself is included.
    const QString fiveMinutesAgo = QString::number(LQTimeHelper::getTimeStampNumber() - 5 * 60'000);
    EXPECT_TRUE(LQTimeHelper::isExpiredWithTimeStamp(fiveMinutesAgo, 5));
    EXPECT_FALSE(LQTimeHelper::isExpiredWithTimeStamp(fiveMinutesAgo, 6));
    EXPECT_TRUE(logLines.isEmpty());
    // The first ten digits are the same moment in seconds. They are refused with a log line and
    // reported as not expired, although the limit is 0.
    EXPECT_FALSE(LQTimeHelper::isExpiredWithTimeStamp(fiveMinutesAgo.left(10), 0));
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines.first().endsWith("--->判断时间是否过期错误, 时间戳不合法"));
}

TEST_F(LQTimeHelperTest, ClockTexts)
{
    LocalZone zone("UTC-8"); // POSIX sign: eight hours east of UTC
    advance(kTenOClockMs - LQTimeHelper::getTimeStampNumber());
    EXPECT_EQ(LQTimeHelper::getCurrentDayString(), "2023-11-15");
    EXPECT_EQ(LQTimeHelper::getCurrentTimeString(), "2023-11-15 10-00-00");
    EXPECT_EQ(LQTimeHelper::getTimeStampString(), QString::number(kTenOClockMs));
}

TEST_F(LQTimeHelperTest, FormattedStamps)
{
    LocalZone zone("UTC-8");
    // Thirteen digits are read as milliseconds and ten as seconds; twelve digits, no text, or ten
    // characters that are not all digits give an empty label. An empty format falls back to the
    // full date and time.
    const struct {
        QString stamp, format, label;
    } cases[] = {
        { "1700013600999", "", "2023-11-15 10:00:00" },
        { "1700013600", "MM-dd HH:mm", "11-15 10:00" },
        { "170001360099", "", QString() },
        { "", "", QString() },
        { "17000136xx", "", QString() },
    };
    for (const auto &c : cases) {
        logLines.clear();
        const QString label
            = LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(c.stamp, c.format);
        EXPECT_EQ(label, c.label) << c.stamp.toStdString();
        // A null expected label marks a refused stamp, which must log exactly one line; a good
        // stamp logs none.
        EXPECT_EQ(logLines.size(), c.label.isNull() ? 1 : 0);
    }
}

TEST_F(LQTimeHelperTest, ChatLabelsCompareLocalDays)
{
    LocalZone zone("UTC-8");
    advance(kTenOClockMs - LQTimeHelper::getTimeStampNumber());
    const qint64 hour = 3'600'000;
    // Now is 10:00, so 10 hours back is today's midnight and still shows a time, and one second
    // more is yesterday. 34 hours back is yesterday's midnight, and one second more shows the
    // date. 400 days back lands on 2022-10-11, printed without its year.
    const struct {
        qint64 stampMs;
        const char *label;
    } cases[] = {
        { kTenOClockMs - 2 * hour - hour / 2, "07:30" }, // same local day, previous UTC day
        { kTenOClockMs - 10 * hour, "00:00" }, { kTenOClockMs - 10 * hour - 1000, "昨天" },
        { kTenOClockMs - 34 * hour, "昨天" }, { kTenOClockMs - 34 * hour - 1000, "11-13" },
        { kTenOClockMs - 400 * 24 * hour, "10-11" }, // another year
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(QString::number(c.stampMs)),
            QString::fromUtf8(c.label))
            << c.stampMs;
    }
}
