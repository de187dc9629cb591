#pragma once

// Gives the one-to-one chat its red packets (through
// LQSingleChatScreenServices): the send screen, the opening logic and the
// packet and notice cells. The app installs them at start-up.
class LQRedPacketServices
{
public:
    static void install();
};
