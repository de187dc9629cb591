#include "Geocoder.h"
#include "LocationManager.h"
#include "Settings.h"
#include "TestSupport.h"

using namespace platform;

namespace
{

struct Recorder : LocationManagerDelegate {
    QList<Location> fixes;
    QList<LocationError> errors;
    bool stopOnFix = false;
    void didUpdateLocations(LocationManager &manager, const QList<Location> &locations) override
    {
        if (stopOnFix)
            manager.stopUpdatingLocation();
        fixes += locations;
    }
    void didFailWithError(LocationManager &, const LocationError &error) override
    {
        errors << error;
    }
};

class LocationStandinTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LocationManager::resetStandin();
        Geocoder::setOffline(false);
        Settings::shared().reset();
        // Has to follow reset(), so that the data directory is set when the test starts.
        Settings::shared().set("data-dir", lqtest::dataDir());
        manager.setDelegate(&recorder);
    }
    void TearDown() override
    {
        // Detaches the recorder before the shared settings change, so no late delivery is recorded
        // during the clean-up.
        manager.setDelegate(nullptr);
        Settings::shared().reset();
        Settings::shared().set("data-dir", lqtest::dataDir());
        ClockTest::TearDown();
    }
    Recorder recorder;
    // Declared after the recorder and so destroyed before it; the delegate pointer does not
    // outlive its target.
    LocationManager manager;
};

TEST_F(LocationStandinTest, OneStartGivesOneFixOrOneErrorByState)
{
    struct Case {
        const char *name;
        QString setting;
        LocationAuthorization answer;
        bool fix;
        LocationError::Code error;
    };
    // The setting is latitude, then longitude. "95,10" parses but lies beyond the 90 degrees a
    // latitude can have, so it ends like the unreadable "north". Denied and restricted carry a
    // valid position to show that access is decided first, and both report Denied.
    const Case cases[] = {
        { "granted", "30.5,114.25", LocationAuthorization::AuthorizedWhenInUse, true, {} },
        { "denied", "30.5,114.25", LocationAuthorization::Denied, false, LocationError::Denied },
        { "restricted", "30.5,114.25", LocationAuthorization::Restricted, false,
            LocationError::Denied },
        { "malformed", "north", LocationAuthorization::AuthorizedWhenInUse, false,
            LocationError::LocationUnknown },
        { "out of range", "95,10", LocationAuthorization::AuthorizedWhenInUse, false,
            LocationError::LocationUnknown },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocationManager::resetStandin();
        LocationManager::setPromptAnswer(c.answer);
        Settings::shared().set("location", c.setting);
        // Empties the recorder in place. Its address stays the same, so the manager's delegate
        // remains valid.
        recorder = {};
        manager.requestWhenInUseAuthorization();
        manager.startUpdatingLocation();
        EXPECT_TRUE(recorder.fixes.isEmpty()) << "delivered inside the call";
        advance(0);
        if (c.fix) {
            ASSERT_EQ(recorder.fixes.size(), 1);
            EXPECT_EQ(recorder.fixes[0].coordinate, (Coordinate { 30.5, 114.25 }));
            EXPECT_TRUE(recorder.errors.isEmpty());
        } else {
            ASSERT_EQ(recorder.errors.size(), 1);
            EXPECT_EQ(recorder.errors[0].code, c.error);
            EXPECT_TRUE(recorder.fixes.isEmpty());
        }
        manager.stopUpdatingLocation();
        advance(1000);
        // The sum must stay at 1: after the stop, another second brings neither a repeated fix nor
        // a late error.
        EXPECT_EQ(recorder.fixes.size() + recorder.errors.size(), 1);
    }
}

TEST_F(LocationStandinTest, PromptIsAnsweredOnlyOnce)
{
    LocationManager::setPromptAnswer(LocationAuthorization::Denied);
    manager.requestWhenInUseAuthorization();
    // Changing the prepared answer has no effect once the prompt was answered, so the second
    // request leaves the status at Denied.
    LocationManager::setPromptAnswer(LocationAuthorization::AuthorizedWhenInUse);
    manager.requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorization::Denied);
}

TEST_F(LocationStandinTest, StopBeforeTheTurnCancelsAndADestroyedManagerDeliversNothing)
{
    LocationManager::setAuthorizationStatus(LocationAuthorization::AuthorizedWhenInUse);
    manager.startUpdatingLocation();
    manager.stopUpdatingLocation();
    {
        // Destroyed with its start still pending and without a stop, so its destruction alone has
        // to cancel the delivery.
        LocationManager shortLived;
        shortLived.setDelegate(&recorder);
        shortLived.startUpdatingLocation();
    }
    // Gives both cancelled starts the turn in which they would have delivered.
    advance(10);
    EXPECT_TRUE(recorder.fixes.isEmpty());
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_F(LocationStandinTest, GeocoderNamesTheConfiguredCityOrFailsOffline)
{
    Settings::shared().set("location-city", "武汉市");
    Geocoder geocoder;
    QList<Placemark> places;
    std::optional<LocationError> error;
    // Overwrites both results on each answer, so nothing from the first lookup is left to be
    // mistaken for the second.
    const auto record = [&](const QList<Placemark> &p, const std::optional<LocationError> &e) {
        places = p;
        error = e;
    };
    geocoder.reverseGeocodeLocation({ { 30.5, 114.25 }, 0 }, record);
    advance(0);
    ASSERT_EQ(places.size(), 1);
    EXPECT_EQ(places[0].locality, "武汉市");
    EXPECT_FALSE(error);

    Geocoder::setOffline(true);
    geocoder.reverseGeocodeLocation({ { 30.5, 114.25 }, 0 }, record);
    advance(0);
    // The first lookup left one place here, so an empty list also proves that the failing lookup
    // called back.
    EXPECT_TRUE(places.isEmpty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, LocationError::GeocodeFailed);
}

} // namespace
