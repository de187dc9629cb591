#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "RunLoop.h"

#include <functional>
#include <vector>

class StandinApi;
class StandinService;
struct StandinHttpRequest;

// The live rooms' activities of data/rooms/activities.json: a static activity
// (a picture opening a page of the stand-in's web pages) and a progress ring
// per seeded room. Each unit of a room gift adds its price to the ring; every
// change goes to the room as 10023 with "act"; at the total the ring lays a
// bag of diamonds in seeded shares, which the room's viewers grab once each
// ("gift/redbag.html", paid to their profile) and whose grabbers
// "gift/redbagdetail.html" lists. The next round starts at 0 once the bag is
// empty or expired. Rooms not seeded have no activity (-2, processcode 0).
class StandinActivities
{
public:
    static constexpr int kNoActivity = -2;
    static constexpr int kRepeated = -20005;
    static constexpr int kEmpty = -20015;
    static constexpr int kExpired = -20004;
    static constexpr int kNotInRoom = -20047;

    struct Hooks {
        // "http://127.0.0.1:<port>/": the stand-in's web pages.
        std::function<QString()> httpBase;
        // The room's 10023 with "act".
        std::function<void(const QString &roomId, const QVariantMap &act)> push;
        // Who is in the room now (uids), and its anchor.
        std::function<QStringList(const QString &roomId)> members;
        std::function<QString(const QString &roomId)> ownerOf;
        // A user's profile to pay into (null: a simulated member, paid nowhere),
        // and the public record of any user (nickname, face, level).
        std::function<QVariantMap *(const QString &uid)> profile;
        std::function<QVariantMap(const QString &uid)> userRecord;
        // A bag was laid in the room.
        using BagLaid = std::function<void(const QString &roomId, const QString &bagId)>;
        BagLaid bagLaid;
    };

    // seed: data/rooms/activities.json; gifts: data/config/gift.json (prices).
    StandinActivities(const QVariantMap &seed, const QVariantMap &gifts);

    void install(StandinApi &api);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Routes and hooks on the service's rooms, sockets and users. With the
    // demo's hooks: "standin/activitypoints.html" (roomId and points to add,
    // or num to reach; neither: what fills the ring); with the audience, the room's simulated
    // members grab a laid bag.
    void attach(StandinService &service, bool demoHooks, bool audience);
    static constexpr qint64 kAudienceGrabDelayMs = 2500;
    static constexpr int kAudienceGrabbers = 2;

    // One unit of a gift reached the room: its price goes to the ring.
    void giftUnit(const QString &roomId, const QString &gid);
    // Adds points (tests and the demo: fill a ring at once with its total).
    void addPoints(const QString &roomId, qint64 points);
    void fillRing(const QString &roomId);
    // A viewer grabs the room's bag: once, from inside the room, not its
    // anchor. simulated: a member of the demo's audience, who has no socket.
    QVariantMap grab(
        const QString &roomId, const QString &bagId, const QString &uid, bool simulated = false);
    // The room's ring: "num", "total", "complete" (the bag id or "0").
    QVariantMap act(const QString &roomId);
    // The answers of "sync/active.html" and "gift/redbagdetail.html".
    QVariantMap activityReply(const QString &roomId);
    QVariantMap detailReply(const QString &bagId) const;
    // Diamonds paid out of a bag so far, and its pool.
    qint64 paidOut(const QString &bagId) const;
    qint64 poolOf(const QString &bagId) const;

private:
    struct Bag {
        QString id;
        QString roomId;
        qint64 pool = 0;
        QList<qint64> shares; // still to hand out, in order
        QList<QPair<QString, qint64>> grabbers; // uid, diamonds, in grab order
        qint64 expiresMs = 0;
    };
    struct Room {
        QVariantMap staticActivity; // icon, page, countDown; empty: none
        QVariantMap ring; // title, icon, total, exptime, shares; empty: none
        qint64 num = 0;
        QString bagId; // the current round's bag, empty while filling
    };
    Room *room(const QString &roomId);
    // An empty or expired bag ends the round.
    void settleRound(Room &room);
    void layBag(const QString &roomId, Room &room);
    void pushAct(const QString &roomId);

    QHash<QString, Room> m_rooms;
    QHash<QString, Bag> m_bags;
    QHash<QString, qint64> m_prices; // gid -> price
    qint64 m_nextBag = 0;
    Hooks m_hooks;
    std::vector<platform::TimerHandle> m_audienceGrabs;
};
