#pragma once

#include "Geocoder.h"
#include "LocationManager.h"

#include <functional>
#include <optional>

// One location fix on request, with its city from reverse geocoding, for the
// city-code request. One helper per process; a new request replaces a pending
// one, whose requester is then never answered.
class LQLocationHelper : private platform::LocationManagerDelegate
{
public:
    static constexpr int kStateFix = 1;
    static constexpr int kStateFailure = -1;
    static constexpr double kDistanceFilterMeters = 20;

    // state 1 with the coordinate (the placemark absent when geocoding
    // failed), or -1 with no placemark and 0, 0.
    using LocationBlock = std::function<void(int state,
        const std::optional<platform::Placemark> &placemark, platform::Coordinate coordinate)>;

    static LQLocationHelper &shareInstance();
    // A fresh helper on the next use (tests).
    static void resetShareInstance();
    static void getLocationWithBlock(LocationBlock block);

    LQLocationHelper();
    ~LQLocationHelper() override;

    void requestLocation(LocationBlock block);
    bool isPending() const { return bool(m_locationBlock); }
    const platform::LocationManager &locationManager() const { return m_locationManager; }

private:
    void didUpdateLocations(
        platform::LocationManager &manager, const QList<platform::Location> &locations) override;
    void didFailWithError(
        platform::LocationManager &manager, const platform::LocationError &error) override;
    void onSuccessUpdateLocation(const platform::Location &location);
    void onFailureUpdateLocation();

    platform::LocationManager m_locationManager;
    platform::Geocoder m_geocoder;
    LocationBlock m_locationBlock;
};
