#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The room text chat's answers on the room socket, from data/rooms/roomchat.json:
// - 10020 history: the seeded lines of a room ({"rooms": {"<roomId>": [line,
//   ...]}}, oldest first, ids rising) kPageSize at a time, newest page first;
//   a "minMsgId" asks for the page of lines older than that id.
// - 10015 packet details: the "info" of a seeded packet of the asker's room
//   ({"packets": {"<roomId>": {"<bonusId>": info}}}); another is -1.
class StandinRoomHistory
{
public:
    static constexpr int kPageSize = 5;
    using Answers
        = std::function<QVariantMap(qint32 cid, const QString &roomId, const QVariantMap &body)>;
    static Answers answers(const QVariantMap &seed);
};
