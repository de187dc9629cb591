#pragma once

struct StandinContext;
class StandinMessageSocketServer;

// The demo's server pushes waiting for the seeded users' first verify from
// each data folder (data/messages/waiting-pushes.json): a gift award, a
// friend request, an official message, a notification, recommended anchors
// and a message from the service account, so the messages tab shows every
// kind of row.
class StandinWaitingPushes
{
public:
    static void install(const StandinContext &context, StandinMessageSocketServer &socket);
};
