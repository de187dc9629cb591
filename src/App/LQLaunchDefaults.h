#pragma once

// The switches written once per installation, on the very first launch.
class LQLaunchDefaults
{
public:
    static void firstLaunchHandle();
};
