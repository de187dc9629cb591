/*
 * Feeds lists of output ports to the route provider and expects yes only if Headphones is among
 * them; a Headset port alone does not count.
 */
#include "LQHeadsetHelper.h"

#include "AudioRoute.h"

#include <gtest/gtest.h>

TEST(LQHeadsetHelperTest, YesOnlyWhenAnOutputIsHeadphones)
{
    using P = media::AudioRoute::Port;
    const std::pair<QList<P>, bool> cases[] = {
        { {}, false },
        { { P::Speaker }, false },
        { { P::Headset }, false },
        { { P::Hdmi, P::Headphones }, true },
        { { P::Headphones }, true },
    };
    for (const auto &[outputs, yes] : cases) {
        media::AudioRoute::setProvider([outputs = outputs] { return outputs; });
        EXPECT_EQ(LQHeadsetHelper::isHeadsetExist(), yes) << outputs.size();
    }
    // The provider is static, so the last list would otherwise reach later tests.
    media::AudioRoute::setProvider({});
}
