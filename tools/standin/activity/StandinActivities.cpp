/*
 * Runs a points ring for each seeded room and the bag of diamonds it releases. Gifts and control
 * requests reach addPoints, which fills the ring, lays a bag when it is full and pushes the new
 * state to the room; grab then hands out the shares one by one. Expiry is not timed: settleRound
 * notices a finished bag when the ring is next read or given points. attach connects all this to
 * the service through m_hooks, and an unset hook is tested for before use.
 */
#include "StandinActivities.h"

#include "StandinApi.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"

#include "RunLoop.h"

namespace
{

constexpr qint64 kDefaultBagSec = 300;
// layBag counts up before it uses the number, so the first bag is 9101.
constexpr qint64 kFirstBagId = 9100;

QVariantMap activityOk(QVariantMap reply)
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

QString activityParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

qint64 nowMs()
{
    return platform::RunLoop::main().nowMs();
}

} // namespace

StandinActivities::StandinActivities(const QVariantMap &seed, const QVariantMap &gifts)
    : m_nextBag(kFirstBagId)
{
    const QVariantMap rooms = seed.value("rooms").toMap();
    for (auto it = rooms.begin(); it != rooms.end(); ++it) {
        const QVariantMap entry = it.value().toMap();
        // Indexing creates the room; a room without an entry in the seed is unknown to room() and
        // gets no ring.
        Room &r = m_rooms[it.key()];
        r.staticActivity = entry.value("static").toMap();
        r.ring = entry.value("ring").toMap();
    }
    // Prices are keyed by gid and serve as the points a gift adds.
    for (const QVariant &gift : gifts.value("data").toList())
        m_prices.insert(
            gift.toMap().value("gid").toString(), gift.toMap().value("price").toLongLong());
}

StandinActivities::Room *StandinActivities::room(const QString &roomId)
{
    auto it = m_rooms.find(roomId);
    return it == m_rooms.end() ? nullptr : &it.value();
}

// Ends the round once its bag is empty or expired, and resets the points for the next one. The bag
// itself stays in m_bags, so its details and payouts can still be read.
void StandinActivities::settleRound(Room &r)
{
    if (r.bagId.isEmpty())
        return;
    const Bag &bag = m_bags[r.bagId];
    if (!bag.shares.isEmpty() && nowMs() < bag.expiresMs)
        return;
    r.bagId.clear();
    r.num = 0;
}

// An empty map tells callers that the room is unknown or has no ring. Settling comes first so that
// num and complete never describe a finished round. exptime is the configured length in seconds,
// not the time left.
QVariantMap StandinActivities::act(const QString &roomId)
{
    Room *r = room(roomId);
    if (!r || r->ring.isEmpty())
        return {};
    settleRound(*r);
    return { { "processcode", 1 }, { "title", r->ring.value("title") },
        { "icon", r->ring.value("icon") }, { "num", r->num },
        { "total", r->ring.value("total").toLongLong() },
        { "complete", r->bagId.isEmpty() ? QStringLiteral("0") : r->bagId },
        { "exptime", r->ring.value("exptime", kDefaultBagSec).toLongLong() } };
}

void StandinActivities::pushAct(const QString &roomId)
{
    if (!m_hooks.push)
        return;
    // Only the fields that change during a round are pushed, along with total; title, icon and
    // exptime are left to the full reply.
    const QVariantMap full = act(roomId);
    m_hooks.push(roomId,
        { { "processcode", full.value("processcode") }, { "num", full.value("num") },
            { "total", full.value("total") }, { "complete", full.value("complete") } });
}

void StandinActivities::giftUnit(const QString &roomId, const QString &gid)
{
    // An unknown gid has price 0, which addPoints ignores.
    addPoints(roomId, m_prices.value(gid));
}

void StandinActivities::addPoints(const QString &roomId, qint64 points)
{
    Room *r = room(roomId);
    if (!r || r->ring.isEmpty() || points <= 0)
        return;
    // Must precede the bag test: if the last bag is finished, these points already count towards a
    // new round.
    settleRound(*r);
    if (!r->bagId.isEmpty())
        return; // full: the bag is out
    const qint64 total = r->ring.value("total").toLongLong();
    // Points beyond the total are lost: 90 of 100 plus 30 gives 100, not 120 or a new round at 20.
    r->num = std::min(total, r->num + points);
    // The bag is laid before the push, so that complete already carries its id.
    if (r->num >= total)
        layBag(roomId, *r);
    pushAct(roomId);
}

void StandinActivities::fillRing(const QString &roomId)
{
    // A ring at 70 of 100 gets the missing 30, which lays the bag.
    if (Room *r = room(roomId))
        addPoints(roomId, r->ring.value("total").toLongLong() - r->num);
}

void StandinActivities::layBag(const QString &roomId, Room &r)
{
    Bag bag;
    bag.id = QString::number(++m_nextBag);
    bag.roomId = roomId;
    // The pool is summed once and does not shrink as shares are taken: shares 5, 3 and 2 give a
    // pool of 10 throughout.
    for (const QVariant &share : r.ring.value("shares").toList()) {
        bag.shares << share.toLongLong();
        bag.pool += share.toLongLong();
    }
    // exptime is in seconds and the clock in milliseconds, so the default of 300 adds 300000.
    bag.expiresMs = nowMs() + r.ring.value("exptime", kDefaultBagSec).toLongLong() * 1000;
    r.bagId = bag.id;
    // The bag must be stored before bagLaid runs, since a grab looks it up by id.
    m_bags.insert(bag.id, bag);
    if (m_hooks.bagLaid)
        m_hooks.bagLaid(roomId, bag.id);
}

// The order of the tests decides which refusal a user sees: expired, not allowed, repeated, then
// empty. Nothing is changed until all of them have passed.
QVariantMap StandinActivities::grab(
    const QString &roomId, const QString &bagId, const QString &uid, bool simulated)
{
    auto it = m_bags.find(bagId);
    // A bag that belongs to another room is answered like an expired one.
    if (it == m_bags.end() || it->roomId != roomId || nowMs() >= it->expiresMs)
        return StandinApi::failure(kExpired, QStringLiteral("红包已过期"));
    // simulated replaces the membership test, but the room's owner is still refused.
    const bool inside = simulated || (m_hooks.members && m_hooks.members(roomId).contains(uid));
    const bool anchor = m_hooks.ownerOf && m_hooks.ownerOf(roomId) == uid;
    if (!inside || anchor)
        return StandinApi::failure(kNotInRoom, QStringLiteral("不能领取该红包"));
    // Comes before the test for remaining shares, so someone who already has a share is told so
    // even after the bag has run out.
    for (const auto &grabber : it->grabbers)
        if (grabber.first == uid)
            return StandinApi::failure(kRepeated, QStringLiteral("已经抢过了"));
    if (it->shares.isEmpty())
        return StandinApi::failure(kEmpty, QStringLiteral("红包已被抢完"));
    // Shares go out in the order of the seed's list, one to each grabber.
    const qint64 share = it->shares.takeFirst();
    it->grabbers.append({ uid, share });
    QVariantMap cv;
    // A grabber without a profile, as simulated members may be, still uses up a share but gets an
    // empty cv. Otherwise the pointer leads to the stored profile, so the balance changes there,
    // as a string, while cv carries it as a number.
    if (QVariantMap *profile = m_hooks.profile ? m_hooks.profile(uid) : nullptr) {
        const qint64 balance = profile->value("diamond").toLongLong() + share;
        profile->insert("diamond", QString::number(balance));
        cv.insert("diamond", balance);
    }
    return activityOk({ { "num", share }, { "cv", cv } });
}

qint64 StandinActivities::paidOut(const QString &bagId) const
{
    qint64 paid = 0;
    // An unknown bag id gives an empty Bag and so 0.
    for (const auto &grabber : m_bags.value(bagId).grabbers)
        paid += grabber.second;
    return paid;
}

qint64 StandinActivities::poolOf(const QString &bagId) const
{
    return m_bags.value(bagId).pool;
}

QVariantMap StandinActivities::activityReply(const QString &roomId)
{
    Room *r = room(roomId);
    // Ring and static activity are independent: a room with only a ring gets the kNoActivity code,
    // yet its reply still holds act and processcode 1.
    const QVariantMap ring = act(roomId);
    QVariantMap reply { { "processcode", ring.isEmpty() ? 0 : 1 } };
    if (!ring.isEmpty())
        reply.insert("act", ring);
    if (!r || r->staticActivity.isEmpty()) {
        reply.insert("code", kNoActivity);
        reply.insert("msg", QStringLiteral("暂无活动"));
        return reply;
    }
    const QVariantMap &shown = r->staticActivity;
    reply.insert("aid", shown.value("aid"));
    reply.insert("icon", shown.value("icon"));
    reply.insert("url",
        (m_hooks.httpBase ? m_hooks.httpBase() : QString()) + shown.value("page").toString());
    reply.insert("countDown", shown.value("countDown", 0));
    reply.insert("enable", "1");
    return activityOk(reply);
}

QVariantMap StandinActivities::detailReply(const QString &bagId) const
{
    auto it = m_bags.find(bagId);
    // Only an unknown id is refused; an expired or emptied bag still lists its grabbers.
    if (it == m_bags.end())
        return StandinApi::failure(kExpired, QStringLiteral("红包不存在"));
    QVariantList info;
    for (const auto &[uid, num] : it->grabbers) {
        // Without a user record the entry keeps uid and num, and the other fields are empty.
        const QVariantMap user = m_hooks.userRecord ? m_hooks.userRecord(uid) : QVariantMap();
        info << QVariantMap { { "uid", uid }, { "num", num },
            { "nickname", user.value("nickname") }, { "face", user.value("face") },
            { "level", user.value("level") } };
    }
    const QString title = m_rooms.value(it->roomId).ring.value("title").toString();
    return activityOk({ { "title", title }, { "info", info } });
}

void StandinActivities::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    add("sync/active.html",
        [this](const StandinHttpRequest &r) { return activityReply(activityParam(r, "roomId")); });
    add("gift/redbag.html", [this](const StandinHttpRequest &r) {
        return grab(activityParam(r, "roomId"), activityParam(r, "bagid"), activityParam(r, "uid"));
    });
    add("gift/redbagdetail.html",
        [this](const StandinHttpRequest &r) { return detailReply(activityParam(r, "bagid")); });
}

// Must be called while service and this object are both going to stay alive, because the handlers
// and hooks hold references to them.
void StandinActivities::attach(StandinService &service, bool demoHooks, bool audience)
{
    install(service.api());
    if (demoHooks)
        service.api().addHandler(
            QStringLiteral("standin/activitypoints.html"),
            [this](const StandinHttpRequest &r) {
                // num sets a target and wins over points: at 40, a num of 60 adds 20, while 30
                // gives a negative difference that addPoints ignores. With neither parameter the
                // ring is filled.
                const QString roomId = activityParam(r, "roomId");
                const QString points = activityParam(r, "points");
                const QString num = activityParam(r, "num");
                if (!num.isEmpty())
                    addPoints(roomId, num.toLongLong() - act(roomId).value("num").toLongLong());
                else if (!points.isEmpty())
                    addPoints(roomId, points.toLongLong());
                else
                    fillRing(roomId);
                return activityOk({ { "act", act(roomId) } });
            },
            StandinApi::Access::Control);
    service.liveRooms().giftNoted
        = [this](const QString &roomId, const QString &gid) { giftUnit(roomId, gid); };
    setHooks({
        .httpBase = [&service] { return service.httpBase(); },
        .push =
            [&service](const QString &roomId, const QVariantMap &act) {
                service.roomSocket().sendToRoom(roomId, 10023, { { "act", act } }, roomId.toInt());
            },
        .members = [&service](const QString &roomId) { return service.roomSocket().membersOf(roomId); },
        .ownerOf = [&service](const QString &roomId) { return service.liveRooms().ownerOf(roomId); },
        .profile =
            [&service](const QString &uid) -> QVariantMap * {
            // This is the same profile the coupon exchange changes, so grabbed diamonds and bought
            // ones add up in one balance.
            StandinUsers::User *user = service.users().byUid(uid);
            return user ? &user->profile : nullptr;
        },
        .userRecord =
            [&service](const QString &uid) {
                const StandinUsers::User *user = service.users().byUid(uid);
                // Someone who is not in the user store is looked up among the live rooms' own
                // records.
                return user ? user->profile : service.liveRooms().userRecord(uid);
            },
        .bagLaid = !audience ? Hooks::BagLaid() : [this, &service](const QString &roomId, const QString &bagId) {
            // The room's simulated members grab a moment later.
            m_audienceGrabs.push_back(platform::RunLoop::main().after(
                kAudienceGrabDelayMs, [this, &service, roomId, bagId] {
                    // The audience is read when the delay is over, not when the bag is laid. Each
                    // grab passes the usual tests, and a refusal, for instance because the shares
                    // have run out, is ignored.
                    const QVariantList members = service.liveRooms().audienceOf(roomId);
                    for (int i = 0; i < std::min<int>(kAudienceGrabbers, members.size()); ++i)
                        grab(roomId, bagId, members.at(i).toMap().value("uid").toString(), true);
                }));
        },
    });
}
