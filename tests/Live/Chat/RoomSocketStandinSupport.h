#pragma once

// The seeded user 10001 on lq-standin's room socket, in a room.
#include "LQNotificationObserver.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketSession.h"

#include <functional>

namespace roomsockettest
{

// Connects the room socket to port as 10001 and enters room; spin pumps
// events and the clock until its predicate holds (and answers it).
inline bool enterAsSeededUser(quint16 port, const QString &room,
    const std::function<bool(const std::function<bool()> &)> &spin)
{
    LQSocketSession::setProvider([] {
        return LQSocketCredentials { "10001", "standin-token-10001", "DEVICE", "" };
    });
    LQSocketBarCenter::resetInstance();
    bool entered = false;
    LQNotificationObserver enter;
    enter.observe("10000", [&](const LQNotification &) { entered = true; });
    LQSocketBarCenter::socketConnectWithHost("127.0.0.1", port, [room](bool ok) {
        if (ok)
            LQSocketBarHelper::socketEnterChatBarWithRoomId(room, "", 0);
    });
    return spin([&] { return entered; });
}

} // namespace roomsockettest
