#pragma once

class StandinApi;
class StandinContext;
class StandinMessageSocketServer;
class StandinRoomSocketServer;

// The demo's pushes: chat messages from friends waiting for the seeded users
// at their first sign-in from each data folder (data/waiting.json), and
// "standin/push.html", which
// plays a push from the server to a signed-in user (uid, cid, body as JSON
// text), as another device's sign-in or an event on the service would, and
// "standin/roompush.html", which sends a frame to everyone in a room (roomId,
// cid, body as JSON text, extend1: the room unless given).
class StandinDemoPushes
{
public:
    static void install(StandinApi &api, const StandinContext &context,
        StandinMessageSocketServer &socket, StandinRoomSocketServer &roomSocket);
};
