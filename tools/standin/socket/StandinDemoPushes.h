#pragma once

#include <QtGlobal>

class StandinApi;
struct StandinContext;
class StandinLiveRooms;
class StandinMessageSocketServer;
class StandinRoomLists;
class StandinRoomSocketServer;
class StandinUsers;

// The demo's pushes: chat messages from friends waiting for the seeded users
// at their first sign-in from each data folder (data/waiting.json), and
// "standin/push.html", which
// plays a push from the server to a signed-in user (uid, cid, body as JSON
// text), as another device's sign-in or an event on the service would, and
// "standin/roompush.html", which sends a frame to everyone in a room (roomId,
// cid, body as JSON text, extend1: the room unless given), and
// "standin/restart.html", which takes both sockets down for "downMs" as a
// restart of the service would (every connection and listener closed, the
// kept state read back before they listen again). Site-wide
// announcements ("4000"), once per user and run: a plain notice a few seconds
// after the rooms home asked its cycle announcements ("sync/radio.html"), and
// a dear gift in another live room a few seconds after the first room entered.
class StandinDemoPushes
{
public:
    static constexpr qint64 kNoticeDelayMs = 5000;
    static constexpr qint64 kWholeGiftDelayMs = 4000;
    static constexpr qint64 kMaxDownMs = 60000;

    static void install(StandinApi &api, const StandinContext &context,
        StandinMessageSocketServer &socket, StandinRoomSocketServer &roomSocket,
        StandinRoomLists &lists, const StandinLiveRooms &rooms, StandinUsers &users);
};
