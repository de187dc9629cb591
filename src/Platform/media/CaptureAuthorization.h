#pragma once

#include <functional>

namespace media
{

// Whether the user let the app use the camera and the microphone. A desktop
// has no such prompt, so the answers come from the settings: "camera-auth" and
// "mic-auth" give the status 0-3 (default 3, authorised), and a request while
// not determined is granted unless "camera-auth-answer" / "mic-auth-answer"
// is "no". A granted or refused request is remembered for the run. Answers
// come on a later turn of the main run loop, as a real prompt's would.
class CaptureAuthorization
{
public:
    enum class Device { Camera, Microphone };
    enum Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    enum RecordPermission { Undetermined, RecordDenied, Granted };
    using Answer = std::function<void(bool granted)>;

    static Status authorizationStatus(Device device);
    // Not determined: asks (the settings answer) and remembers; otherwise
    // answers with the status as it is.
    static void requestAccess(Device device, Answer answer);
    // The microphone's status seen as a record permission.
    static RecordPermission recordPermission();
    static void requestRecordPermission(Answer answer);

    // Test hook: a status that wins over the settings until reset().
    static void setStatus(Device device, Status status);
    static void reset();
};

} // namespace media
