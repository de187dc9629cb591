/*
 * Checks that sound and vibration are played only when their own setting is on, and that each
 * sound names a real resource file. The fixture puts a recording backend under SoundPlayer, so
 * nothing is heard and each call leaves an entry in the played list. switches() stands in for the
 * settings by answering yes for the keys it is given.
 */
#include "LQSoundAndVibrateHelper.h"
#include "SoundPlayer.h"
#include "TestSupport.h"

#include <QFileInfo>

using platform::SoundPlayer;

class LQSoundAndVibrateHelperTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // The backend notes the kind of every call but the path only for sounds, so files can be
        // compared without vibration entries in between.
        SoundPlayer::setBackend([this](SoundPlayer::Kind kind, const QString &path) {
            played << (kind == SoundPlayer::Kind::Sound ? "sound" : "vibration");
            if (kind == SoundPlayer::Kind::Sound)
                files << path;
        });
    }
    void TearDown() override
    {
        // The backend captures this fixture, so it must be taken out before the fixture is
        // destroyed. Clearing the reader keeps one test's switches from reaching the next.
        SoundPlayer::setBackend({});
        LQSoundAndVibrateHelper::setSwitchReader({});
        ClockTest::TearDown();
    }
    void switches(const QStringList &on)
    {
        // The list is captured by value because the reader is called after this method has
        // returned.
        LQSoundAndVibrateHelper::setSwitchReader(
            [on](const QString &key) { return on.contains(key); });
    }
    QStringList played;
    QStringList files;
};

TEST_F(LQSoundAndVibrateHelperTest, EachOutputFollowsItsOwnSwitch)
{
    const struct {
        QStringList on;
        QStringList played;
    } cases[] = {
        { { "SettingSoundSwitchBool", "SettingVibrateSwitchBool" }, { "sound", "vibration" } },
        { { "SettingVibrateSwitchBool" }, { "vibration" } },
        { { "SettingSoundSwitchBool" }, { "sound" } },
        { {}, {} },
    };
    for (const auto &c : cases) {
        played.clear();
        switches(c.on);
        LQSoundAndVibrateHelper::playSystemSoundAndVibrate();
        EXPECT_EQ(played, c.played) << c.on.join(",").toStdString();
    }
}

TEST_F(LQSoundAndVibrateHelperTest, WithoutAReaderNothingPlays)
{
    // No test body has called switches() here, so the helper has no reader to ask and treats both
    // outputs as off.
    LQSoundAndVibrateHelper::playSystemSoundAndVibrate();
    LQSoundAndVibrateHelper::playSystemLaunchSound();
    EXPECT_TRUE(played.isEmpty());
}

// Each sound plays a file of the client's resources, named as the setting's
// sound is: a missing one would reach the player as an empty path.
TEST_F(LQSoundAndVibrateHelperTest, EachSoundPlaysItsResourceFile)
{
    // Only the sound switch is on, so this also shows that the launch sound follows that same
    // switch.
    switches({ "SettingSoundSwitchBool" });
    const struct {
        void (*play)();
        const char *file;
    } cases[] = {
        { &LQSoundAndVibrateHelper::playSystemSound, "system_notification_sound.wav" },
        { &LQSoundAndVibrateHelper::playSystemLaunchSound, "system_notification_kaichang.mp3" },
    };
    for (const auto &c : cases) {
        files.clear();
        c.play();
        // Must stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(files.size(), 1) << c.file;
        const QFileInfo file(files.front());
        EXPECT_EQ(file.fileName(), c.file);
        EXPECT_TRUE(file.isFile()) << files.front().toStdString();
        // A file of 1000 bytes or less would be an empty or cut-off one, not a sound.
        EXPECT_GT(file.size(), 1000) << c.file;
    }
}
