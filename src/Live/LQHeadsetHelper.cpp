/*
 * Asks the current audio route for its outputs; one headphone port is enough.
 */
#include "LQHeadsetHelper.h"

#include "AudioRoute.h"

bool LQHeadsetHelper::isHeadsetExist()
{
    for (const media::AudioRoute::Port port : media::AudioRoute::currentOutputs()) {
        if (port == media::AudioRoute::Port::Headphones)
            return true;
    }
    return false;
}
