/*
 * Answers a lookup with one placemark that pairs the configured city with the coordinate asked
 * about, or with an error and no placemarks.
 */
#include "Geocoder.h"

#include "Settings.h"

namespace platform
{

namespace
{

bool &offline()
{
    static bool value = false;
    return value;
}

} // namespace

void Geocoder::setOffline(bool isOffline)
{
    offline() = isOffline;
}

void Geocoder::reverseGeocodeLocation(const Location &location, Completion completion)
{
    m_pending = RunLoop::main().post([location, completion = std::move(completion)] {
        // The setting and the offline switch are read when the posted turn runs, so a change made
        // after the request still counts.
        const QString city = Settings::shared().value(QStringLiteral("location-city"));
        if (offline() || city.isEmpty()) {
            completion({},
                LocationError {
                    LocationError::GeocodeFailed, {}, QStringLiteral("geocoder unavailable") });
            return;
        }
        completion({ Placemark { city, location.coordinate } }, std::nullopt);
    });
}

} // namespace platform
