#include "LQSoundAndVibrateHelper.h"
#include "SoundPlayer.h"
#include "TestSupport.h"

using platform::SoundPlayer;

class LQSoundAndVibrateHelperTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        SoundPlayer::setBackend([this](SoundPlayer::Kind kind, const QString &) {
            played << (kind == SoundPlayer::Kind::Sound ? "sound" : "vibration");
        });
    }
    void TearDown() override
    {
        SoundPlayer::setBackend({});
        LQSoundAndVibrateHelper::setSwitchReader({});
        ClockTest::TearDown();
    }
    void switches(const QStringList &on)
    {
        LQSoundAndVibrateHelper::setSwitchReader(
            [on](const QString &key) { return on.contains(key); });
    }
    QStringList played;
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
    LQSoundAndVibrateHelper::playSystemSoundAndVibrate();
    LQSoundAndVibrateHelper::playSystemLaunchSound();
    EXPECT_TRUE(played.isEmpty());
}
