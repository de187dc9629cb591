#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The room socket's history (10020): the seeded lines of a room
// (data/rooms/roomchat.json, {"rooms": {"<roomId>": [line, ...]}}, oldest
// first, ids rising) handed out kPageSize at a time, newest page first; a
// "minMsgId" asks for the page of lines older than that id.
class StandinRoomHistory
{
public:
    static constexpr int kPageSize = 5;
    using Pager = std::function<QVariantMap(const QString &roomId, const QVariantMap &body)>;
    static Pager pager(const QVariantMap &seed);
};
