#pragma once

#include <QList>
#include <QVariantMap>

class StandinApi;
struct StandinContext;
class StandinMessageSocketServer;

// The demo's official messages and notifications of every kind and the
// recommended-anchors pushes (data/messages/official-pushes.json), waiting
// for the seeded user's first verify like the other demo pushes. The 5000
// page ("hosts") is not sent by itself: "standin/hostspush.html" (uid) plays
// it, as the tour does.
class StandinOfficialPushes
{
public:
    struct Push {
        qint32 cid = 0;
        QVariantMap body;
    };

    static void install(
        StandinApi &api, const StandinContext &context, StandinMessageSocketServer &socket);
    // The seeded pushes in order, and the 5000 page's push.
    static QList<Push> pushes(const StandinContext &context);
    static Push hostsPush(const StandinContext &context);
};
