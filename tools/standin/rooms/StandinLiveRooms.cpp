/*
 * Keeps the live rooms' state in memory and answers the room, gift, follow and family requests
 * from it. Rooms come from the seed, from a create request or from a restored state, and visitors,
 * gifts, likes and endings then change the same Room entry that the replies, listings and
 * summaries read. User data comes through the m_profiles hook when it is set and knows the uid,
 * and wallet and bonds changes are written back into that account; other users fall back to the
 * seed or to a record computed from the uid. The m_socketPort hook is called without a check, so
 * it has to be set before the first enter or create request.
 */
#include "StandinLiveRooms.h"

#include "StandinApi.h"
#include "StandinStateStore.h"

#include "RunLoop.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace
{

// Each room takes a block of uids above this base, chosen by the last two digits of its number:
// room 10023 with an audience of 3 has 93301 to 93303. Rooms ending in the same two digits share a
// block.
constexpr int kAudienceUidBase = 91000;
constexpr int kUsersPerPage = 20;
constexpr int kTooFewDiamonds = -100;
constexpr int kTooFewCoins = -101;
const QString kCoinCurrency = QStringLiteral("2");
// Gifts whose receiver earns coupons: those count as the anchor's bonds.
const QString kBondsCurrency = QStringLiteral("4");

// Stamps success onto a reply, replacing a "code" or "msg" already in it.
QVariantMap ok(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

QString param(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

// followersOf splits this key again at the first slash, so the uid must not contain one.
QString followKey(const QString &uid, const QString &roomId)
{
    return uid + '/' + roomId;
}

} // namespace

StandinLiveRooms::StandinLiveRooms(const QVariantMap &seed, const QVariantMap &gifts)
    : m_families(seed.value("families").toMap())
    , m_encoder(seed.value("encoder").toMap())
    , m_wallets(seed.value("wallets").toMap())
    , m_wholeGiftPrice(seed.value("wholeGiftPrice").toLongLong())
{
    for (const QVariant &uid : seed.value("smallFaces").toList())
        m_smallFaces.insert(uid.toString());
    for (const QVariant &entry : seed.value("rooms").toList()) {
        // take() removes the service's own fields, such as the kicked list and the audience size,
        // so that what remains can go whole into an enter reply.
        QVariantMap record = entry.toMap();
        Room r;
        r.state = record.take("state").toString();
        r.cause = record.take("cause").toInt();
        r.msg = record.take("msg").toString();
        for (const QVariant &uid : record.take("kicked").toList())
            r.kicked.insert(uid.toString());
        r.audience = record.take("audience").toInt();
        r.family = record.take("family").toString();
        // Seeded rooms count as opened at start, which gives liveSummary a time to measure from.
        r.openedMs = platform::RunLoop::main().nowMs();
        r.record = record;
        m_rooms.insert(record.value("roomId").toString(), r);
    }
    for (const QVariant &gift : gifts.value("data").toList())
        m_gifts.insert(gift.toMap().value("gid").toString(), gift.toMap());
    // Friends already in a private live for a user: viewer uid -> the broadcaster's room.
    const QVariantMap privateLives = seed.value("privateLives").toMap();
    for (auto it = privateLives.begin(); it != privateLives.end(); ++it) {
        const QString roomId = it.value().toString();
        m_privateLives.insert(it.key(), roomId);
        // The index operator creates the room if the seed has not listed it; a listed one keeps
        // its other fields. The room id doubles as the owner's uid, as in the rooms createRoom
        // opens.
        Room &r = m_rooms[roomId];
        r.state = QStringLiteral("live");
        r.record.insert("roomId", roomId);
        r.record.insert("owner", roomId);
        r.record.insert("introduce", QStringLiteral("私密直播"));
    }
}

void StandinLiveRooms::setStreamAddresses(Address play, Address publish)
{
    m_playUrl = std::move(play);
    m_publishUrl = std::move(publish);
}

// Finds without creating: an unknown id gives nullptr, where m_rooms[roomId] would add an empty
// room.
StandinLiveRooms::Room *StandinLiveRooms::room(const QString &roomId)
{
    auto it = m_rooms.find(roomId);
    return it == m_rooms.end() ? nullptr : &it.value();
}

const StandinLiveRooms::Room *StandinLiveRooms::room(const QString &roomId) const
{
    auto it = m_rooms.find(roomId);
    return it == m_rooms.end() ? nullptr : &it.value();
}

QString StandinLiveRooms::ownerOf(const QString &roomId) const
{
    const Room *r = room(roomId);
    return r ? r->record.value("owner").toString() : QString();
}

// Asks the accounts first and the room owners second, so an anchor with an account shows the
// account's data and not the room's copy. No value means the uid is neither, and userRecord then
// computes an audience member.
std::optional<QVariantMap> StandinLiveRooms::knownUserRecord(const QString &uid) const
{
    // An account shows what others may see of it: no phone, no balances.
    if (const QVariantMap *profile = m_profiles ? m_profiles(uid) : nullptr)
        return QVariantMap { { "uid", uid }, { "nickname", profile->value("nickname") },
            { "face", profile->value("face") }, { "level", profile->value("level", "1") },
            { "lev", profile->value("lev") }, { "sex", profile->value("sex") },
            { "age", profile->value("age") }, { "xingzuo", profile->value("constellation") },
            { "bonds", profile->value("bonds") }, { "isnew", profile->value("isnew", "0") } };
    // A seeded anchor is known by its room.
    for (const Room &r : m_rooms) {
        if (r.record.value("owner").toString() != uid)
            continue;
        return QVariantMap { { "uid", uid }, { "nickname", r.record.value("nickName") },
            { "face", r.record.value("face") }, { "level", r.record.value("level") },
            { "sex", r.record.value("sex") }, { "bonds", r.record.value("bonds") },
            { "isnew", "0" } };
    }
    return std::nullopt;
}

QVariantMap StandinLiveRooms::userRecord(const QString &uid) const
{
    if (const std::optional<QVariantMap> known = knownUserRecord(uid))
        return *known;
    return audienceMember(uid);
}

// One record per simulated member, whatever asks: its chat lines, arrivals,
// gifts and card all name the same user.
QVariantMap StandinLiveRooms::audienceMember(const QString &uid) const
{
    // Every third is new, levels spread from 0 to 40.
    const qint64 id = uid.toLongLong();
    // Everything is computed from the uid, so nothing needs storing. As 7 and 41 share no factor,
    // 41 uids in a row get 41 different levels. Uid 93301 gets level 653107 % 41 = 18, the name
    // number 301, sex 1, and is not new.
    const QString level = QString::number((id * 7) % 41);
    return { { "uid", uid }, { "nickname", QStringLiteral("观众%1").arg(id % 1000) },
        { "face", QStringLiteral("face/%1.jpg").arg(uid) }, { "level", level }, { "lev", level },
        { "sex", QString::number(id % 2) }, { "age", "20" }, { "xingzuo", "白羊座" },
        { "isnew", id % 3 == 0 ? "1" : "0" } };
}

// True for the wandering range, both ends included, or for a uid inside some room's current
// audience block. A uid that is not a number reads as 0.
bool StandinLiveRooms::isAudienceMember(const QString &uid) const
{
    const qint64 id = uid.toLongLong();
    if (id >= kWanderingAudienceFirst && id <= kWanderingAudienceLast)
        return true;
    for (auto it = m_rooms.begin(); it != m_rooms.end(); ++it) {
        // Must stay the same arithmetic as in audienceOf, or members listed there would not be
        // recognised here. The operators run left to right: 10023 gives 23, then 2300, so the
        // first uid is 93301.
        const qint64 first = kAudienceUidBase + it.key().toInt() % 100 * 100 + 1;
        if (id >= first && id < first + it->audience)
            return true;
    }
    return false;
}

QVariantList StandinLiveRooms::audienceOf(const QString &roomId) const
{
    QVariantList users;
    const Room *r = room(roomId);
    // The test of r inside the condition makes an unknown room an empty audience.
    for (int i = 1; r && i <= r->audience; ++i)
        users << userRecord(QString::number(kAudienceUidBase + roomId.toInt() % 100 * 100 + i));
    return users;
}

// The order of the checks decides the answer: an ended room says so even to a kicked user, and a
// kicked user is told that before hearing the room is full. The owner gets into a full room.
QVariantMap StandinLiveRooms::enterReply(
    const QString &roomId, const QString &uid, int online) const
{
    const Room *r = room(roomId);
    const QString liked = isFollowing(uid, roomId) ? "1" : "0";
    if (r && r->state == QLatin1String("ended"))
        return { { "code", kEnded }, { "roomId", roomId }, { "cause", r->cause }, { "msg", r->msg },
            { "liked", liked } };
    if (r && r->kicked.contains(uid))
        return { { "code", kKicked }, { "roomId", roomId }, { "msg", "已被踢出包房" } };
    if (r && r->state == QLatin1String("full") && r->record.value("owner").toString() != uid)
        return { { "code", kFull }, { "roomId", roomId }, { "msg", "包房已满" } };
    // An unknown room can still be entered; its reply then starts from the id alone. The fields
    // inserted below replace any of the same name in the record.
    QVariantMap reply = r ? r->record : QVariantMap { { "roomId", roomId } };
    reply.insert("code", kEntered);
    reply.insert("roomKey", vdoidOf(roomId));
    // Adds the simulated audience to the real connections the caller counted: 2 online and an
    // audience of 30 show as 32.
    reply.insert("num", online + (r ? r->audience : 0));
    reply.insert("livestate", r && r->state == QLatin1String("paused") ? "1" : "0");
    reply.insert("liveControl", r && r->controllers.contains(uid) ? "1" : "0");
    reply.insert("liked", liked);
    reply.insert("gag", "0");
    return reply;
}

bool StandinLiveRooms::isFollowing(const QString &uid, const QString &roomId) const
{
    return m_follows.contains(followKey(uid, roomId));
}

// Searches the whole follow list, since follows are stored as joined keys and not by room.
QStringList StandinLiveRooms::followersOf(const QString &roomId) const
{
    QStringList uids;
    for (const QString &key : m_follows)
        if (key.section('/', 1) == roomId)
            uids << key.section('/', 0, 0);
    return uids;
}

QVariantList StandinLiveRooms::broadcasts() const
{
    QList<const Room *> open;
    // A room opened by createRoom stays out of the list until noteLooker has seen its anchor come
    // in. A paused room stays listed.
    for (const Room &r : m_rooms)
        if (r.isPublic && r.anchorIn && r.state != QLatin1String("ended"))
            open << &r;
    // The serial grows with each createRoom, so the newest live comes first. Sorting pointers
    // avoids copying the rooms, and nothing here changes m_rooms while they are in use.
    std::sort(open.begin(), open.end(),
        [](const Room *a, const Room *b) { return a->serial > b->serial; });
    QVariantList rooms;
    for (const Room *r : open) {
        const QString roomId = r->record.value("roomId").toString();
        const QVariantMap owner = userRecord(r->record.value("owner").toString());
        const QString introduce = r->record.value("introduce").toString();
        rooms << QVariantMap { { "roomId", roomId }, { "uid", owner.value("uid") },
            { "nickname", owner.value("nickname") }, { "face", owner.value("face") },
            { "faceimg", owner.value("face") }, { "sex", owner.value("sex") },
            { "age", owner.value("age") }, { "level", owner.value("level") },
            { "lev", owner.value("lev", owner.value("level")) },
            { "roomName",
                introduce.isEmpty() ? owner.value("nickname").toString() + QStringLiteral("的直播")
                                    : introduce },
            { "haveMC", "1" }, { "city", "" }, { "cityCode", "" },
            { "hot", QString::number(r->lookers.size() + 1) },
            { "like", QString::number(followersOf(roomId).size()) } };
    }
    return rooms;
}

// Three answers: true for an open room, false when the user's rooms have all ended, and no value
// when the user owns no room outside the private lives.
std::optional<bool> StandinLiveRooms::isBroadcasting(const QString &uid) const
{
    std::optional<bool> live;
    const QList<QString> privateRooms = m_privateLives.values();
    for (const Room &r : m_rooms) {
        // A private live is its viewers' alone.
        if (r.record.value("owner").toString() != uid
            || privateRooms.contains(r.record.value("roomId").toString()))
            continue;
        if (r.state != QLatin1String("ended"))
            return true;
        // Goes on searching, because another room of the same owner may still be open.
        live = false;
    }
    return live;
}

void StandinLiveRooms::setPaused(const QString &roomId, bool paused)
{
    if (Room *r = room(roomId))
        r->state = paused ? "paused" : "live";
}

void StandinLiveRooms::endLive(const QString &roomId, int cause, const QString &msg)
{
    // Creates the room if it is unknown, so the ending is remembered and later enter requests are
    // answered as ended. The bare record gives such a room its id.
    Room &r = m_rooms[roomId];
    if (r.record.isEmpty())
        r.record = { { "roomId", roomId } };
    r.state = "ended";
    r.cause = cause;
    r.msg = msg.isEmpty() ? QStringLiteral("主播已下播") : msg;
}

void StandinLiveRooms::setController(const QString &roomId, const QString &uid, bool controller)
{
    if (Room *r = room(roomId)) {
        if (controller)
            r->controllers.insert(uid);
        else
            r->controllers.remove(uid);
    }
}

void StandinLiveRooms::setGuard(const QString &roomId, const QString &uid)
{
    if (Room *r = room(roomId))
        r->record.insert("guard", uid);
}

// Shared by entering and creating, which differ only in the stream address passed in. The encoder
// settings are the base, and the fields inserted afterwards win over settings of the same name.
// The port is asked for at each reply, so a change of port shows at once.
QVariantMap StandinLiveRooms::streamReply(const QString &roomId, const QString &url) const
{
    QVariantMap reply = ok(m_encoder);
    reply.insert("ip", "127.0.0.1");
    reply.insert("port", m_socketPort());
    reply.insert("url", url);
    reply.insert("vdoid", vdoidOf(roomId));
    reply.insert("roomKey", vdoidOf(roomId));
    return reply;
}

// Refuses only an ended room or an id that is not a positive number; the kicked and full cases
// belong to enterReply. Without a play address hook the url is empty.
QVariantMap StandinLiveRooms::enterRoom(const StandinHttpRequest &request) const
{
    const QString roomId = param(request, "roomId");
    if (roomId.isEmpty() || roomId.toLongLong() <= 0)
        return StandinApi::failure(kEnded, "房间不存在");
    const Room *r = room(roomId);
    if (r && r->state == QLatin1String("ended")) {
        QVariantMap reply = StandinApi::failure(kEnded, r->msg);
        reply.insert("cause", r->cause);
        reply.insert("liked", isFollowing(param(request, "uid"), roomId) ? "1" : "0");
        return reply;
    }
    return streamReply(roomId, m_playUrl ? m_playUrl(roomId) : QString());
}

QVariantMap StandinLiveRooms::createRoom(
    const QString &roomId, const QString &uid, const QString &introduce, bool isPublic)
{
    // An anchor's earlier room is reused: its kicked users, controllers, audience, family and
    // other record fields carry over, while the counters of the live below start again.
    Room &r = m_rooms[roomId];
    r.state = "live";
    r.isPublic = isPublic;
    // noteLooker sets this when the owner arrives and restarts the clock at that moment, so
    // openedMs below is only a first value.
    r.anchorIn = false;
    r.serial = ++m_broadcastSerial;
    r.openedMs = platform::RunLoop::main().nowMs();
    r.lookers.clear();
    r.likes = 0;
    r.bonds = 0;
    r.record.insert("roomId", roomId);
    r.record.insert("owner", uid);
    r.record.insert("introduce", introduce);
    // Copies the account's public fields so that the room's record can name its anchor by itself.
    // The record spells the key "nickName", the account "nickname". Without an account the values
    // of an earlier live stay.
    if (const QVariantMap *owner = m_profiles ? m_profiles(uid) : nullptr) {
        r.record.insert("nickName", owner->value("nickname"));
        for (const char *key : { "face", "level", "sex", "bonds" })
            r.record.insert(key, owner->value(key));
    }
    return streamReply(roomId, m_publishUrl ? m_publishUrl(roomId) : QString());
}

// "fid" is the user shown and "uid" the caller. The top-level "like" tells whether the caller
// follows the room, while "liveControl" tells whether the user shown is one of its controllers.
QVariantMap StandinLiveRooms::userCard(const StandinHttpRequest &request) const
{
    const QString fid = param(request, "fid");
    const QString roomId = param(request, "roomid");
    const Room *r = room(roomId);
    QVariantMap user = userRecord(fid);
    user.insert("roomId", roomId);
    // The card's counters are the space's: fans, followed rooms, charm, wealth.
    const QVariantMap space = m_spaces ? m_spaces(fid) : QVariantMap();
    // The card's name is on the left and the space's on the right. A counter that is absent or
    // empty becomes "0", which also covers a missing hook.
    for (const auto &[card, field] : { std::pair { "likeme", "follow" }, { "ilike", "like" },
             { "charm", "charm" }, { "rich", "rich" } })
        user.insert(card, space.value(field).toString().isEmpty() ? "0" : space.value(field));
    // The caller's relation to this user sits at the top level.
    return ok({ { "user", user },
        { "like", isFollowing(param(request, "uid"), roomId) ? "1" : "0" }, { "gag", "0" },
        { "liveControl", r && r->controllers.contains(fid) ? "1" : "0" }, { "msg", "" } });
}

// Checks the gift, the count and the balance before changing anything, so a refused gift leaves
// the wallet as it was. After the debit come the receiver's coupons, the gift record and the hooks
// that tell the room.
QVariantMap StandinLiveRooms::sendGift(const StandinHttpRequest &request)
{
    const QVariantMap gift = m_gifts.value(param(request, "gift"));
    const int count = param(request, "num").toInt();
    if (gift.isEmpty() || count <= 0)
        return StandinApi::failure(-3, "礼物不存在");
    const QString uid = param(request, "uid");
    QVariantMap wallet = walletOf(uid);
    // Currency "2" is paid in coins and everything else in diamonds. The failure code and text
    // follow the same choice.
    const bool coins = gift.value("currency").toString() == kCoinCurrency;
    const QString key = coins ? "coin" : "diamond";
    // The full count is charged at once: 3 gifts at 10 from a balance of 50 leave 20, and from a
    // balance of 29 nothing is sent.
    const qint64 cost = gift.value("price").toLongLong() * count;
    const qint64 balance = wallet.value(key).toLongLong();
    if (balance < cost)
        return StandinApi::failure(
            coins ? kTooFewCoins : kTooFewDiamonds, coins ? "金币不足" : "钻石不足");
    wallet.insert(key, QString::number(balance - cost));
    setWalletOf(uid, wallet);
    // A chat-form gift pays its receiver at once; a room-form one pays the
    // anchor unit by unit as the room sees it.
    // The room form ("atRoom" "1", "linvingType") is announced to the room;
    // the chat form ("atRoom" "0", "livingType") is not.
    const bool atRoom = param(request, "atRoom") == QLatin1String("1");
    if (!atRoom)
        creditCoupons(param(request, "fid"), couponsOf(gift) * count);
    {
        // "fid" is a room id in the room form and a uid in the chat form. A room gift is filed
        // under the room's owner, or under the room id when no owner is known. Prepending keeps
        // the newest gift first.
        const QString fid = param(request, "fid");
        const QString owner = atRoom ? ownerOf(fid) : QString();
        m_giftsReceived[owner.isEmpty() ? fid : owner].prepend(
            giftRecord(uid, gift, count, atRoom ? fid : QString()));
    }
    if (atRoom && m_giftSent)
        for (int unit = 0; unit < count; ++unit)
            m_giftSent(param(request, "fid"), uid, param(request, "gift"));
    // Compares the price of a single unit, not the total: with a threshold of 1000, ten gifts at
    // 100 are not announced. A threshold of 0, as when the seed has none, turns the announcement
    // off.
    if (atRoom && m_wholeGiftSent && m_wholeGiftPrice > 0
        && gift.value("price").toLongLong() >= m_wholeGiftPrice) {
        const QString roomId = param(request, "fid");
        m_wholeGiftSent({ { "gid", gift.value("gid") }, { "name", gift.value("name") },
            { "price", gift.value("price") }, { "num", QString::number(count) },
            { "roomId", roomId }, { "fromUid", uid },
            { "anchor", roomRecord(roomId).value("nickName") } });
    }
    return ok({ { "cv", QVariantMap { { "changed", wallet } } } });
}

bool StandinLiveRooms::hasEnded(const QString &roomId) const
{
    const Room *r = room(roomId);
    return r && r->state == QLatin1String("ended");
}

// An empty room id marks a chat gift and leaves the room name empty. A room without a "name" is
// called after its anchor.
QVariantMap StandinLiveRooms::giftRecord(
    const QString &sender, const QVariantMap &gift, int count, const QString &roomId) const
{
    const QVariantMap from = userRecord(sender);
    const Room *r = roomId.isEmpty() ? nullptr : room(roomId);
    QString roomName = r ? r->record.value("name").toString() : QString();
    if (r && roomName.isEmpty())
        roomName = r->record.value("nickName").toString() + QStringLiteral("的直播间");
    return { { "gid", gift.value("gid") }, { "giftName", gift.value("name") }, { "num", count },
        { "sendType", "1" },
        { "sendTime", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) },
        { "uid", sender }, { "nickname", from.value("nickname") }, { "face", from.value("face") },
        { "sex", from.value("sex") }, { "age", from.value("age") },
        { "constellation", from.value("xingzuo") }, { "roomName", roomName },
        { "level", from.value("level") }, { "lev", from.value("lev", from.value("level")) } };
}

QVariantMap StandinLiveRooms::roomRecord(const QString &roomId) const
{
    const Room *r = room(roomId);
    return r ? r->record : QVariantMap();
}

// Takes only the state "live", so paused and full rooms are left out. The sort compares text,
// which puts "10" before "9", and makes the order independent of the container's.
QStringList StandinLiveRooms::liveRoomIds() const
{
    QStringList ids;
    for (auto it = m_rooms.begin(); it != m_rooms.end(); ++it)
        if (it->state == QLatin1String("live"))
            ids << it.key();
    ids.sort();
    return ids;
}

// An account's "gold" is called "coin" in a wallet. Uids without an account have a wallet in
// m_wallets, which is empty until seeded or set.
QVariantMap StandinLiveRooms::walletOf(const QString &uid) const
{
    if (const QVariantMap *profile = m_profiles ? m_profiles(uid) : nullptr)
        return { { "coin", profile->value("gold") }, { "diamond", profile->value("diamond") },
            { "level", profile->value("level") } };
    return m_wallets.value(uid).toMap();
}

// The reverse of walletOf and bound to the same key names. For an account only the two balances
// are written back; the level in the wallet is ignored.
void StandinLiveRooms::setWalletOf(const QString &uid, const QVariantMap &wallet)
{
    QVariantMap *profile = m_profiles ? m_profiles(uid) : nullptr;
    if (!profile) {
        m_wallets.insert(uid, wallet);
        return;
    }
    profile->insert("gold", wallet.value("coin"));
    profile->insert("diamond", wallet.value("diamond"));
}

void StandinLiveRooms::noteLooker(const QString &roomId, const QString &uid)
{
    Room *r = room(roomId);
    if (!r)
        return;
    if (r->record.value("owner").toString() == uid) {
        // The live starts when its anchor comes in, not when the sheet that
        // opens it asked for an address.
        if (!std::exchange(r->anchorIn, true))
            r->openedMs = platform::RunLoop::main().nowMs();
    } else
        r->lookers.insert(uid);
}

void StandinLiveRooms::noteLikes(const QString &roomId, int likes)
{
    if (Room *r = room(roomId))
        r->likes += likes;
}

// Accounts for one unit of a gift. The hook runs first, even for a room that is not known here;
// the owner's account is credited next, and the room's figures follow.
void StandinLiveRooms::noteGift(const QString &roomId, const QString &gid)
{
    if (giftNoted)
        giftNoted(roomId, gid);
    const qint64 worth = couponsOf(m_gifts.value(gid));
    Room *r = room(roomId);
    // For an unknown room the id is taken as the anchor's uid, in keeping with the rooms
    // createRoom opens under their owner's uid.
    const QString owner = r ? r->record.value("owner").toString() : roomId;
    creditCoupons(owner, worth);
    if (!r)
        return;
    // r->bonds is what this live has earned, while the record's "bonds" is the anchor's total.
    r->bonds += worth;
    // Read after creditCoupons, so the account's total already contains this gift and must not be
    // raised again. Without an account the record does its own sum: 30 and a gift worth 5 make 35.
    const QVariantMap *account = m_profiles ? m_profiles(owner) : nullptr;
    r->record.insert("bonds",
        account ? account->value("bonds").toString()
                : QString::number(r->record.value("bonds").toLongLong() + worth));
}

// Prefers the room's record, then an account with the same id, and ends at "0" when there is
// neither.
QString StandinLiveRooms::bondsOf(const QString &roomId) const
{
    if (const Room *r = room(roomId))
        return r->record.value("bonds").toString();
    const QVariantMap *account = m_profiles ? m_profiles(roomId) : nullptr;
    return account ? account->value("bonds").toString() : QStringLiteral("0");
}

// Gives the worth of one unit, so callers multiply by the count. A gift paying out in another
// currency is worth 0, and so is the empty map of an unknown gift.
qint64 StandinLiveRooms::couponsOf(const QVariantMap &gift)
{
    return gift.value("givecurrency").toString() == kBondsCurrency
        ? gift.value("giveprice").toLongLong()
        : 0;
}

// Raises both counters by the same amount. A user without an account gets nothing, and a worth of
// 0 leaves the profile untouched.
void StandinLiveRooms::creditCoupons(const QString &uid, qint64 worth)
{
    QVariantMap *profile = m_profiles ? m_profiles(uid) : nullptr;
    if (!profile || worth <= 0)
        return;
    for (const char *key : { "bonds", "activebonds" })
        profile->insert(key, QString::number(profile->value(key).toLongLong() + worth));
}

QVariantMap StandinLiveRooms::liveSummary(const QString &roomId) const
{
    const Room *r = room(roomId);
    if (!r)
        return { { "times", 0 }, { "bonds", 0 }, { "looknum", 0 }, { "likenum", 0 } };
    // The time is in milliseconds, measured at the call on the same clock as openedMs. "looknum"
    // adds the simulated audience to the distinct visitors.
    return { { "times", platform::RunLoop::main().nowMs() - r->openedMs }, { "bonds", r->bonds },
        { "looknum", r->lookers.size() + r->audience }, { "likenum", r->likes } };
}

// An unknown room, or a room whose family is not in the seed, gives an empty list.
QVariantList StandinLiveRooms::familyOf(const QString &roomId) const
{
    const Room *r = room(roomId);
    return r ? m_families.value(r->family).toMap().value("anchors").toList() : QVariantList();
}

// The handlers capture this object, so it must live as long as the API may call them. All of them
// require a signed-in user.
void StandinLiveRooms::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    add("room/enter.html", [this](const StandinHttpRequest &r) { return enterRoom(r); });
    add("room/create.html", [this](const StandinHttpRequest &r) {
        // Tested before anything changes, so a refused anchor keeps an existing room and private
        // live.
        if (m_smallFaces.contains(param(r, "uid")))
            return StandinApi::failure(kFaceTooSmall, "头像尺寸太小");
        // A public live follows whatever private one the anchor had.
        m_privateLives.removeIf(
            [uid = param(r, "uid")](const auto &it) { return it.value() == uid; });
        return createRoom(param(r, "uid"), param(r, "uid"), param(r, "introduce"), true);
    });
    add("room/privatelive.html", [this](const StandinHttpRequest &r) {
        const QString fid = param(r, "fid");
        if (fid.isEmpty())
            return StandinApi::failure(-3, "参数错误");
        // A viewer has one entry at most, so a new private live for the same friend replaces the
        // earlier one.
        m_privateLives.insert(fid, param(r, "uid"));
        return createRoom(param(r, "uid"), param(r, "uid"), param(r, "introduce"), false);
    });
    add("room/isprivatelive.html", [this](const StandinHttpRequest &r) {
        // Is the friend broadcasting a private live to the caller?
        const QString roomId = m_privateLives.value(param(r, "uid"));
        // The caller is the viewer in the map, and the room found must be that of the very friend
        // asked about; another friend's private live does not count.
        if (roomId.isEmpty() || roomId != param(r, "fid"))
            return StandinApi::failure(-2, "好友没有在直播");
        return ok(
            { { "info", QVariantMap { { "roomKey", vdoidOf(roomId) }, { "roomId", roomId } } } });
    });
    add("family/list.html", [this](const StandinHttpRequest &r) {
        return ok({ { "list", familyOf(param(r, "roomid")) } });
    });
    add("family/recommend.html", [this](const StandinHttpRequest &r) {
        const Room *found = room(param(r, "roomid"));
        const QString uid = found
            ? m_families.value(found->family).toMap().value("recommend").toString()
            : QString();
        // The recommended uid must also be among the family's anchors, as the reply carries that
        // anchor's entry. Otherwise the answer is a success without "user".
        for (const QVariant &anchor : familyOf(param(r, "roomid")))
            if (anchor.toMap().value("uid").toString() == uid)
                return ok({ { "user", anchor } });
        return ok();
    });
    add("mgr/stop.html", [this](const StandinHttpRequest &r) {
        endLive(param(r, "roomId"), 2, QStringLiteral("直播已被管理员结束"));
        return ok();
    });
    add("room/user.html", [this](const StandinHttpRequest &r) { return userCard(r); });
    add("room/like.html", [this](const StandinHttpRequest &r) {
        // m_follows is a list, so this test keeps a pair from being stored twice, which would
        // count the follower twice in followersOf.
        if (!isFollowing(param(r, "uid"), param(r, "roomId")))
            m_follows << followKey(param(r, "uid"), param(r, "roomId"));
        return ok();
    });
    add("room/unlike.html", [this](const StandinHttpRequest &r) {
        m_follows.removeAll(followKey(param(r, "uid"), param(r, "roomId")));
        return ok();
    });
    add("gift/send.html", [this](const StandinHttpRequest &r) { return sendGift(r); });
}

// Registers three records, the rooms, the gifts received and the remaining maps, the first and
// last with a function that writes and one that reads back. Both must use the same key names,
// since a missing key reads as empty, 0 or false.
void StandinLiveRooms::keepIn(StandinStateStore &state)
{
    state.keep(
        QStringLiteral("liveroom"),
        [this] {
            StandinStateStore::Records records;
            // The opening as a wall time: the monotonic clock starts again.
            const qint64 epochOffset
                = platform::RunLoop::main().epochMs() - platform::RunLoop::main().nowMs();
            for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it) {
                const Room &r = *it;
                records.insert(it.key(),
                    QVariantMap { { "record", r.record }, { "state", r.state },
                        { "cause", r.cause }, { "msg", r.msg },
                        { "kicked", StandinStateStore::listOf(r.kicked) },
                        { "controllers", StandinStateStore::listOf(r.controllers) },
                        { "audience", r.audience }, { "family", r.family },
                        { "openedEpochMs", r.openedMs + epochOffset },
                        { "lookers", StandinStateStore::listOf(r.lookers) }, { "likes", r.likes },
                        { "bonds", r.bonds }, { "isPublic", r.isPublic },
                        { "anchorIn", r.anchorIn }, { "serial", r.serial } });
            }
            return records;
        },
        [this](const StandinStateStore::Records &records) {
            // Taken anew because the clock's start differs. A room opened at wall time 997000 and
            // restored when the wall shows 1100000 and the clock 1000 gets 997000 - 1099000 =
            // -102000; the negative value is right, as the elapsed time is then 103000.
            const qint64 epochOffset
                = platform::RunLoop::main().epochMs() - platform::RunLoop::main().nowMs();
            // The kept rooms replace the seeded ones whole; a room absent from the records is
            // gone.
            m_rooms.clear();
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                const QVariantMap kept = it.value().toMap();
                Room r;
                r.record = kept.value("record").toMap();
                r.state = kept.value("state").toString();
                r.cause = kept.value("cause").toInt();
                r.msg = kept.value("msg").toString();
                r.kicked = StandinStateStore::setOf(kept.value("kicked"));
                r.controllers = StandinStateStore::setOf(kept.value("controllers"));
                r.audience = kept.value("audience").toInt();
                r.family = kept.value("family").toString();
                r.openedMs = kept.value("openedEpochMs").toLongLong() - epochOffset;
                r.lookers = StandinStateStore::setOf(kept.value("lookers"));
                r.likes = kept.value("likes").toLongLong();
                r.bonds = kept.value("bonds").toLongLong();
                r.isPublic = kept.value("isPublic").toBool();
                r.anchorIn = kept.value("anchorIn").toBool();
                r.serial = kept.value("serial").toInt();
                m_rooms.insert(it.key(), r);
            }
        });
    state.keepHash(QStringLiteral("giftsreceived"), m_giftsReceived);
    state.keep(
        QStringLiteral("liverooms"),
        [this] {
            // The viewers' rooms are copied into a variant map so that they can be stored as a
            // single value.
            QVariantMap privateLives;
            for (auto it = m_privateLives.cbegin(); it != m_privateLives.cend(); ++it)
                privateLives.insert(it.key(), it.value());
            return StandinStateStore::Records { { "wallets", m_wallets }, { "follows", m_follows },
                { "privateLives", privateLives }, { "broadcastSerial", m_broadcastSerial } };
        },
        [this](const StandinStateStore::Records &records) {
            // With nothing kept, the seeded wallets and private lives stay in place.
            if (records.isEmpty())
                return;
            m_wallets = records.value("wallets").toMap();
            m_follows = records.value("follows").toStringList();
            m_privateLives.clear();
            const QVariantMap privateLives = records.value("privateLives").toMap();
            for (auto it = privateLives.cbegin(); it != privateLives.cend(); ++it)
                m_privateLives.insert(it.key(), it.value().toString());
            // Has to return together with the rooms' own serials; starting again from 0 would sort
            // new lives below the restored ones in broadcasts.
            m_broadcastSerial = records.value("broadcastSerial").toInt();
        });
}
