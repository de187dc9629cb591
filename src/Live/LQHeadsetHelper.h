#pragma once

// Whether the sound goes to headphones. Nothing in the client asks yet.
class LQHeadsetHelper
{
public:
    static bool isHeadsetExist();
};
