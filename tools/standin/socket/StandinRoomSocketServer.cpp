#include "StandinRoomSocketServer.h"

namespace {
constexpr int kUsersPerPage = 20;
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
        // The members on the socket, then the room's audience; a page after
        // the users the asker already holds.
        QVariantList users;
        for (const QString &uid : membersOf(client.roomId))
            users << userOf(uid.toLongLong());
        users << m_rooms.audienceOf(client.roomId);
        const int from = qBound(0, body.value("count").toInt(), int(users.size()));
        client.send(10021, {{"code", 1}, {"users", users.mid(from, kUsersPerPage)}, {"num", users.size()}}, 0, room);
        break;
    }
    case 11004:
        if (!client.roomId.isEmpty() && m_rooms.ownerOf(client.roomId) == QString::number(client.uid)) {
            m_rooms.setPaused(client.roomId, body.value("state").toInt() == 1);
            broadcast(client.roomId, 11004, {{"state", body.value("state")}, {"uid", QString::number(client.uid)}},
                      client.uid);
        }
        break;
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
    const int online = onlineCount(roomId) + (client.roomId == roomId ? 0 : 1);
    QVariantMap reply = m_rooms.enterReply(roomId, QString::number(client.uid), online);
    if (reply.value("code").toInt() != StandinLiveRooms::kEntered) {
        client.send(answerCid, reply, 0, roomId.toInt());
        return;
    }
    if (!client.roomId.isEmpty() && client.roomId != roomId)
        leave(client);
    client.roomId = roomId;
    m_lastRoom.insert(client.uid, roomId);
    client.send(answerCid, reply, 0, roomId.toInt());
    broadcast(roomId, 10024, {{"user", userOf(client.uid)}, {"num", reply.value("num")}}, client.uid);
}

void StandinRoomSocketServer::leave(StandinFrameConnection &client)
{
    const QString roomId = std::exchange(client.roomId, QString());
    if (roomId.isEmpty())
        return;
    QVariantMap gone = userOf(client.uid);
    gone.insert("num", onlineCount(roomId) + m_rooms.audienceOf(roomId).size());
    broadcast(roomId, 10001, gone, client.uid);
    if (m_rooms.ownerOf(roomId) == QString::number(client.uid))
        endLive(roomId, client.uid);
}

void StandinRoomSocketServer::endLive(const QString &roomId, qint64 anchorUid)
{
    // The summary goes to the room and to the anchor, who has just left it.
    const QVariantMap summary{{"cause", 0},
                              {"msg", "主播已下播"},
                              {"num", onlineCount(roomId) + m_rooms.audienceOf(roomId).size()},
                              {"liked", m_likes.value(roomId)},
                              {"time", "00:30:00"}};
    m_rooms.endLive(roomId, 0);
    broadcast(roomId, 11001, summary, 0);
    if (StandinFrameConnection *anchor = connectionOf(anchorUid))
        anchor->send(11001, summary, 0, roomId.toInt());
}

void StandinRoomSocketServer::sendToRoom(const QString &roomId, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    for (const auto &c : connections())
        if (c->roomId == roomId)
            c->send(cid, body, 0, extend1);
}

void StandinRoomSocketServer::changeBonds(const QString &roomId, const QString &bonds, const QString &guard)
{
    m_rooms.setGuard(roomId, guard);
    broadcast(roomId, 10023, {{"bonds", bonds}, {"guard", guard}}, 0);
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

int StandinRoomSocketServer::onlineCount(const QString &roomId) const
{
    return int(membersOf(roomId).size());
}

QVariantMap StandinRoomSocketServer::userOf(qint64 uid) const
{
    for (const QVariant &user : m_context.seed(QStringLiteral("users.json")).value("users").toList()) {
        const QVariantMap seeded = user.toMap();
        if (seeded.value("uid").toString() != QString::number(uid))
            continue;
        const QVariantMap profile = seeded.value("profile").toMap();
        return {{"uid", QString::number(uid)}, {"nickname", seeded.value("nickname")},
                {"face", profile.value("face")}, {"level", profile.value("level", "1")},
                {"sex", profile.value("sex")}, {"age", profile.value("age")},
                {"xingzuo", profile.value("constellation")}, {"isnew", profile.value("isnew", "0")}};
    }
    QVariantMap user = m_rooms.userRecord(QString::number(uid));
    user.insert("nickname", nicknameOf(uid));
    return user;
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
            broadcast(roomId, 10024, {{"user", userOf(uid)}, {"num", onlineCount(roomId) + 1}}, uid);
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
