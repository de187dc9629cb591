#pragma once

// Gives the chats their red packets: the one-to-one chat (through
// LQSingleChatScreenServices) the send screen, the opening logic and the
// packet and notice cells, which the room text chat shows too; the group chat
// the send screen (LQRouter::sendRedPacket). The app installs them at start-up.
class LQRedPacketServices
{
public:
    static void install();
};
