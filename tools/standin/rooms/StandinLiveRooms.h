#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class StandinApi;
class StandinStateStore;
struct StandinHttpRequest;

// The live rooms of data/rooms/live.json and the room requests around them:
// "room/enter.html" (the room socket's address and the play address, or
// -20036 for an ended live), "room/create.html" and "room/privatelive.html"
// (a publish address and the seeded encoder settings), "room/isprivatelive.html",
// the family lists, "mgr/stop.html", the user card "room/user.html", following
// ("room/like.html", "room/unlike.html"), "gift/send.html" with seeded wallets.
// The room socket asks it how an enter
// is answered. Rooms not seeded count as live, so tests may use any room id.
class StandinLiveRooms
{
public:
    using Address = std::function<QString(const QString &roomId)>;

    // Enter answers.
    static constexpr int kEntered = 1;
    static constexpr int kEnded = -20036;
    static constexpr int kFull = -20019;
    static constexpr int kKicked = -20012;
    // "room/create.html" for a user of the seed's "smallFaces".
    static constexpr int kFaceTooSmall = -11013;

    // seed: data/rooms/live.json; gifts: data/config/gift.json (prices).
    StandinLiveRooms(const QVariantMap &seed, const QVariantMap &gifts);

    void install(StandinApi &api);
    // Rooms (their bonds and ring), wallets and follows outlive a restart.
    void keepIn(StandinStateStore &state);
    // Where the room socket listens and where streams are played and published.
    void setRoomSocketPort(std::function<quint16()> port) { m_socketPort = std::move(port); }
    void setStreamAddresses(Address play, Address publish);
    // The accounts' profiles: their "gold" and "diamond" are the wallets the
    // gift requests charge (so the user's details show what was spent), and a
    // room an account opens carries its owner's record.
    using Profiles = std::function<QVariantMap *(const QString &uid)>;
    void setProfiles(Profiles profiles) { m_profiles = std::move(profiles); }
    // Told of every paid room-form gift ("atRoom" "1"): the room (the
    // receiver, an anchor's room id is its uid), the sender and the gift.
    void setGiftSent(
        std::function<void(const QString &roomId, const QString &fromUid, const QString &gid)> sent)
    {
        m_giftSent = std::move(sent);
    }

    // Told of every paid room-form gift request at or above the seed's
    // "wholeGiftPrice" (none: never): {"gid", "name", "price", "num",
    // "roomId", "fromUid", "anchor" (the room's nickname)}.
    void setWholeGiftSent(std::function<void(const QVariantMap &gift)> sent)
    {
        m_wholeGiftSent = std::move(sent);
    }
    // The room record of a seeded room (empty for another room).
    QVariantMap roomRecord(const QString &roomId) const;
    // Seeded rooms that are live now, by room id.
    QStringList liveRoomIds() const;

    // The room socket's answer to an enter: the code, and for code 1 the room
    // record (num, guard, livestate, liveControl, liked, ...), for -20036
    // "cause", "msg" and "liked". online: who is in the room now.
    QVariantMap enterReply(const QString &roomId, const QString &uid, int online) const;
    // The simulated audience of a room (user records), oldest first.
    QVariantList audienceOf(const QString &roomId) const;
    QString vdoidOf(const QString &roomId) const { return QStringLiteral("vdo-%1").arg(roomId); }
    QString ownerOf(const QString &roomId) const;
    // A user's public record: an account's, a seeded anchor's, else a
    // simulated audience member's.
    QVariantMap userRecord(const QString &uid) const;
    // The record of an account or a seeded anchor; none for anyone else.
    std::optional<QVariantMap> knownUserRecord(const QString &uid) const;
    // The simulated members of the rooms: the wandering ones the room socket
    // plays (kWanderingAudience...) and each seeded room's seated audience.
    bool isAudienceMember(const QString &uid) const;
    static constexpr qint64 kWanderingAudienceFirst = 90001;
    static constexpr qint64 kWanderingAudienceLast = 90099;

    // The public broadcasts opened in the run ("room/create.html") whose
    // anchor has come into the room, while they last, newest first, each as
    // the room lists show a room.
    QVariantList broadcasts() const;
    // Whether uid broadcasts to the public now; none when no room of uid is known.
    std::optional<bool> isBroadcasting(const QString &uid) const;
    // Who follows the room by "room/like.html" in this run, in that order.
    QStringList followersOf(const QString &roomId) const;
    // A user's space record (its counters "follow", "like", "charm", "rich"
    // are the user card's); empty for a user without one.
    void setSpaces(std::function<QVariantMap(const QString &uid)> spaces)
    {
        m_spaces = std::move(spaces);
    }

    // Test and demo switches.
    void setPaused(const QString &roomId, bool paused);
    void endLive(const QString &roomId, int cause, const QString &msg = {});
    void setController(const QString &roomId, const QString &uid, bool controller);
    void setGuard(const QString &roomId, const QString &uid);
    bool isFollowing(const QString &uid, const QString &roomId) const;
    // A wallet's coins and diamonds, as the gift request changes them.
    QVariantMap walletOf(const QString &uid) const;
    void setWalletOf(const QString &uid, const QVariantMap &wallet);

    // What a live gathers until it ends: who watched, likes, the bonds its
    // gifts earned the anchor. The anchor's own entry opens a public
    // broadcast to the room lists.
    void noteLooker(const QString &roomId, const QString &uid);
    void noteLikes(const QString &roomId, int likes);
    // A unit of a gift pays its worth in coupons to the anchor (the profile's
    // "bonds" and "activebonds" of an account) and to the room's bonds.
    void noteGift(const QString &roomId, const QString &gid);
    // The room's bonds as its header shows them.
    QString bondsOf(const QString &roomId) const;
    // Told of every unit of a gift noted for a room (the room's activity).
    std::function<void(const QString &roomId, const QString &gid)> giftNoted;
    // The gifts paid in the run to a user (a room's anchor, or the user of a
    // chat-form gift), newest first, as "gift/giftrecord.html" lists them.
    QVariantList giftsReceivedBy(const QString &uid) const { return m_giftsReceived.value(uid); }
    // Whether the room's live has ended (its audience has gone quiet).
    bool hasEnded(const QString &roomId) const;
    // The anchor's summary of the live: "times" (milliseconds since it
    // started: the anchor came into the room), "bonds", "looknum" and "likenum".
    QVariantMap liveSummary(const QString &roomId) const;

private:
    struct Room {
        QVariantMap record;
        QString state; // live, paused, ended, full
        int cause = 0;
        QString msg;
        QSet<QString> kicked;
        QSet<QString> controllers;
        int audience = 0;
        QString family;
        qint64 openedMs = 0;
        QSet<QString> lookers;
        qint64 likes = 0;
        qint64 bonds = 0;
        // A public broadcast of the run, and whether its anchor came in.
        bool isPublic = false;
        bool anchorIn = false;
        int serial = 0;
    };
    Room *room(const QString &roomId);
    const Room *room(const QString &roomId) const;
    QVariantMap streamReply(const QString &roomId, const QString &url) const;
    QVariantMap enterRoom(const StandinHttpRequest &request) const;
    QVariantMap createRoom(
        const QString &roomId, const QString &uid, const QString &introduce, bool isPublic);
    // Pays a gift's worth in coupons to a user's account (none: nothing).
    void creditCoupons(const QString &uid, qint64 worth);
    static qint64 couponsOf(const QVariantMap &gift);
    QVariantMap audienceMember(const QString &uid) const;
    QVariantMap userCard(const StandinHttpRequest &request) const;
    QVariantMap sendGift(const StandinHttpRequest &request);
    // One received gift as the receiver's gift messages list it.
    QVariantMap giftRecord(
        const QString &sender, const QVariantMap &gift, int count, const QString &roomId) const;
    QVariantList familyOf(const QString &roomId) const;

    QHash<QString, Room> m_rooms;
    QVariantMap m_families;
    QVariantMap m_encoder;
    QVariantMap m_wallets;
    QHash<QString, QVariantMap> m_gifts; // gid -> gift
    QHash<QString, QVariantList> m_giftsReceived; // receiver -> records, newest first
    QHash<QString, QString> m_privateLives; // friend uid -> the broadcaster's room
    QStringList m_follows; // "uid/roomId", oldest first
    int m_broadcastSerial = 0;
    std::function<QVariantMap(const QString &)> m_spaces;
    QSet<QString> m_smallFaces; // uids whose head picture is too small for a room
    std::function<quint16()> m_socketPort = [] { return quint16(0); };
    std::function<void(const QString &, const QString &, const QString &)> m_giftSent;
    std::function<void(const QVariantMap &)> m_wholeGiftSent;
    qint64 m_wholeGiftPrice = 0;
    Profiles m_profiles;
    Address m_playUrl;
    Address m_publishUrl;
};
