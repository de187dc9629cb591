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
    case 10002:
        if (!client.roomId.isEmpty())
            relayChatLine(client, body);
        break;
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
    broadcast(roomId, 10024, arrivalBody(client.uid), client.uid);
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
            broadcast(roomId, 10024, arrivalBody(uid), uid);
            break;
        case 1:
            broadcast(roomId, 10023, chatLineBody(uid, kAudienceLines[step % std::size(kAudienceLines)], step % 9 == 1),
                      uid);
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

// --- room chat ---------------------------------------------------------------

namespace {
// Audience levels run from 0 to 40; every third member is new.
QString audienceLevel(qint64 uid)
{
    return QString::number((uid * 7) % 41);
}
} // namespace

QVariantMap StandinRoomSocketServer::profileOf(qint64 uid) const
{
    if (m_users)
        if (const StandinUsers::User *user = m_users->byUid(QString::number(uid)))
            return user->profile;
    const QString level = audienceLevel(uid);
    return {{"nickname", nicknameOf(uid)}, {"face", QStringLiteral("face/%1.jpg").arg(uid)}, {"sex", "1"},
            {"level", level}, {"lev", level}, {"isnew", uid % 3 == 0 ? "1" : "0"}};
}

QVariantMap StandinRoomSocketServer::chatLineBody(qint64 uid, const QString &text, bool bullet)
{
    const QVariantMap profile = profileOf(uid);
    QVariantMap data{{"id", QString::number(++m_lineId)}, {"uid", QString::number(uid)},
                     {"type", "1"}, {"danmu", bullet ? "1" : "0"}};
    for (const char *key : {"nickname", "face", "sex", "level", "lev", "isnew"})
        data.insert(key, profile.value(key));
    return {{"code", 1}, {"msg", text}, {"msgdata", data}};
}

// "<name>#LV:n# 进入直播间" with the name marked, or a new user's mark.
QVariantMap StandinRoomSocketServer::arrivalBody(qint64 uid) const
{
    const QVariantMap profile = profileOf(uid);
    const QString name = profile.value("nickname").toString();
    const QString level = profile.value("level").toString();
    const bool isNew = profile.value("isnew").toString() == "1";
    const QString mark = QStringLiteral("0-%1").arg(name.size() - 1);
    QVariantMap tips{{"mark", QVariantList{mark}}, {"color", QVariantList{"ffd200"}}};
    QString content;
    if (isNew) {
        content = name + QStringLiteral(" 进入直播间");
        tips.insert("imgMark", QVariantList{name.size()});
        tips.insert("imgType", QVariantList{"newer"});
    } else {
        content = name + QStringLiteral("#LV:%1# 进入直播间").arg(level);
    }
    tips.insert("msg", content);
    return {{"code", 1}, {"uid", QString::number(uid)}, {"nickname", name}, {"level", level},
            {"user", QVariantMap{{"uid", QString::number(uid)}, {"nickname", name}, {"level", level}}},
            {"content", content}, {"tips", tips}};
}

void StandinRoomSocketServer::relayChatLine(StandinFrameConnection &client, const QVariantMap &body)
{
    const bool bullet = body.value("danmu").toString() == "1";
    StandinUsers::User *user = m_users ? m_users->byUid(QString::number(client.uid)) : nullptr;
    if (m_chatAnswer) {
        client.send(10002, *m_chatAnswer, 0, client.roomId.toInt());
        return;
    }
    if (bullet) {
        const qint64 diamonds = user ? user->profile.value("diamond").toLongLong() : 0;
        if (diamonds < 1) {
            client.send(10002, {{"code", -100}, {"msg", QStringLiteral("橙钻不足")}}, 0, client.roomId.toInt());
            return;
        }
        user->profile["diamond"] = QString::number(diamonds - 1);
    }
    broadcast(client.roomId, 10023, chatLineBody(client.uid, body.value("message").toString(), bullet), client.uid);
    QVariantMap answer{{"code", 1}};
    if (user)
        answer.insert("cv", QVariantMap{{"diamond", user->profile.value("diamond")}});
    client.send(10002, answer, 0, client.roomId.toInt());
}

void StandinRoomSocketServer::setChatAnswer(std::optional<QVariantMap> answer)
{
    m_chatAnswer = std::move(answer);
}
