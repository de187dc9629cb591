#include "AudioRoute.h"

#include <gtest/gtest.h>

using media::AudioRoute;

TEST(AudioRouteTest, PortKindsBySoundServerName)
{
    using P = AudioRoute::Port;
    const std::pair<const char *, P> cases[] = {
        { "analog-output-headphones", P::Headphones },
        { "[Out] Headphones", P::Headphones },
        { "analog-output-speaker", P::Speaker },
        { "headset-output", P::Headset },
        { "hdmi-output-0", P::Hdmi },
        { "analog-output-lineout", P::LineOut },
        { "analog-output", P::Other },
        { "", P::Other },
    };
    for (const auto &[name, port] : cases)
        EXPECT_EQ(int(AudioRoute::portNamed(QString::fromLatin1(name))), int(port)) << name;
}

TEST(AudioRouteTest, ActivePortIsTheDefaultSinks)
{
    const QString sinks
        = QStringLiteral("Sink #0\n\tName: hdmi.sink\n\tActive Port: hdmi-output-0\n"
                         "Sink #1\n\tName: alsa_output.analog\n\tPorts:\n"
                         "\t\tanalog-output-speaker: Speakers\n"
                         "\tActive Port: analog-output-headphones\n");
    EXPECT_EQ(AudioRoute::activePortOf(sinks, "alsa_output.analog"), "analog-output-headphones");
    EXPECT_EQ(AudioRoute::activePortOf(sinks, "hdmi.sink"), "hdmi-output-0");
    EXPECT_EQ(AudioRoute::activePortOf(sinks, "none"), "");
}
