/*
 * Answers each room frame a client sends and passes its effects on to the other connections in
 * that room. handleFrame is the entry: a connection gets its uid from a checked token (10000 or
 * 8888), and until then its other frames are dropped. Membership is nothing more than the roomId
 * held by each connection, so broadcasts, member lists and counts are found by walking
 * connections(). The live's own data sits in m_rooms, while m_lastRoom, mirrored in the state,
 * lets a new connection return to its room. Gifts, likes and the timed audience go out through the
 * same broadcast path.
 */
#include "StandinRoomSocketServer.h"

#include <QScopeGuard>

namespace
{
constexpr int kSocketUsersPerPage = 20;
constexpr qint64 kAudienceUids[] = { 90001, 90002, 90003 };
const char *const kAudienceLines[] = { "主播好~", "来了来了", "666" };
// The audience's gifts: coins (101) and diamonds (103) of the catalogue.
const char *const kAudienceGifts[] = { "101", "103" };
// The remainder of a division by 5 is 0 to 4, so one audience turn gives 1 to 5 likes.
constexpr int kLikeBurst = 5;
constexpr int kGagControllerRefused = -20057;
// The kept records of the room each user is in.
const QString kRoomSessions = QStringLiteral("room");
} // namespace

// Frames fall into two groups: 10000 and 8888 establish who the connection is, and the rest rely
// on the uid and room it already has. Commands that need a room are mostly ignored without an
// answer when there is none; a chat line is the exception and gets a refusal.
void StandinRoomSocketServer::handleFrame(
    StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    // The guard runs on every way out of the function, early returns and refusals included, so the
    // hook sees the state after the frame took effect.
    const auto handled = qScopeGuard([this] {
        if (m_frameHandled)
            m_frameHandled();
    });
    const QVariantMap body = frame->getJsonDict();
    if (frame->cid == 10000) {
        const QString uid = QString::number(frame->uid);
        if (!m_context.isSignedIn(uid, body.value("token").toString())) {
            client.send(10000, { { "code", kWrongToken }, { "msg", "请重新登录" } });
            return;
        }
        // The uid is set only after the token matched, since everything below the uid check takes
        // it as proven.
        client.uid = frame->uid;
        enter(client, body.value("roomId").toString(), 10000);
        return;
    }
    if (frame->cid == 8888) {
        reenter(client, frame->uid, body.value("token").toString());
        return;
    }
    if (client.uid == 0)
        return;
    // An empty roomId converts to 0, so answers sent outside a room carry 0 in extend1.
    const qint32 room = client.roomId.toInt();
    switch (frame->cid) {
    case 10001:
        client.send(10001, { { "code", 1 }, { "uid", QString::number(client.uid) } }, 0, room);
        // Only a deliberate exit forgets the room. A closed connection goes through leave() alone
        // and keeps its entry, which is what a later 8888 needs.
        setLastRoom(client.uid, {});
        leave(client);
        break;
    case 10002:
        if (client.roomId.isEmpty())
            refuseChatLine(client, kNotInRoom, frame->extend1);
        else
            relayChatLine(client, body);
        break;
    case 11003:
        if (!client.roomId.isEmpty())
            sendLikes(client.roomId, client.uid, 1);
        break;
    case 10040:
    case 10042:
    case 10016:
    case 10029:
        if (!client.roomId.isEmpty())
            moderate(client, frame->cid, body.value("toUid").toString());
        break;
    case 10021: {
        // The members on the socket, then the room's audience; a page after
        // the users the asker already holds.
        QVariantList users;
        for (const QString &uid : membersOf(client.roomId))
            users << userOf(uid.toLongLong());
        users << m_rooms.audienceOf(client.roomId);
        // The count comes from the client, so it is clamped to the list: a negative one starts at
        // 0 and one past the end gives an empty page. With 25 users and a count of 20, the page
        // holds the last 5 and "num" still says 25.
        const int from = qBound(0, body.value("count").toInt(), int(users.size()));
        client.send(10021,
            { { "code", 1 }, { "users", users.mid(from, kSocketUsersPerPage) },
                { "num", users.size() } },
            0, room);
        break;
    }
    case 10015:
    case 10020:
        if (roomChatAnswer && !client.roomId.isEmpty())
            client.send(frame->cid, roomChatAnswer(frame->cid, client.roomId, body), 0, room);
        break;
    case 11004:
        // The frame is recorded before the owner check, so liveFrames() also holds those that
        // changed nothing.
        m_liveFrames.append({ frame->cid, client.uid, client.roomId, body });
        if (!client.roomId.isEmpty()
            && m_rooms.ownerOf(client.roomId) == QString::number(client.uid)) {
            m_rooms.setPaused(client.roomId, body.value("state").toInt() == 1);
            broadcast(client.roomId, 11004,
                { { "state", body.value("state") }, { "uid", QString::number(client.uid) } },
                client.uid);
        }
        break;
    case 11000: {
        m_liveFrames.append({ frame->cid, client.uid, client.roomId, body });
        const qint64 since
            = m_context.streams.publishingSinceMs(m_context.streams.streamName(client.roomId));
        // No timer waits for the delay to pass: a request that comes too early gets no answer and
        // the client has to ask again. With a delay of 3000, a stream published 2000 ms ago stays
        // unanswered and one published 3000 ms ago is answered. A negative time also means no
        // answer.
        if (!client.roomId.isEmpty() && since >= 0
            && platform::RunLoop::main().epochMs() - since >= m_streamUpDelayMs)
            client.send(11000, { { "code", 1 }, { "vdoid", body.value("vdoid") } }, 0, room);
        break;
    }
    default:
        break;
    }
}

// Shared by 10000 and 8888, which differ only in the cid of the answer. The caller must have set
// client.uid. Nothing about the connection changes until the room has accepted the user, so a
// refused enter leaves it in the room it was in.
void StandinRoomSocketServer::enter(
    StandinFrameConnection &client, const QString &roomId, qint32 answerCid)
{
    // toInt() gives 0 for text that is not a number, so such an id is refused here as well.
    if (roomId.isEmpty() || roomId.toInt() == 0) {
        client.send(answerCid, { { "code", -20036 }, { "msg", "房间不存在" } });
        return;
    }
    // The user counts as online in the reply before joining, but not twice when already there:
    // with 3 connections in the room a newcomer makes 4, and one of those 3 entering again leaves
    // it at 3.
    const int online = onlineCount(roomId) + (client.roomId == roomId ? 0 : 1);
    QVariantMap reply = m_rooms.enterReply(roomId, QString::number(client.uid), online);
    if (reply.value("code").toInt() != StandinLiveRooms::kEntered) {
        client.send(answerCid, reply, 0, roomId.toInt());
        return;
    }
    // The old room is left before roomId is overwritten, because leave() reads it to know whom to
    // tell. Entering the same room again skips this, so an anchor who does so does not end the
    // live.
    if (!client.roomId.isEmpty() && client.roomId != roomId)
        leave(client);
    client.roomId = roomId;
    setLastRoom(client.uid, roomId);
    m_rooms.noteLooker(roomId, QString::number(client.uid));
    // The answer goes out before the arrival. As roomId is already set, the broadcast reaches the
    // newcomer too, who thus has the room's record first.
    client.send(answerCid, reply, 0, roomId.toInt());
    broadcast(roomId, 10024, arrivalBody(client.uid, reply.value("num")), client.uid);
    const QString vehicle = m_vehicleLookup ? m_vehicleLookup(client.uid) : QString();
    if (!vehicle.isEmpty())
        sendVehicleArrival(roomId, client.uid, vehicle);
    if (enteredHook)
        enteredHook(client.uid, roomId);
}

// The first frame of a connection that replaces a cut one: it names the user
// in its header, and the token vouches for it, as for an enter.
void StandinRoomSocketServer::reenter(
    StandinFrameConnection &client, qint64 uid, const QString &token)
{
    // A uid already proven on this connection wins over the one in the frame's header; the header
    // counts only on a fresh connection.
    const qint64 who = client.uid != 0 ? client.uid : uid;
    if (who == 0 || !m_context.isSignedIn(QString::number(who), token)) {
        client.send(8888, { { "code", kWrongToken }, { "msg", "请重新登录" } });
        return;
    }
    // Set before the room lookup, so a user refused for having no room is still signed in and can
    // go on without another token check.
    client.uid = who;
    // A refusal names no room: the service does not know one.
    if (!m_lastRoom.contains(who)) {
        client.send(8888, chatRefusal(kNotInRoom));
        return;
    }
    enter(client, m_lastRoom.value(who), 8888);
}

// The one place that changes the last room while running, so that memory and state stay equal. An
// empty roomId removes the entry.
void StandinRoomSocketServer::setLastRoom(qint64 uid, const QString &roomId)
{
    // A missing entry reads as an empty string, so clearing a user without a room, or entering the
    // same room again, writes nothing to the state.
    if (m_lastRoom.value(uid) == roomId)
        return;
    if (roomId.isEmpty()) {
        m_lastRoom.remove(uid);
        m_context.state.remove(kRoomSessions, QString::number(uid));
    } else {
        m_lastRoom.insert(uid, roomId);
        m_context.state.put(kRoomSessions, QString::number(uid), roomId);
    }
}

void StandinRoomSocketServer::reload()
{
    m_lastRoom.clear();
    const StandinStateStore::Records rooms = m_context.state.records(kRoomSessions);
    for (auto it = rooms.constBegin(); it != rooms.constEnd(); ++it) {
        const qint64 uid = it.key().toLongLong();
        // A record whose key or room does not read as a positive number is passed over, so
        // m_lastRoom holds only rooms that enter() does not reject for their id.
        if (uid > 0 && it.value().toString().toInt() > 0)
            m_lastRoom.insert(uid, it.value().toString());
    }
}

// Does nothing when the connection is in no room, so a close after an exit announces no second
// departure. It leaves m_lastRoom alone; forgetting the room is up to the caller.
void StandinRoomSocketServer::leave(StandinFrameConnection &client)
{
    // Clearing roomId first takes the user out of the count and out of the broadcast below. If 4
    // connections were in the room, "num" starts from 3, and only those 3 get the departure.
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
    QVariantMap summary = m_rooms.liveSummary(roomId);
    summary.insert("cause", 0);
    summary.insert("msg", "主播已下播");
    m_rooms.endLive(roomId, 0);
    broadcast(roomId, 11001, summary, 0);
    if (StandinFrameConnection *anchor = connectionOf(anchorUid))
        anchor->send(11001, summary, 0, roomId.toInt());
}

// Unlike broadcast(), it sends with sender 0 and lets the caller choose extend1, which need not be
// this room's number.
void StandinRoomSocketServer::sendToRoom(
    const QString &roomId, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    for (const auto &c : connections())
        if (c->roomId == roomId)
            c->send(cid, body, 0, extend1);
}

// The guard is stored in m_rooms, but the bonds are only announced. "act" is left out when empty.
// Chat lines use the same cid 10023 and differ by their body.
void StandinRoomSocketServer::changeBonds(
    const QString &roomId, const QString &bonds, const QString &guard, const QVariantMap &act)
{
    m_rooms.setGuard(roomId, guard);
    QVariantMap body { { "bonds", bonds }, { "guard", guard } };
    if (!act.isEmpty())
        body.insert("act", act);
    broadcast(roomId, 10023, body, 0);
}

// The room hears of a cut just as of an exit, and an anchor's cut ends the live, but the user's
// last room stays known.
void StandinRoomSocketServer::connectionClosed(StandinFrameConnection &client)
{
    leave(client);
}

void StandinRoomSocketServer::broadcast(
    const QString &roomId, qint32 cid, const QVariantMap &body, qint64 senderUid)
{
    for (const auto &c : connections())
        if (c->roomId == roomId)
            c->send(cid, body, senderUid, roomId.toInt());
}

// Gives one entry per connection, so a user with two connections in the room is listed and counted
// twice.
QStringList StandinRoomSocketServer::membersOf(const QString &roomId) const
{
    QStringList uids;
    // Connections outside a room have an empty roomId, so without the first test an empty argument
    // would match all of them.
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
    return m_rooms.userRecord(QString::number(uid));
}

QString StandinRoomSocketServer::nicknameOf(qint64 uid) const
{
    return profileOf(uid).value("nickname").toString();
}

void StandinRoomSocketServer::sendGift(const QString &roomId, qint64 fromUid, const QString &giftId)
{
    // The reference stays valid only while nothing is inserted into m_giftCombos, and it is read
    // again when the frame is built.
    GiftCombo &combo = m_giftCombos[roomId + '/' + QString::number(fromUid) + '/' + giftId];
    const qint64 now = platform::RunLoop::main().nowMs();
    // A new entry has num 0 and starts at 1 whatever the clock says. Units at 0, 2000 and 5500 ms
    // count 1, 2, 3, since a gap of exactly 3500 still continues the combo; the next at 9001 comes
    // after 3501 and starts again at 1.
    combo.num = combo.num > 0 && now - combo.lastMs <= kComboGapMs ? combo.num + 1 : 1;
    combo.lastMs = now;
    auto person = [this](qint64 uid) {
        const QVariantMap user = userOf(uid);
        return QVariantMap { { "uid", QString::number(uid) }, { "face", user.value("face") },
            { "nickname", user.value("nickname") }, { "level", user.value("level") },
            { "isnew", user.value("isnew", "0") } };
    };
    // When the room has no owner with a positive uid, the room's own number serves as the
    // receiver's uid.
    const qint64 anchor = m_rooms.ownerOf(roomId).toLongLong();
    m_rooms.noteGift(roomId, giftId);
    broadcast(roomId, 10036,
        { { "fromuser", person(fromUid) },
            { "touser", person(anchor > 0 ? anchor : roomId.toLongLong()) }, { "gid", giftId },
            { "num", combo.num },
            { "msgId", QStringLiteral("gift-%1-%2").arg(roomId).arg(++m_giftSerial) } },
        fromUid);
    // The gift paid the anchor: the header's bonds follow.
    changeBonds(
        roomId, m_rooms.bondsOf(roomId), m_rooms.roomRecord(roomId).value("guard").toString());
}

void StandinRoomSocketServer::sendLikes(const QString &roomId, qint64 fromUid, int num)
{
    m_rooms.noteLikes(roomId, num);
    broadcast(roomId, 11003, { { "uid", QString::number(fromUid) }, { "num", num } }, fromUid);
}

// The mark covers the name from its first to its last character, both included: a name of 4
// characters gives "0-3".
void StandinRoomSocketServer::sendVehicleArrival(
    const QString &roomId, qint64 uid, const QString &resource)
{
    const QString name = nicknameOf(uid);
    // Some clients of the service write the level tag in lower case.
    const QString tag = uid % 2 == 0 ? QStringLiteral("#lv:%1#") : QStringLiteral("#LV:%1#");
    const QString text = name + tag.arg(profileOf(uid).value("level").toString())
        + QStringLiteral(" 开着座驾来了");
    const QVariantMap tips { { "msg", text }, { "color", QVariantList { "ffd200" } },
        { "mark", QVariantList { QStringLiteral("0-%1").arg(name.size() - 1) } } };
    broadcast(roomId, 10044,
        { { "user", QVariantMap { { "uid", QString::number(uid) }, { "nickname", name } } },
            { "vehicle", QVariantMap { { "resource", resource } } }, { "tips", tips } },
        uid);
}

// value() returns an empty set for a room without controllers and, unlike operator[], adds no
// entry. isGagged() looks up the same way.
bool StandinRoomSocketServer::isController(const QString &roomId, const QString &uid) const
{
    return m_controllers.value(roomId).contains(uid);
}

// Works on the room the sender is in, never on one named in the frame. A command from someone
// without the right to it is dropped without an answer.
void StandinRoomSocketServer::moderate(
    StandinFrameConnection &client, qint32 cid, const QString &toUid)
{
    const QString roomId = client.roomId;
    const QString me = QString::number(client.uid);
    const bool isOwner = m_rooms.ownerOf(roomId) == me;
    // The anchor names controllers; the anchor and controllers gag.
    if (toUid.isEmpty()
        || (!isOwner && (cid == 10040 || cid == 10042 || !isController(roomId, me))))
        return;
    // Null when the target has no connection. The role still changes then, and only the notice is
    // left out.
    StandinFrameConnection *target = connectionOf(toUid.toLongLong());
    const qint32 room = roomId.toInt();
    switch (cid) {
    case 10040:
        m_controllers[roomId].insert(toUid);
        if (target)
            target->send(10041, { { "code", 1 } }, 0, room);
        break;
    case 10042:
        m_controllers[roomId].remove(toUid);
        if (target)
            target->send(10043, { { "code", 1 } }, 0, room);
        break;
    case 10016:
        // Holds for the anchor too: a controller has to be removed with 10042 before a gag is
        // accepted.
        if (isController(roomId, toUid)) {
            client.send(10016, { { "code", kGagControllerRefused }, { "toUid", toUid } }, 0, room);
            return;
        }
        setGagged(roomId, toUid, true);
        client.send(10016, { { "code", 1 }, { "toUid", toUid } }, 0, room);
        break;
    case 10029:
        setGagged(roomId, toUid, false);
        client.send(10029, { { "code", 1 }, { "toUid", toUid } }, 0, room);
        break;
    default:
        break;
    }
}

void StandinRoomSocketServer::setGagged(const QString &roomId, const QString &uid, bool gagged)
{
    if (gagged)
        m_gagged[roomId].insert(uid);
    else
        m_gagged[roomId].remove(uid);
}

bool StandinRoomSocketServer::isGagged(const QString &roomId, const QString &uid) const
{
    return m_gagged.value(roomId).contains(uid);
}

// m_audience holds the one timer handle, so a further call replaces it and disabling puts an empty
// handle in its place. m_audienceStep is not reset, so the audience goes on where it stopped.
void StandinRoomSocketServer::setAudienceEnabled(bool enabled, qint64 intervalMs)
{
    m_audience = enabled ? platform::RunLoop::main().every(intervalMs, [this] { audienceTick(); })
                         : platform::TimerHandle();
}

// Each tick is one step, played alike in every live room. The step picks the person by its
// remainder by 3 and the action by its remainder by 4 (arrival, chat line, likes, gift), so the
// pairing repeats after 12 steps. Collecting the rooms in a set lets a room act once however many
// connections it has.
void StandinRoomSocketServer::audienceTick()
{
    // A room whose live has ended has no audience left to act.
    QSet<QString> rooms;
    for (const auto &c : connections())
        if (!c->roomId.isEmpty() && !m_rooms.hasEnded(c->roomId))
            rooms.insert(c->roomId);
    const int step = m_audienceStep++;
    const qint64 uid = kAudienceUids[step % std::size(kAudienceUids)];
    for (const QString &roomId : rooms) {
        switch (step % 4) {
        case 0:
            // An arrival the room sees counts among the live's onlookers.
            m_rooms.noteLooker(roomId, QString::number(uid));
            // The simulated person has no connection to be counted, hence the one added.
            broadcast(roomId, 10024, arrivalBody(uid, onlineCount(roomId) + 1), uid);
            break;
        case 1:
            // A line is a bullet when the step is 1 more than a multiple of 9. Together with the
            // test for chat steps that happens at steps 1, 37, 73 and so on.
            broadcast(roomId, 10023,
                chatLineBody(uid, kAudienceLines[step % std::size(kAudienceLines)], step % 9 == 1),
                uid);
            break;
        case 2:
            // Step 2 gives 3 likes, step 6 gives 2.
            sendLikes(roomId, uid, 1 + step % kLikeBurst);
            break;
        default: {
            // Now and then a dear gift, each show in turn; otherwise a short
            // combo of a cheap one.
            static const char *const kShowGifts[]
                = { "20008", "20019", "20009", "20018", "20010", "20020" };
            // Numbers the gift turns: steps 3, 7, 11, 15 and 19 are turns 0 to 4. Turn 4 sends the
            // first show gift "20008" and turn 9 the second, "20019".
            const int gifts = step / 4;
            if (gifts % 5 == 4) {
                sendGift(roomId, uid,
                    QString::fromLatin1(kShowGifts[(gifts / 5) % std::size(kShowGifts)]));
                break;
            }
            const QString gid = gifts % 2 ? QStringLiteral("103") : QStringLiteral("105");
            // Sends 1 to 3 units in one go: turn 0 sends one of "105", turn 1 two of "103", turn 2
            // three of "105". They fall within the combo gap, so "num" climbs with each unit.
            for (int unit = 0; unit <= gifts % 3; ++unit)
                sendGift(roomId, uid, gid);
            // Comes after the break of the show gifts, so a step such as 39, which is turn 9,
            // brings no vehicle.
            if (step % 12 == 3)
                sendVehicleArrival(
                    roomId, uid, QStringLiteral("vehicle/car%1.png").arg(uid % 3 + 1));
            break;
        }
        }
    }
}

// --- room chat ---------------------------------------------------------------

QVariantMap StandinRoomSocketServer::profileOf(qint64 uid) const
{
    if (m_users)
        if (const StandinUsers::User *user = m_users->byUid(QString::number(uid)))
            return user->profile;
    return m_rooms.userRecord(QString::number(uid));
}

// Not const because each line takes the next id. The counter is shared by all rooms, so no two
// lines from this server object have the same one.
QVariantMap StandinRoomSocketServer::chatLineBody(qint64 uid, const QString &text, bool bullet)
{
    const QVariantMap profile = profileOf(uid);
    QVariantMap data { { "id", QString::number(++m_lineId) }, { "uid", QString::number(uid) },
        { "type", "1" }, { "danmu", bullet ? "1" : "0" } };
    for (const char *key : { "nickname", "face", "sex", "level", "lev", "isnew" })
        data.insert(key, profile.value(key));
    return { { "code", 1 }, { "msg", text }, { "msgdata", data } };
}

// "<name>#LV:n# 进入直播间" with the name marked, or a new user's mark.
QVariantMap StandinRoomSocketServer::arrivalBody(qint64 uid, const QVariant &num) const
{
    const QVariantMap profile = profileOf(uid);
    const QString name = profile.value("nickname").toString();
    const QString level = profile.value("level").toString();
    const bool isNew = profile.value("isnew").toString() == "1";
    // The name is marked by its first and last index, while a new user's imgMark is the index just
    // after it. For a name of 4 characters these are "0-3" and 4.
    const QString mark = QStringLiteral("0-%1").arg(name.size() - 1);
    QVariantMap tips { { "mark", QVariantList { mark } }, { "color", QVariantList { "ffd200" } } };
    QString content;
    if (isNew) {
        content = name + QStringLiteral(" 进入直播间");
        tips.insert("imgMark", QVariantList { name.size() });
        tips.insert("imgType", QVariantList { "newer" });
    } else {
        content = name + QStringLiteral("#LV:%1# 进入直播间").arg(level);
    }
    tips.insert("msg", content);
    return { { "code", 1 }, { "uid", QString::number(uid) }, { "nickname", name },
        { "level", level }, { "user", userOf(uid) }, { "num", num }, { "content", content },
        { "tips", tips } };
}

QVariantMap StandinRoomSocketServer::chatRefusal(int code)
{
    QString msg;
    switch (code) {
    case kLineTooLong:
        msg = QStringLiteral("内容不能超过2048个字符");
        break;
    case kSenderGagged:
        msg = QStringLiteral("您已被禁言");
        break;
    case kNotInRoom:
        msg = QStringLiteral("您不在该直播间");
        break;
    // A line without readable text (kLineUnreadable) ends up here, as does any code not listed
    // above.
    default:
        msg = QStringLiteral("发送失败");
        break;
    }
    return { { "code", code }, { "msg", msg } };
}

// The sender alone hears of a refused line: on the chat line channel and as
// the answer to its send, which puts its balance right.
void StandinRoomSocketServer::refuseChatLine(
    StandinFrameConnection &client, int code, qint32 extend1)
{
    const QVariantMap refusal = chatRefusal(code);
    client.send(kChatFailure, refusal, 0, extend1);
    client.send(10002, refusal, 0, extend1);
}

// The checks run in a fixed order and the first that fails gives the answer. Payment comes last,
// so a gagged or overlong bullet costs nothing. On success the room gets the line before the
// sender gets the 10002 answer.
void StandinRoomSocketServer::relayChatLine(StandinFrameConnection &client, const QVariantMap &body)
{
    const qint32 room = client.roomId.toInt();
    const bool bullet = body.value("danmu").toString() == "1";
    StandinUsers::User *user = m_users ? m_users->byUid(QString::number(client.uid)) : nullptr;
    // Placed before every check, so a test answer also overrides a gag and takes no diamond.
    if (m_chatAnswer) {
        client.send(10002, *m_chatAnswer, 0, client.roomId.toInt());
        return;
    }
    const QVariant message = body.value("message");
    // A missing message or one that is not a string is refused, but an empty string passes.
    if (message.typeId() != QMetaType::QString) {
        refuseChatLine(client, kLineUnreadable, room);
        return;
    }
    if (isGagged(client.roomId, QString::number(client.uid))) {
        refuseChatLine(client, kSenderGagged, room);
        return;
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two. 2048 units
    // pass and 2049 are refused.
    if (message.toString().size() > kChatLineMaxLength) {
        refuseChatLine(client, kLineTooLong, room);
        return;
    }
    if (bullet) {
        // A user who is not known counts as having none, so past the check below the pointer is
        // not null. With a balance of 1 the line goes through, "0" is stored as a string, and the
        // answer carries it in "cv"; the next bullet gets -100.
        const qint64 diamonds = user ? user->profile.value("diamond").toLongLong() : 0;
        if (diamonds < 1) {
            client.send(10002, { { "code", -100 }, { "msg", QStringLiteral("橙钻不足") } }, 0,
                client.roomId.toInt());
            return;
        }
        user->profile["diamond"] = QString::number(diamonds - 1);
    }
    broadcast(client.roomId, 10023,
        chatLineBody(client.uid, body.value("message").toString(), bullet), client.uid);
    QVariantMap answer { { "code", 1 } };
    if (user)
        answer.insert("cv", QVariantMap { { "diamond", user->profile.value("diamond") } });
    client.send(10002, answer, 0, client.roomId.toInt());
}

// An empty optional brings back the normal handling of chat lines.
void StandinRoomSocketServer::setChatAnswer(std::optional<QVariantMap> answer)
{
    m_chatAnswer = std::move(answer);
}
