#pragma once

#include "LocationTypes.h"
#include "RunLoop.h"

#include <QList>

namespace platform
{

class LocationManager;

// Receives the fixes of a LocationManager; both operations may be left out.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager &, const QList<Location> &) { }
    virtual void didFailWithError(LocationManager &, const LocationError &) { }
};

// The location stand-in. Its fix is the "location" setting ("lat,lon");
// every start of updates delivers one fix (or one error) on the next turn of
// the run loop, so no real hardware or timing is involved. Authorisation and
// the device switch are process-wide and can be set by tests; the stand-in's
// user answers the prompt with promptAnswer().
class LocationManager
{
public:
    static constexpr double kDistanceFilterNone = -1;
    static constexpr double kAccuracyBest = -1;

    LocationManager() = default;
    LocationManager(const LocationManager &) = delete;
    LocationManager &operator=(const LocationManager &) = delete;

    // The delegate is not owned; its owner clears it before it goes.
    void setDelegate(LocationManagerDelegate *delegate) { m_delegate = delegate; }
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double meters) { m_distanceFilter = meters; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double meters) { m_desiredAccuracy = meters; }

    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }
    // How often updates were started (tests).
    int startCount() const { return m_startCount; }

    static bool locationServicesEnabled();
    static LocationAuthorization authorizationStatus();
    // Tests and the demo: the device switch, the current state, the prompt's answer.
    static void setLocationServicesEnabled(bool enabled);
    static void setAuthorizationStatus(LocationAuthorization status);
    static void setPromptAnswer(LocationAuthorization answer);
    static LocationAuthorization promptAnswer();
    // Back to: services on, not determined, the prompt granted.
    static void resetStandin();

    // The configured fix; nullopt when the setting does not hold "lat,lon".
    static std::optional<Coordinate> configuredCoordinate();

private:
    void deliver();

    LocationManagerDelegate *m_delegate = nullptr;
    double m_distanceFilter = kDistanceFilterNone;
    double m_desiredAccuracy = kAccuracyBest;
    bool m_updating = false;
    int m_startCount = 0;
    TimerHandle m_pending;
};

} // namespace platform
