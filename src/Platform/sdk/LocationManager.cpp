/*
 * Delivers a configured position to a delegate as if it were a location fix. Starting updates
 * posts deliver to the run loop, which checks the authorisation, then the setting, and reports
 * either one location or one error. The authorisation and the prompt's answer live in one state
 * shared by all managers, while the updating flag, start count and pending turn belong to each
 * manager.
 */
#include "LocationManager.h"

#include "Settings.h"

namespace platform
{

namespace
{

struct StandinState {
    bool servicesEnabled = true;
    LocationAuthorization status = LocationAuthorization::NotDetermined;
    LocationAuthorization promptAnswer = LocationAuthorization::AuthorizedWhenInUse;
};

StandinState &state()
{
    static StandinState s;
    return s;
}

bool isAuthorized(LocationAuthorization status)
{
    return status == LocationAuthorization::AuthorizedWhenInUse
        || status == LocationAuthorization::AuthorizedAlways;
}

} // namespace

void LocationManager::requestWhenInUseAuthorization()
{
    // The prompt is shown only while nothing was decided.
    if (state().status == LocationAuthorization::NotDetermined)
        state().status = state().promptAnswer;
}

void LocationManager::startUpdatingLocation()
{
    m_updating = true;
    ++m_startCount;
    // Posted rather than called, so the caller returns before its delegate hears anything. The
    // updating flag stays set after the delivery; stopUpdatingLocation is what clears it.
    m_pending = RunLoop::main().post([this] { deliver(); });
}

void LocationManager::stopUpdatingLocation()
{
    m_updating = false;
    m_pending.cancel();
}

void LocationManager::deliver()
{
    if (!m_updating || !m_delegate)
        return;
    // Read at delivery time, so permission granted after the start but before this turn still
    // counts. Being first, it reports Denied even when the setting holds no valid position.
    if (!isAuthorized(state().status)) {
        m_delegate->didFailWithError(
            *this, { LocationError::Denied, {}, QStringLiteral("not authorised") });
        return;
    }
    const auto coordinate = configuredCoordinate();
    if (!coordinate) {
        m_delegate->didFailWithError(
            *this, { LocationError::LocationUnknown, {}, QStringLiteral("no fix") });
        return;
    }
    m_delegate->didUpdateLocations(*this, { Location { *coordinate, RunLoop::main().epochMs() } });
}

std::optional<Coordinate> LocationManager::configuredCoordinate()
{
    const QStringList parts = Settings::shared().value(QStringLiteral("location")).split(',');
    if (parts.size() != 2)
        return std::nullopt;
    bool latOk = false;
    bool lonOk = false;
    const Coordinate c { parts[0].trimmed().toDouble(&latOk), parts[1].trimmed().toDouble(&lonOk) };
    // "31.2, 121.5" passes, as the spaces are trimmed; "95,10" fails on the latitude, and "31.2"
    // alone already failed the count of parts. The limits themselves, 90 and 180, are accepted.
    if (!latOk || !lonOk || qAbs(c.latitude) > 90 || qAbs(c.longitude) > 180)
        return std::nullopt;
    return c;
}

bool LocationManager::locationServicesEnabled()
{
    return state().servicesEnabled;
}

LocationAuthorization LocationManager::authorizationStatus()
{
    return state().status;
}

void LocationManager::setLocationServicesEnabled(bool enabled)
{
    state().servicesEnabled = enabled;
}

void LocationManager::setAuthorizationStatus(LocationAuthorization status)
{
    state().status = status;
}

void LocationManager::setPromptAnswer(LocationAuthorization answer)
{
    state().promptAnswer = answer;
}

LocationAuthorization LocationManager::promptAnswer()
{
    return state().promptAnswer;
}

void LocationManager::resetStandin()
{
    // Replaces the whole struct, so its member initialisers are the single place where the
    // defaults are set.
    state() = StandinState {};
}

} // namespace platform
