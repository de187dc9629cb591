/*
 * Answers the room list requests from seeded anchors, stretched into longer lists by renamed
 * copies. A paged request first passes the page key check, then its whole list is built anew and
 * one page cut out of it, so no list is kept between requests. Broadcasts opened in the run come
 * ahead of the seeded rooms in kinds 1 and 3. The switches for empty kinds, users who follow
 * nobody and one-time failures change later answers.
 */
#include "StandinRoomLists.h"

#include "StandinApi.h"
#include "StandinStreams.h"

namespace
{

constexpr int kNearbyKind = 5;
constexpr int kFollowedRooms = 8;
constexpr int kWelfareRooms = 4;

QVariantMap listOk(QVariantMap reply)
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

// A missing or non-numeric parameter gives 0, which the callers' "less than 1" checks then refuse.
int intParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toInt();
}

} // namespace

// Derived ids start at the index where the seeded anchors run out: with 12 anchors the first is
// 11012, tied to anchor 0. The streams object is held by reference and must outlive the lists.
StandinRoomLists::StandinRoomLists(const QVariantMap &seed, StandinStreams &streams)
    : m_anchors(seed.value("anchors").toList())
    , m_recommend(seed.value("recommend").toList())
    , m_radio(seed.value("radio").toList())
    , m_streams(streams)
{
    // A derived room shows the stream of the seeded room it copies.
    for (int i = int(m_anchors.size()); !m_anchors.isEmpty() && i < kDerivedRooms; ++i)
        m_streams.shareStream(derivedRoomId(i),
            m_anchors.at(i % m_anchors.size()).toMap().value("roomId").toString());
}

// A derived room is its own anchor's, and like every anchor's room it goes by
// the anchor's uid.
QString StandinRoomLists::derivedRoomId(int index)
{
    return QString::number(11000 + index);
}

void StandinRoomLists::setEmptyKind(int kind, bool empty)
{
    if (empty)
        m_emptyKinds.insert(kind);
    else
        m_emptyKinds.remove(kind);
}

void StandinRoomLists::setFollowsNobody(const QString &uid, bool nobody)
{
    if (nobody)
        m_followsNobody.insert(uid);
    else
        m_followsNobody.remove(uid);
}

// Works on its own copy of the record, so the seed never gains a stream address; a room whose
// haveMC is not "1" passes through unchanged.
QVariantMap StandinRoomLists::live(QVariantMap room) const
{
    if (room.value("haveMC").toString() == QLatin1String("1"))
        room.insert("streamUrl", m_streams.playUrl(room.value("roomId").toString()));
    return room;
}

QVariantList StandinRoomLists::roomsOfKind(int kind) const
{
    // The check for no anchors also protects the divisions by the anchor count below.
    if (m_emptyKinds.contains(kind) || m_anchors.isEmpty())
        return {};
    QVariantList rooms;
    // These two kinds are short and hold seeded rooms only, at most 8 and 4, without copies.
    if (kind == 3 || kind == 4) {
        const QVariantList seeded = m_anchors.mid(0, kind == 3 ? kFollowedRooms : kWelfareRooms);
        for (const QVariant &room : seeded)
            rooms << live(room.toMap());
        return rooms;
    }
    // Copies after the first round get their own ids, so paging shows new rooms.
    const int count = kind == kNearbyKind ? 60 : kDerivedRooms;
    for (int i = 0; i < count; ++i) {
        // Kind 1 walks the anchors backwards: with 12 of them, i = 0 takes index 11, i = 11 takes
        // index 0 and i = 12 takes 11 again.
        const int seedIndex = kind == 1 ? int(m_anchors.size()) - 1 - i % int(m_anchors.size())
                                        : i % int(m_anchors.size());
        QVariantMap room = m_anchors.at(seedIndex).toMap();
        const int round = i / int(m_anchors.size());
        if (round > 0) {
            room.insert("roomId", derivedRoomId(i));
            room.insert("uid", derivedRoomId(i));
            room.insert("nickname", room.value("nickname").toString() + QString::number(round + 1));
            // Each round shows fewer viewers but never below 1: a hot of 900 becomes 450 in round
            // 1, whose nickname ends in 2.
            room.insert("hot", QString::number(qMax(1, room.value("hot").toInt() / (round + 1))));
        }
        // Grows with the index (350, 1081, 1812), so the list runs from nearest to farthest.
        if (kind == kNearbyKind)
            room.insert("distance", QString::number(350 + i * 731));
        rooms << live(room);
    }
    return rooms;
}

// A kind switched to empty still shows its broadcasts, since the switch acts on the seeded rooms
// alone. Without a follow lookup, kind 3 gets no broadcasts.
QVariantList StandinRoomLists::roomsFor(int kind, const QString &uid) const
{
    QVariantList rooms;
    if (m_broadcasts && (kind == 1 || kind == 3)) {
        for (const QVariant &room : m_broadcasts()) {
            const QString roomId = room.toMap().value("roomId").toString();
            if (kind == 1 || (m_follows && m_follows(uid, roomId)))
                rooms << live(room.toMap());
        }
    }
    return rooms + roomsOfKind(kind);
}

// Returns an empty string when the page may be served, with replyKey filled in. A first page makes
// a new key, such as "dk2-7", and replaces the one held for that kind. Keys are held per kind, not
// per user, so any new first page makes the earlier key stale.
QString StandinRoomLists::pageKeyRefusal(
    int kind, int page, const QString &sentKey, QString &replyKey)
{
    if (page <= 1) {
        replyKey = QStringLiteral("dk%1-%2").arg(kind).arg(++m_keyCounter);
        m_keys.insert(kind, replyKey);
        return {};
    }
    // The empty check matters before any first page was asked: the stored key is then empty too
    // and would match a missing one.
    if (sentKey.isEmpty() || sentKey != m_keys.value(kind))
        return QStringLiteral("dataKey无效");
    replyKey = sentKey;
    return {};
}

QVariantMap StandinRoomLists::typePage(const StandinHttpRequest &request)
{
    const int kind = intParam(request, "type");
    const int page = intParam(request, "page");
    const int pageSize = intParam(request, "pageSize");
    if (kind < 1 || kind > 4 || page < 1 || pageSize < 1)
        return StandinApi::failure(-1000, "参数错误");
    const QString uid = request.params.value("uid").toString();
    // Answered before the key check, so this reply has no dataKey and offers the recommended rooms
    // instead.
    if (kind == 3 && m_followsNobody.contains(uid))
        return listOk({ { "rooms", QVariantList {} }, { "recommend", m_recommend },
            { "pageSize", pageSize } });
    QString replyKey;
    const QString refusal
        = pageKeyRefusal(kind, page, request.params.value("dataKey").toString(), replyKey);
    if (!refusal.isEmpty())
        return StandinApi::failure(-1, refusal);
    // Page 3 with a size of 20 starts at index 40; a page past the end is an empty list, not an
    // error.
    return listOk({ { "rooms", roomsFor(kind, uid).mid((page - 1) * pageSize, pageSize) },
        { "recommend", QVariantList {} }, { "dataKey", replyKey }, { "pageSize", pageSize },
        { "isopen", m_welfareOpen ? "1" : "0" } });
}

// Its key is held under kind 5, which typePage refuses, so the two requests never replace each
// other's keys.
QVariantMap StandinRoomLists::nearbyPage(const StandinHttpRequest &request)
{
    const int page = intParam(request, "page");
    const int pageSize = intParam(request, "pageSize");
    if (page < 1 || pageSize < 1)
        return StandinApi::failure(-1000, "参数错误");
    QString replyKey;
    const QString refusal
        = pageKeyRefusal(kNearbyKind, page, request.params.value("dataKey").toString(), replyKey);
    if (!refusal.isEmpty())
        return StandinApi::failure(-1, refusal);
    return listOk({ { "rooms", roomsOfKind(kNearbyKind).mid((page - 1) * pageSize, pageSize) },
        { "dataKey", replyKey }, { "pageSize", pageSize } });
}

void StandinRoomLists::install(StandinApi &api)
{
    // Wraps each handler with the one-time failure: removing the path succeeds once, and that
    // request fails before the handler runs, so it makes no key and records no likes.
    const auto add = [this, &api](const QString &path, StandinApi::ReplyHandler handler) {
        api.addHandler(
            path,
            [this, path, handler = std::move(handler)](const StandinHttpRequest &request) {
                if (m_failOnce.remove(path))
                    return StandinApi::failure(-1, "服务器繁忙");
                return handler(request);
            },
            StandinApi::Access::SignedIn);
    };
    add(QStringLiteral("room/type.html"),
        [this](const StandinHttpRequest &r) { return typePage(r); });
    add(QStringLiteral("room/nearby.html"),
        [this](const StandinHttpRequest &r) { return nearbyPage(r); });
    add(QStringLiteral("sync/radio.html"), [this](const StandinHttpRequest &r) {
        // The hook is optional, and calling an unset one would throw.
        if (radioAskedHook)
            radioAskedHook(r.params.value("uid").toString());
        return listOk({ { "radio", m_radio } });
    });
    add(QStringLiteral("room/recommend.html"), [this](const StandinHttpRequest &) {
        return listOk({ { "list", m_recommend } });
    });
    add(QStringLiteral("room/likes.html"), [this](const StandinHttpRequest &r) {
        const QString uids = r.params.value("uids").toString();
        // Recorded even when empty, though only a non-empty list ends the follows-nobody state.
        m_liked << uids;
        // Someone who follows anchors now has a followed list.
        if (!uids.isEmpty())
            m_followsNobody.remove(r.params.value("uid").toString());
        return listOk({});
    });
}
