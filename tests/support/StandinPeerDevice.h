#pragma once

// Another seeded user's device on the stand-in's message socket: its own
// connection, raw frames, verified as itself; what it receives is kept.
#include "StandinSocketPeer.h"

class StandinPeerDevice : public lqtest::StandinSocketPeer
{
public:
    StandinPeerDevice(quint16 port, qint64 uid)
        : StandinSocketPeer(port, uid)
    {
        send(1000,
            { { "token", QString("standin-token-%1").arg(uid) }, { "pid", "2" },
                { "driverid", "other" } });
    }
};
