/*
 * Answers a request for the current position through a callback. requestLocation() keeps the block
 * and starts the manager; the delegate calls stop it again and lead either through reverse
 * geocoding to state 1 or straight to state -1. m_locationBlock ties these steps together: it is
 * set while a request waits and emptied just before the answer goes out.
 */
#include "LQLocationHelper.h"

#include "Log.h"

namespace
{

std::unique_ptr<LQLocationHelper> &instance()
{
    static std::unique_ptr<LQLocationHelper> helper;
    return helper;
}

} // namespace

LQLocationHelper &LQLocationHelper::shareInstance()
{
    if (!instance())
        instance() = std::make_unique<LQLocationHelper>();
    return *instance();
}

void LQLocationHelper::resetShareInstance()
{
    instance().reset();
}

void LQLocationHelper::getLocationWithBlock(LocationBlock block)
{
    shareInstance().requestLocation(std::move(block));
}

LQLocationHelper::LQLocationHelper()
{
    m_locationManager.setDistanceFilter(platform::LocationManager::kDistanceFilterNone);
    m_locationManager.setDesiredAccuracy(platform::LocationManager::kAccuracyBest);
    m_locationManager.setDistanceFilter(kDistanceFilterMeters);
    m_locationManager.setDelegate(this);
    m_locationManager.requestWhenInUseAuthorization();
}

LQLocationHelper::~LQLocationHelper()
{
    // The manager is a member and outlives this body, so it must let go of the delegate before the
    // object is gone.
    m_locationManager.setDelegate(nullptr);
}

void LQLocationHelper::requestLocation(LocationBlock block)
{
    // Stored before updates start, so a delegate call finds the block in place.
    m_locationBlock = std::move(block);
    if (platform::LocationManager::locationServicesEnabled()) {
        m_locationManager.startUpdatingLocation();
        return;
    }
    LQLog(QStringLiteral("--->获取位置信息失败, 授权失败"));
    onFailureUpdateLocation();
}

void LQLocationHelper::didUpdateLocations(
    platform::LocationManager &manager, const QList<platform::Location> &locations)
{
    // Updates would otherwise keep coming; one delivery is enough for a request.
    manager.stopUpdatingLocation();
    if (!locations.isEmpty())
        onSuccessUpdateLocation(locations.last());
}

void LQLocationHelper::didFailWithError(
    platform::LocationManager &manager, const platform::LocationError &error)
{
    manager.stopUpdatingLocation();
    onFailureUpdateLocation();
    LQLog(QStringLiteral("--->获取定位信息错误:%1").arg(error.domain));
}

void LQLocationHelper::onSuccessUpdateLocation(const platform::Location &location)
{
    const platform::Coordinate coordinate = location.coordinate;
    m_geocoder.reverseGeocodeLocation(location,
        [this, coordinate](const QList<platform::Placemark> &placemarks,
            const std::optional<platform::LocationError> &) {
            if (!m_locationBlock)
                return;
            // The member is emptied before the call, so a block that asks for a new position from
            // inside does not have its new request wiped out.
            const LocationBlock block = std::exchange(m_locationBlock, {});
            // A position without a placemark still counts as state 1.
            block(kStateFix, placemarks.isEmpty() ? std::nullopt : std::optional(placemarks.last()),
                coordinate);
        });
}

void LQLocationHelper::onFailureUpdateLocation()
{
    if (!m_locationBlock)
        return;
    const LocationBlock block = std::exchange(m_locationBlock, {});
    block(kStateFailure, std::nullopt, { 0, 0 });
}
