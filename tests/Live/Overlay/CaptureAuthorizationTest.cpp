// The camera and microphone authorisation stand-in, from settings and the test hook.
#include "CaptureAuthorization.h"
#include "RunLoop.h"
#include "Settings.h"
#include "TestSupport.h"

namespace
{

using Auth = media::CaptureAuthorization;

// Authorisation state and settings are both shared by the process, so both are reset after each
// test. The clock base supplies advance(), which the tests use to let a pending answer arrive.
class CaptureAuthorizationTest : public lqtest::ClockTest
{
protected:
    void TearDown() override
    {
        Auth::reset();
        platform::Settings::shared().reset();
        ClockTest::TearDown();
    }
};

TEST_F(CaptureAuthorizationTest, StatusAndRequestsFollowTheSettings)
{
    // before is the status read from the settings, granted what the request answers, and after the
    // status once it has answered.
    struct Case {
        const char *status; // "camera-auth"
        const char *answer; // "camera-auth-answer"
        Auth::Status before;
        bool granted;
        Auth::Status after;
    };
    // "0" to "3" read as not determined, restricted, denied and authorised; empty or unknown text
    // counts as authorised. The answer setting matters only from "0", where empty means yes: "2"
    // with "yes" stays denied and "3" with "no" stays granted.
    const Case cases[] = {
        { "", "", Auth::Authorized, true, Auth::Authorized },
        { "junk", "", Auth::Authorized, true, Auth::Authorized },
        { "0", "", Auth::NotDetermined, true, Auth::Authorized },
        { "0", "no", Auth::NotDetermined, false, Auth::Denied },
        { "1", "", Auth::Restricted, false, Auth::Restricted },
        { "2", "yes", Auth::Denied, false, Auth::Denied },
        { "3", "no", Auth::Authorized, true, Auth::Authorized },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << "status '" << c.status << "' answer '" << c.answer << "'");
        // A settled request is remembered: the "0" with "no" row ends as Denied, which would
        // otherwise hide the next row's setting.
        Auth::reset();
        platform::Settings::shared().set("camera-auth", QString::fromLatin1(c.status));
        platform::Settings::shared().set("camera-auth-answer", QString::fromLatin1(c.answer));
        EXPECT_EQ(Auth::authorizationStatus(Auth::Device::Camera), c.before);
        // Empty until the callback runs, so a missing answer is not taken for a refusal.
        std::optional<bool> answer;
        Auth::requestAccess(Auth::Device::Camera, [&](bool granted) { answer = granted; });
        EXPECT_FALSE(answer) << "the answer comes on a later turn";
        // Runs the turn that is waiting without moving the clock forward.
        advance(0);
        EXPECT_EQ(answer, c.granted);
        EXPECT_EQ(Auth::authorizationStatus(Auth::Device::Camera), c.after);
        EXPECT_EQ(Auth::authorizationStatus(Auth::Device::Microphone), Auth::Authorized)
            << "devices are apart";
    }
}

TEST_F(CaptureAuthorizationTest, TheRecordPermissionIsTheMicrophonesAndTheHookWins)
{
    // The record permission has three values for four statuses: restricted and denied both read as
    // RecordDenied.
    const std::pair<Auth::Status, Auth::RecordPermission> cases[] = {
        { Auth::NotDetermined, Auth::Undetermined },
        { Auth::Restricted, Auth::RecordDenied },
        { Auth::Denied, Auth::RecordDenied },
        { Auth::Authorized, Auth::Granted },
    };
    // The setting says denied throughout, so the rows that expect Undetermined or Granted can pass
    // only if the hook's status comes first.
    platform::Settings::shared().set("mic-auth", "2");
    for (const auto &[status, permission] : cases) {
        Auth::setStatus(Auth::Device::Microphone, status);
        EXPECT_EQ(Auth::recordPermission(), permission) << status;
    }
    // Back to undecided, so that the request takes its answer from "mic-auth-answer"; the "no"
    // then becomes the status.
    Auth::setStatus(Auth::Device::Microphone, Auth::NotDetermined);
    platform::Settings::shared().set("mic-auth-answer", "no");
    std::optional<bool> answer;
    Auth::requestRecordPermission([&](bool granted) { answer = granted; });
    advance(0);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(Auth::recordPermission(), Auth::RecordDenied);
    // Drops the status set by the hook and the request. "mic-auth" is still "2", so Denied is now
    // read from the settings.
    Auth::reset();
    EXPECT_EQ(Auth::authorizationStatus(Auth::Device::Microphone), Auth::Denied)
        << "back to the settings";
}

} // namespace
