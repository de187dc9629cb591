/*
 * Runs location requests against a simulated device and checks the state, city and coordinate
 * handed to the caller's block. Settings supply the position and city, static switches decide
 * services, authorisation and geocoding, and the test clock drives the replies that arrive later.
 * Since the helper is a shared instance and the switches are static, both are reset around each
 * test.
 */
#include "LQLocationHelper.h"
#include "Settings.h"
#include "TestSupport.h"

using platform::Coordinate;
using platform::LocationAuthorization;
using platform::LocationManager;

namespace
{

struct Answer {
    int state = 0;
    QString city;
    Coordinate coordinate;
};

class LQLocationHelperTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the helper is created and
        // released while the base fixture is active.
        ClockTest::SetUp();
        LocationManager::resetStandin();
        platform::Geocoder::setOffline(false);
        platform::Settings::shared().set("location", "30.5,114.25");
        platform::Settings::shared().set("location-city", "武汉市");
        LQLocationHelper::resetShareInstance();
    }
    void TearDown() override
    {
        LQLocationHelper::resetShareInstance();
        LocationManager::resetStandin();
        platform::Geocoder::setOffline(false);
        ClockTest::TearDown();
    }
    // The returned block keeps a reference to the list, so the list must outlive any request still
    // pending. A missing placemark is recorded as an empty city.
    LQLocationHelper::LocationBlock recordInto(QList<Answer> &answers)
    {
        return
            [&answers](int state, const std::optional<platform::Placemark> &place, Coordinate c) {
                answers << Answer { state, place ? place->locality : QString(), c };
            };
    }
};

TEST_F(LQLocationHelperTest, OutcomesByDeviceState)
{
    // State 1 means a position was obtained, even when the geocoder is offline and the city stays
    // empty; -1 comes with a zero coordinate.
    struct Case {
        const char *name;
        bool servicesOn;
        LocationAuthorization answer;
        bool offline;
        int state;
        QString city;
        Coordinate coordinate;
        bool answeredInsideTheCall;
    };
    const Case cases[] = {
        { "fix with city", true, LocationAuthorization::AuthorizedWhenInUse, false, 1, "武汉市",
            { 30.5, 114.25 }, false },
        { "fix, geocoder offline", true, LocationAuthorization::AuthorizedWhenInUse, true, 1, "",
            { 30.5, 114.25 }, false },
        { "authorisation refused", true, LocationAuthorization::Denied, false, -1, "", { 0, 0 },
            false },
        { "services off", false, LocationAuthorization::AuthorizedWhenInUse, false, -1, "",
            { 0, 0 }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh device and helper, otherwise the start count and the
        // authorisation answer would carry over from the row before.
        LocationManager::resetStandin();
        LocationManager::setLocationServicesEnabled(c.servicesOn);
        LocationManager::setPromptAnswer(c.answer);
        platform::Geocoder::setOffline(c.offline);
        LQLocationHelper::resetShareInstance();
        QList<Answer> answers;
        LQLocationHelper::getLocationWithBlock(recordInto(answers));
        // Only the services-off case answers before the call returns. The others must still be
        // waiting here, so callers have to cope with both timings.
        EXPECT_EQ(answers.size(), c.answeredInsideTheCall ? 1 : 0);
        // Two turns of the clock with no time passing are enough to finish the remaining cases.
        advance(0);
        advance(0);
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].state, c.state);
        EXPECT_EQ(answers[0].city, c.city);
        EXPECT_EQ(answers[0].coordinate, c.coordinate);
        // Updates must have stopped once the answer is out, and with services off they must never
        // have been started.
        EXPECT_FALSE(LQLocationHelper::shareInstance().locationManager().isUpdating());
        EXPECT_EQ(
            LQLocationHelper::shareInstance().locationManager().startCount(), c.servicesOn ? 1 : 0);
    }
}

TEST_F(LQLocationHelperTest, SecondRequestReplacesThePendingOneAndIsAnsweredOnce)
{
    QList<Answer> first;
    QList<Answer> second;
    LQLocationHelper::getLocationWithBlock(recordInto(first));
    LQLocationHelper::getLocationWithBlock(recordInto(second));
    // Several further steps give a late or repeated answer the chance to show up, so the checks
    // prove that the first block is dropped and the second runs exactly once.
    for (int i = 0; i < 5; ++i)
        advance(100);
    EXPECT_TRUE(first.isEmpty());
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].state, 1);
    EXPECT_FALSE(LQLocationHelper::shareInstance().isPending());
}

TEST_F(LQLocationHelperTest, ServicesOffIsLogged)
{
    LocationManager::setLocationServicesEnabled(false);
    // An empty block is passed on purpose: the request must get through its failure path with
    // nobody to answer, leaving the log as the only evidence.
    LQLocationHelper::getLocationWithBlock({});
    EXPECT_TRUE(logLines.join('\n').contains("获取位置信息失败, 授权失败"));
}

} // namespace
