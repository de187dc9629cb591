#pragma once

class StandinAccountSecurity;
struct StandinContext;
class StandinMessageSocketServer;

// Scripted chat peers (data/chat/peers.json): the service account and a
// seeded friend answer a message a moment later (a text with a text and a
// voice message, a picture with that picture, a voice message with that voice
// message), as users writing back would. Also tells the message socket who
// has blocked whom (the account blacklists).
class StandinChatPeers
{
public:
    static void install(const StandinContext &context, StandinMessageSocketServer &socket,
        StandinAccountSecurity &security);
};
