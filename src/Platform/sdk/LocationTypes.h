#pragma once

#include <QString>

namespace platform
{

// A place on the earth in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate &) const = default;
};

// One fix of the location service.
struct Location {
    Coordinate coordinate;
    qint64 timestampMs = 0;
};

// What reverse geocoding makes of a place.
struct Placemark {
    QString locality; // the city
    Coordinate coordinate;
};

struct LocationError {
    enum Code { LocationUnknown = 0, Denied = 1, GeocodeFailed = 2 };
    Code code = LocationUnknown;
    QString domain = QStringLiteral("platform.location");
    QString description;
};

// Whether the user let the app use the location.
enum class LocationAuthorization {
    NotDetermined,
    Restricted,
    Denied,
    AuthorizedWhenInUse,
    AuthorizedAlways
};

} // namespace platform
