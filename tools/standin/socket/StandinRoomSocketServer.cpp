#include "StandinRoomSocketServer.h"

namespace {
constexpr qint64 kAudienceUids[] = {90001, 90002, 90003};
const char *const kAudienceLines[] = {"主播好~", "来了来了", "666"};
} // namespace

void StandinRoomSocketServer::handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    const QVariantMap body = frame->getJsonDict();
    if (frame->cid == 10000) {
        const QString uid = QString::number(frame->uid);
        if (!m_context.isSignedIn(uid, body.value("token").toString())) {
            client.send(10000, {{"code", -20019}, {"msg", "请重新登录"}});
            return;
        }
        client.uid = frame->uid;
        enter(client, body.value("roomId").toString(), 10000);
        return;
    }
    if (client.uid == 0)
        return;
    const qint32 room = client.roomId.toInt();
    switch (frame->cid) {
    case 8888:
        if (m_context.isSignedIn(QString::number(client.uid), body.value("token").toString())
            && m_lastRoom.contains(client.uid))
            enter(client, m_lastRoom.value(client.uid), 8888);
        break;
    case 10001:
        client.send(10001, {{"code", 1}, {"uid", QString::number(client.uid)}}, 0, room);
        leave(client);
        break;
    case 10002: {
        if (client.roomId.isEmpty())
            break;
        QVariantMap line{{"uid", QString::number(client.uid)}, {"nickname", nicknameOf(client.uid)},
                         {"message", body.value("message")}, {"danmu", body.value("danmu")}, {"code", 1}};
        if (body.contains("toUid"))
            line.insert("toUid", body.value("toUid"));
        broadcast(client.roomId, 10002, line, client.uid);
        break;
    }
    case 11003:
        if (!client.roomId.isEmpty())
            broadcast(client.roomId, 11003, {{"uid", QString::number(client.uid)}, {"count", ++m_likes[client.roomId]}},
                      client.uid);
        break;
    case 10021: {
        QVariantList list;
        for (const QString &uid : membersOf(client.roomId))
            list << QVariantMap{{"uid", uid}, {"nickname", nicknameOf(uid.toLongLong())}};
        client.send(10021, {{"code", 1}, {"list", list}, {"count", list.size()}}, 0, room);
        break;
    }
    case 11004:
        m_liveFrames.append({frame->cid, client.uid, client.roomId, body});
        break;
    case 11000: {
        m_liveFrames.append({frame->cid, client.uid, client.roomId, body});
        const qint64 since = m_context.streams.publishingSinceMs(m_context.streams.streamName(client.roomId));
        if (!client.roomId.isEmpty() && since >= 0
            && platform::RunLoop::main().epochMs() - since >= m_streamUpDelayMs)
            client.send(11000, {{"code", 1}, {"vdoid", body.value("vdoid")}}, 0, room);
        break;
    }
    default:
        break;
    }
}

void StandinRoomSocketServer::enter(StandinFrameConnection &client, const QString &roomId, qint32 answerCid)
{
    if (roomId.isEmpty() || roomId.toInt() == 0) {
        client.send(answerCid, {{"code", -20036}, {"msg", "房间不存在"}});
        return;
    }
    if (!client.roomId.isEmpty() && client.roomId != roomId)
        leave(client);
    client.roomId = roomId;
    m_lastRoom.insert(client.uid, roomId);
    client.send(answerCid, {{"code", 1}, {"room", roomRecord(roomId)}}, 0, roomId.toInt());
    broadcast(roomId, 10024, {{"uid", QString::number(client.uid)}, {"nickname", nicknameOf(client.uid)}},
              client.uid);
}

void StandinRoomSocketServer::leave(StandinFrameConnection &client)
{
    const QString roomId = std::exchange(client.roomId, QString());
    if (!roomId.isEmpty())
        broadcast(roomId, 10001, {{"uid", QString::number(client.uid)}}, client.uid);
}

void StandinRoomSocketServer::connectionClosed(StandinFrameConnection &client)
{
    leave(client);
}

void StandinRoomSocketServer::broadcast(const QString &roomId, qint32 cid, const QVariantMap &body,
                                        qint64 senderUid)
{
    for (const auto &c : connections())
        if (c->roomId == roomId)
            c->send(cid, body, senderUid, roomId.toInt());
}

QStringList StandinRoomSocketServer::membersOf(const QString &roomId) const
{
    QStringList uids;
    for (const auto &c : connections())
        if (!roomId.isEmpty() && c->roomId == roomId)
            uids << QString::number(c->uid);
    return uids;
}

QVariantMap StandinRoomSocketServer::roomRecord(const QString &roomId) const
{
    return {{"roomId", roomId},
            {"roomKey", QStringLiteral("vdo-%1").arg(roomId)},
            {"online", membersOf(roomId).size() + 1},
            {"liked", m_likes.value(roomId)}};
}

QString StandinRoomSocketServer::nicknameOf(qint64 uid) const
{
    for (const QVariant &user : m_context.seed(QStringLiteral("users.json")).value("users").toList())
        if (user.toMap().value("uid").toString() == QString::number(uid))
            return user.toMap().value("nickname").toString();
    return QStringLiteral("观众%1").arg(uid % 100);
}

void StandinRoomSocketServer::sendGift(const QString &roomId, qint64 fromUid, const QString &giftId, int count)
{
    broadcast(roomId, 10036, {{"uid", QString::number(fromUid)}, {"nickname", nicknameOf(fromUid)},
                              {"giftId", giftId}, {"count", count}}, fromUid);
}

void StandinRoomSocketServer::setAudienceEnabled(bool enabled, qint64 intervalMs)
{
    m_audience = enabled ? platform::RunLoop::main().every(intervalMs, [this] { audienceTick(); })
                         : platform::TimerHandle();
}

void StandinRoomSocketServer::audienceTick()
{
    QSet<QString> rooms;
    for (const auto &c : connections())
        if (!c->roomId.isEmpty())
            rooms.insert(c->roomId);
    const int step = m_audienceStep++;
    const qint64 uid = kAudienceUids[step % std::size(kAudienceUids)];
    for (const QString &roomId : rooms) {
        switch (step % 4) {
        case 0:
            broadcast(roomId, 10024, {{"uid", QString::number(uid)}, {"nickname", nicknameOf(uid)}}, uid);
            break;
        case 1:
            broadcast(roomId, 10002, {{"uid", QString::number(uid)}, {"nickname", nicknameOf(uid)},
                                      {"message", kAudienceLines[step % std::size(kAudienceLines)]},
                                      {"danmu", "0"}, {"code", 1}}, uid);
            break;
        case 2:
            broadcast(roomId, 11003, {{"uid", QString::number(uid)}, {"count", ++m_likes[roomId]}}, uid);
            break;
        default:
            sendGift(roomId, uid, QStringLiteral("1"), 1);
            break;
        }
    }
}
