/*
 * Turns the seeded rooms and packets into one function that answers history and packet requests by
 * command id; that function holds its own copies of both maps.
 */
#include "StandinRoomHistory.h"

#include <QVariantList>

namespace
{

QVariantMap standinHistoryPage(const QVariantList &lines, const QString &minMsgId)
{
    // Without an id the page ends at the last line, otherwise before the first line whose id is
    // not smaller. Ids 1 to 12 give 8 to 12, then "minMsgId" 8 gives 3 to 7, then 3 gives 1 and 2.
    qsizetype end = lines.size();
    if (!minMsgId.isEmpty()) {
        end = 0;
        while (end < lines.size()
            && lines.at(end).toMap().value("id").toLongLong() < minMsgId.toLongLong())
            ++end;
    }
    const qsizetype begin = std::max<qsizetype>(0, end - StandinRoomHistory::kPageSize);
    return { { "code", 1 }, { "msglist", lines.mid(begin, end - begin) } };
}

} // namespace

StandinRoomHistory::Answers StandinRoomHistory::answers(const QVariantMap &seed)
{
    const QVariantMap rooms = seed.value("rooms").toMap();
    const QVariantMap packets = seed.value("packets").toMap();
    return [rooms, packets](qint32 cid, const QString &roomId, const QVariantMap &body) {
        if (cid == 10020)
            return standinHistoryPage(
                rooms.value(roomId).toList(), body.value("minMsgId").toString());
        const QVariantMap info
            = packets.value(roomId).toMap().value(body.value("bonusId").toString()).toMap();
        if (info.isEmpty())
            return QVariantMap { { "code", -1 }, { "msg", "红包不存在" } };
        return QVariantMap { { "code", 1 }, { "info", info } };
    };
}
