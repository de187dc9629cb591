// The daily start record and the operation statistics against the stand-in.
#include "LQDataStatisticsManager.h"
#include "LQIntervalTaskHelper.h"
#include "StandinSessionFixture.h"

namespace
{

constexpr qint64 kDayMs = 24 * 3600 * 1000;

class StatisticsStandinTest : public StandinSessionTest
{
protected:
    void TearDown() override
    {
        LQDataStatisticsManager::resetInstance();
        StandinSessionTest::TearDown();
    }
    // Runs the daily task and answers how many records reached the service in all.
    int dailyRecordsAfterRun()
    {
        LQIntervalTaskHelper::doEverydayStatLog();
        lqtest::waitUntil([] { return false; }, 300);
        return int(sent("stat/log").size());
    }
};

TEST_F(StatisticsStandinTest, DailyRecordGoesOutOncePerLocalDay)
{
    EXPECT_EQ(dailyRecordsAfterRun(), 1);
    const QVariantMap record = sent("stat/log").value(0);
    EXPECT_EQ(record.value("resolution"), "375*667");
    EXPECT_EQ(record.value("version"), "382");
    EXPECT_FALSE(
        platform::UserDefaults::standard().value("EverydayStatLogDateString").toString().isEmpty());

    EXPECT_EQ(dailyRecordsAfterRun(), 1) << "same day";
    restartClient();
    EXPECT_EQ(dailyRecordsAfterRun(), 1) << "same day after a restart";
    advance(kDayMs);
    EXPECT_EQ(dailyRecordsAfterRun(), 2) << "next day";
}

TEST_F(StatisticsStandinTest, FailedDailyRecordIsSentAgainTheSameDay)
{
    service.api().addHandler(
        "stat/log", [](const StandinHttpRequest &) { return StandinApi::failure(-18); });
    EXPECT_EQ(dailyRecordsAfterRun(), 1);
    EXPECT_FALSE(platform::UserDefaults::standard().contains("EverydayStatLogDateString"));
    EXPECT_EQ(dailyRecordsAfterRun(), 2);
}

TEST_F(StatisticsStandinTest, OperationRecordsByTiming)
{
    using M = LQDataStatisticsManager;
    M::loginEndWithServercode("1"); // no login started: nothing
    M::startLoginWithLoginType(2);
    advance(250);
    M::loginEndWithServercode("1");
    M::startRefreshWithType(0);
    advance(40);
    M::stopRefreshWithType(0, "-2");
    M::stopRefreshWithType(0, "-2"); // one record per start
    M::startRefreshWithType(2);
    M::stopRefreshWithType(2, "1"); // not a list: nothing
    M::registWithSMSVerifyCodeWithServerCode("");
    ASSERT_TRUE(lqtest::waitUntil([&] { return sent("data/statistics.html").size() == 3; }));
    lqtest::waitUntil([] { return false; }, 200);

    const QList<QVariantMap> records = sent("data/statistics.html");
    ASSERT_EQ(records.size(), 3);
    const auto at = [&](int optype) {
        for (const QVariantMap &r : records) {
            if (r.value("optype").toInt() == optype)
                return r;
        }
        return QVariantMap();
    };
    const QVariantMap login = at(M::Login);
    EXPECT_EQ(login.value("signtype"), "2");
    EXPECT_EQ(login.value("ret"), "1");
    EXPECT_EQ(login.value("costtime"), "250");
    EXPECT_FALSE(login.contains("servercode"));
    const QVariantMap hot = at(M::RefreshHotRoomList);
    EXPECT_EQ(hot.value("servercode"), "-2");
    EXPECT_EQ(hot.value("ret"), "-1");
    EXPECT_EQ(hot.value("costtime"), "40");
    const QVariantMap sms = at(M::RegistSMSVerifyCode);
    EXPECT_TRUE(sms.contains("servercode"));
    EXPECT_EQ(sms.value("servercode"), "");
    EXPECT_EQ(sms.value("costtime"), "0");
}

} // namespace
