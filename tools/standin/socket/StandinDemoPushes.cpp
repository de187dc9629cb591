/*
 * Connects the demo's pushes to the two socket servers. install queues the seeded messages, sets
 * the hooks that schedule the announcements, runs two further installers and registers three
 * control routes for pushing a frame, restarting the sockets and sending to a room. The hooks and
 * handlers hold references to the sockets, the live rooms and the users, so those objects must
 * outlive them.
 */
#include "StandinDemoPushes.h"

#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinLiveRooms.h"
#include "StandinMessageSocketServer.h"
#include "StandinOfficialPushes.h"
#include "StandinRoomLists.h"
#include "StandinRoomSocketServer.h"
#include "StandinUsers.h"
#include "StandinWaitingPushes.h"
#include "StandinWholeGifts.h"

#include <QSet>

#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// Relayed chat arrives as 2005 with the sender in the header and the kind it
// was sent as in extend1, as if the friend had written while the user was away.
constexpr qint32 kRelayedChat = 2005;

void welcomeWithWaitingMessages(const StandinContext &context, StandinMessageSocketServer &socket)
{
    const QVariantList messages
        = context.seed(QStringLiteral("waiting.json")).value("messages").toList();
    for (const QVariant &entry : messages) {
        const QVariantMap message = entry.toMap();
        const qint64 to = message.value("to").toLongLong();
        const qint64 from = message.value("from").toLongLong();
        // A missing or unreadable uid converts to 0, so such an entry is skipped rather than filed
        // under user 0.
        if (to <= 0 || from <= 0)
            continue;
        QVariantMap body = message.value("body").toMap();
        // Overrides any touid in the seeded body, so the frame names the same user it is queued
        // for.
        body.insert("touid", QString::number(to));
        // The same shape that StandinMessageSocketServer::relay gives a live chat message: 2005,
        // the body, the sender, and the original command as extend1. An entry without a kind
        // counts as 2001.
        socket.welcome(to, { kRelayedChat, body, from, message.value("kind", 2001).toInt() });
    }
}

constexpr qint32 kSiteWide = 4000;
const QString kDemoSender = QStringLiteral("10002");
const QString kDemoGift = QStringLiteral("20020");

// The demo's site-wide announcements, once per user and run: a notice once the
// rooms home asked its cycle announcements, a dear gift in another room after
// the first room.
void announceSiteWide(StandinMessageSocketServer &socket, StandinRoomSocketServer &roomSocket,
    StandinRoomLists &lists, const StandinLiveRooms &rooms, StandinUsers &users)
{
    // Held through a shared pointer because the hook outlives this function and copies of the hook
    // must still see one set.
    auto noticed = std::make_shared<QSet<QString>>();
    lists.radioAskedHook = [&socket, noticed](const QString &uid) {
        if (uid.toLongLong() <= 0 || noticed->contains(uid))
            return;
        // Marked when the push is scheduled, not when it is delivered, so asking again during the
        // delay does not schedule a second notice.
        noticed->insert(uid);
        const QString text = QStringLiteral("耀耀公告：今晚八点小鹿的早安电台有惊喜，记得来看哦");
        // The 4 marks the first four characters, "耀耀公告".
        socket.pushAfter(uid.toLongLong(), kSiteWide, StandinWholeGifts::notice(text, 4),
            StandinDemoPushes::kNoticeDelayMs);
    };
    auto announced = std::make_shared<QSet<qint64>>();
    roomSocket.enteredHook
        = [&socket, &rooms, &users, announced](qint64 uid, const QString &roomId) {
              if (announced->contains(uid))
                  return;
              QString other;
              // Takes the first live room that is not the one just entered, so the announcement
              // points somewhere else.
              for (const QString &id : rooms.liveRoomIds())
                  if (id != roomId && other.isEmpty())
                      other = id;
              const StandinUsers::User *sender = users.byUid(kDemoSender);
              // The user is not marked yet at this point, so if no other room is live now, a later
              // room entry tries again.
              if (other.isEmpty() || !sender)
                  return;
              announced->insert(uid);
              const QVariantMap gift { { "gid", kDemoGift }, { "name", QStringLiteral("丘比特") },
                  { "num", "1" }, { "roomId", other },
                  { "anchor", rooms.roomRecord(other).value("nickName") } };
              // The gift text is built now and only its sending is delayed, so it keeps the names
              // as they were on entering the room.
              socket.pushAfter(uid, kSiteWide, StandinWholeGifts::item(gift, sender->profile),
                  StandinDemoPushes::kWholeGiftDelayMs);
          };
}

} // namespace

void StandinDemoPushes::install(StandinApi &api, const StandinContext &context,
    StandinMessageSocketServer &socket, StandinRoomSocketServer &roomSocket,
    StandinRoomLists &lists, const StandinLiveRooms &rooms, StandinUsers &users)
{
    welcomeWithWaitingMessages(context, socket);
    announceSiteWide(socket, roomSocket, lists, rooms, users);
    StandinWaitingPushes::install(context, socket);
    StandinOfficialPushes::install(api, context, socket);
    api.addHandler(
        QStringLiteral("standin/push.html"),
        [&socket](const StandinHttpRequest &request) {
            const qint64 uid = request.params.value("uid").toLongLong();
            const qint32 cid = request.params.value("cid").toInt();
            // An absent body counts as an empty object and is accepted, while text that does not
            // parse, or a JSON array, fails isObject and is refused with -3.
            const QJsonDocument body
                = QJsonDocument::fromJson(request.params.value("body", "{}").toByteArray());
            if (uid <= 0 || cid <= 0 || !body.isObject())
                return QVariantMap { { "code", -3 },
                    { "msg", "uid, cid and a JSON object body are needed" } };
            // Success does not mean the user is connected: push keeps the frame for the next
            // verify if they are away.
            socket.push(uid, cid, body.object().toVariantMap());
            return QVariantMap { { "code", 1 }, { "msg", "成功" } };
        },
        StandinApi::Access::Control);
    api.addHandler(
        QStringLiteral("standin/restart.html"),
        [&socket, &roomSocket](const StandinHttpRequest &request) {
            const qint64 downMs = request.params.value("downMs").toLongLong();
            // A missing or unreadable downMs converts to 0 and is refused like a negative one,
            // leaving 1 to 60000 as the accepted range.
            if (downMs <= 0 || downMs > kMaxDownMs)
                return QVariantMap { { "code", -3 },
                    { "msg", QStringLiteral("downMs is needed, at most %1").arg(kMaxDownMs) } };
            socket.goDownFor(downMs);
            roomSocket.goDownFor(downMs);
            return QVariantMap { { "code", 1 }, { "msg", "成功" } };
        },
        StandinApi::Access::Control);
    api.addHandler(
        QStringLiteral("standin/roompush.html"),
        [&roomSocket](const StandinHttpRequest &request) {
            const QString roomId = request.params.value("roomId").toString();
            const qint32 cid = request.params.value("cid").toInt();
            const QJsonDocument body
                = QJsonDocument::fromJson(request.params.value("body", "{}").toByteArray());
            // The room id is passed on as text but must read as a positive number; "abc" converts
            // to 0 and is refused.
            if (roomId.toInt() <= 0 || cid <= 0 || !body.isObject())
                return QVariantMap { { "code", -3 },
                    { "msg", "roomId, cid and a JSON object body are needed" } };
            // The room stands in for extend1 only when the parameter is absent; one that is given
            // but is not a number goes out as 0.
            roomSocket.sendToRoom(roomId, cid, body.object().toVariantMap(),
                request.params.value("extend1", roomId).toInt());
            return QVariantMap { { "code", 1 }, { "msg", "成功" } };
        },
        StandinApi::Access::Control);
}
