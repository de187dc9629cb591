#pragma once

// One user on the stand-in's room socket, speaking the client's own frames.
#include "StandinSocketPeer.h"

namespace standintest
{

class StandinRoomClient : public lqtest::StandinSocketPeer
{
public:
    using StandinSocketPeer::StandinSocketPeer;

    // Enters the room with the seeded token; true once the enter is answered with 1.
    bool enter(const QString &roomId)
    {
        send(10000,
            { { "roomId", roomId }, { "token", QStringLiteral("standin-token-%1").arg(uid()) } });
        const LQSocketMessagePtr answer = waitFor(10000);
        return answer && answer->getJsonDict().value("code").toInt() == 1;
    }
};

} // namespace standintest
