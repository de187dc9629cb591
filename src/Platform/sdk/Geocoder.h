#pragma once

#include "LocationTypes.h"
#include "RunLoop.h"

#include <QList>

#include <functional>

namespace platform
{

// Reverse geocoding stand-in: every place lies in the "location-city"
// setting's city. Answers on the next turn of the run loop; with the city
// empty (or the stand-in set offline) it answers an error, as a geocoder
// without network does. A geocoder that goes away answers nothing.
class Geocoder
{
public:
    using Completion = std::function<void(
        const QList<Placemark> &placemarks, const std::optional<LocationError> &)>;

    void reverseGeocodeLocation(const Location &location, Completion completion);
    void cancelGeocode() { m_pending.cancel(); }

    static void setOffline(bool offline);

private:
    TimerHandle m_pending;
};

} // namespace platform
