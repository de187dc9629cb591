/*
 * Answers permission queries from a status remembered per device, falling back to the settings
 * while none is remembered. A request settles an undetermined status and stores it, so later
 * queries agree with the answer given. The record-permission calls are a view of the microphone's
 * same state.
 */
#include "CaptureAuthorization.h"

#include "RunLoop.h"
#include "Settings.h"

#include <optional>

namespace media
{
namespace
{

struct DeviceState {
    // While this is empty, the settings are read anew on each query, so a change there still
    // shows.
    std::optional<CaptureAuthorization::Status> status; // a test's or a request's
};

DeviceState &state(CaptureAuthorization::Device device)
{
    static DeviceState camera;
    static DeviceState microphone;
    return device == CaptureAuthorization::Device::Camera ? camera : microphone;
}

QString key(CaptureAuthorization::Device device, const char *suffix)
{
    return QString::fromLatin1(
               device == CaptureAuthorization::Device::Camera ? "camera-auth" : "mic-auth")
        + QString::fromLatin1(suffix);
}

CaptureAuthorization::Status configuredStatus(CaptureAuthorization::Device device)
{
    bool ok = false;
    const int value = platform::Settings::shared().value(key(device, "")).toInt(&ok);
    // A missing value, text such as "yes" or a number outside 0 to 3 gives Authorized.
    if (!ok || value < CaptureAuthorization::NotDetermined
        || value > CaptureAuthorization::Authorized)
        return CaptureAuthorization::Authorized;
    return CaptureAuthorization::Status(value);
}

} // namespace

CaptureAuthorization::Status CaptureAuthorization::authorizationStatus(Device device)
{
    const auto &remembered = state(device).status;
    return remembered ? *remembered : configuredStatus(device);
}

void CaptureAuthorization::requestAccess(Device device, Answer answer)
{
    Status status = authorizationStatus(device);
    // Only an undetermined status is decided and stored here; a restricted or denied one is
    // answered as it stands.
    if (status == NotDetermined) {
        const bool grants
            = platform::Settings::shared().value(key(device, "-answer")) != QLatin1String("no");
        status = grants ? Authorized : Denied;
        state(device).status = status;
    }
    // Tested after the status is stored, so a request without a callback still settles it.
    if (!answer)
        return;
    // Fixed now, before the post: a setStatus() made before the callback runs does not change its
    // answer.
    const bool granted = status == Authorized;
    platform::RunLoop::main()
        .post([answer = std::move(answer), granted] { answer(granted); })
        .detach();
}

CaptureAuthorization::RecordPermission CaptureAuthorization::recordPermission()
{
    switch (authorizationStatus(Device::Microphone)) {
    case NotDetermined:
        return Undetermined;
    case Authorized:
        return Granted;
    // Restricted and Denied both end here, as a record permission has no restricted value.
    default:
        return RecordDenied;
    }
}

void CaptureAuthorization::requestRecordPermission(Answer answer)
{
    requestAccess(Device::Microphone, std::move(answer));
}

void CaptureAuthorization::setStatus(Device device, Status status)
{
    state(device).status = status;
}

void CaptureAuthorization::reset()
{
    state(Device::Camera).status.reset();
    state(Device::Microphone).status.reset();
}

} // namespace media
