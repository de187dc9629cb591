#include "StandinRoomHistory.h"

#include <QVariantList>

StandinRoomHistory::Pager StandinRoomHistory::pager(const QVariantMap &seed)
{
    const QVariantMap rooms = seed.value("rooms").toMap();
    return [rooms](const QString &roomId, const QVariantMap &body) {
        const QVariantList lines = rooms.value(roomId).toList();
        const QString minMsgId = body.value("minMsgId").toString();
        qsizetype end = lines.size();
        if (!minMsgId.isEmpty()) {
            end = 0;
            while (end < lines.size()
                && lines.at(end).toMap().value("id").toLongLong() < minMsgId.toLongLong())
                ++end;
        }
        const qsizetype begin = std::max<qsizetype>(0, end - kPageSize);
        return QVariantMap { { "code", 1 }, { "msglist", lines.mid(begin, end - begin) } };
    };
}
