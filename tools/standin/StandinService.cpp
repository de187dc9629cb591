#include "StandinService.h"
#include "StandinZoneLists.h"

#include "Settings.h"
#include "StandinChatPeers.h"
#include "StandinConfigRoutes.h"
#include "StandinDemoPushes.h"
#include "StandinFileRoutes.h"
#include "StandinFollowers.h"
#include "StandinFriendRoutes.h"
#include "StandinHttpServer.h"
#include "StandinMessageRoutes.h"
#include "StandinMessageSocketServer.h"
#include "StandinPublishRoutes.h"
#include "StandinRoomHistory.h"
#include "StandinRoomSocketServer.h"
#include "StandinWebRoutes.h"
#include "StandinWholeGifts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace
{

// Explicit options win over the client's settings, separately for alphabet and padding. Only the
// first byte of the padding counts, so "=*" pads with '=', and '=' is also used when both sources
// are empty.
StandinReplyEncoder encoderFor(const StandinService::Options &options)
{
    const auto &settings = platform::Settings::shared();
    const QByteArray alphabet = options.alphabet.isEmpty()
        ? settings.value("base64-alphabet").toLatin1()
        : options.alphabet;
    const QByteArray padding
        = options.padding.isEmpty() ? settings.value("base64-padding").toLatin1() : options.padding;
    return StandinReplyEncoder(options.encoding, alphabet, padding.isEmpty() ? '=' : padding.at(0));
}

} // namespace

// Members are initialised in the order the header declares them, not the order written here.
// m_options has to come first because m_context is built from it, and m_context before everything
// that reads a seed; m_users comes before the classes that receive it. Moving a declaration in the
// header can therefore hand out an object that is not built yet.
StandinService::StandinService(Options options)
    : m_options(std::move(options))
    , m_context(m_options.seedDir, encoderFor(m_options))
    , m_api(m_context)
    , m_users(m_context.seed(QStringLiteral("users.json")))
    , m_accountSecurity(m_context.seed(QStringLiteral("account.json")), m_users)
    , m_registration(m_context.seed(QStringLiteral("account.json")), m_users, m_context)
    , m_configLists(m_options.seedDir)
    , m_friendBook(m_context.seed(QStringLiteral("friends.json")))
    , m_followedRooms(m_context.seed(QStringLiteral("rooms/followed.json")))
    , m_roomLists(m_context.seed(QStringLiteral("rooms/anchors.json")), m_context.streams)
    , m_liveRooms(m_context.seed(QStringLiteral("rooms/live.json")),
          m_context.seed(QStringLiteral("config/gift.json")))
    , m_zone(m_context.seed(QStringLiteral("zone.json")), m_users, m_context, m_accountSecurity)
{
    keepWorld();
    if (!m_options.controlKey.isEmpty())
        m_api.setControlKey(m_options.controlKey);
    // A callback rather than a string, because the HTTP server is only created further down and
    // its port is settled in listen().
    m_api.setOwnBase([this] { return httpBase(); });
    // Each user's level has one source: the account, else the boards'
    // person, else the seeded anchor.
    m_api.setLevels([this](const QString &uid) -> QVariantMap {
        std::optional<QVariantMap> person;
        if (const StandinUsers::User *user = m_users.byUid(uid))
            person = user->profile;
        // The first source that knows the person is final: an account without a level gives an
        // empty result, even if the boards have a level for the same uid.
        if (!person)
            person = m_boards.person(uid);
        if (!person)
            person = m_liveRooms.knownUserRecord(uid);
        const QString level = person ? person->value("level").toString() : QString();
        if (level.isEmpty())
            return {};
        // A record with only level "12" reports "12" for both fields.
        const QString lev = person->value("lev").toString();
        return { { "level", level }, { "lev", lev.isEmpty() ? level : lev } };
    });
    StandinFileRoutes::install(m_api, m_context);
    StandinAccountRoutes::install(
        m_api, m_users, [this] { return port(QStringLiteral("message")); });
    m_accountSecurity.install(m_api);
    m_registration.install(m_api, m_options.demoPushes);
    StandinConfigRoutes::install(m_api, m_configLists);
    StandinFriendRoutes::install(m_api, m_friendBook, m_accountSecurity, m_options.demoPushes);
    m_friendBook.setAccountProfiles([this](const QString &uid) {
        const StandinUsers::User *user = m_users.byUid(uid);
        return user ? user->profile : QVariantMap();
    });
    // Taken from the seed file, not from m_users, which can also hold accounts registered during
    // the run or restored from the state folder. An account counts as new when m_users knows its
    // uid and this set does not.
    QSet<QString> seededUids;
    for (const QVariant &user :
        m_context.seed(QStringLiteral("users.json")).value("users").toList())
        seededUids.insert(user.toMap().value("uid").toString());
    m_friendBook.setNewAccount([this, seededUids](const QString &uid) {
        return !seededUids.contains(uid) && m_users.byUid(uid) != nullptr;
    });
    m_followedRooms.install(m_api);
    m_roomLists.install(m_api);
    m_roomLists.setBroadcasts([this] { return m_liveRooms.broadcasts(); },
        [this](const QString &uid, const QString &roomId) {
            return m_liveRooms.isFollowing(uid, roomId);
        });
    StandinPublishRoutes::install(m_api, m_context.streams);
    m_liveRooms.install(m_api);
    // Hands out a pointer into the account itself, so a change made through it reaches m_users
    // directly; null means that no account has this uid.
    m_liveRooms.setProfiles([this](const QString &uid) -> QVariantMap * {
        StandinUsers::User *user = m_users.byUid(uid);
        return user ? &user->profile : nullptr;
    });
    m_liveRooms.setRoomSocketPort([this] { return port(QStringLiteral("room")); });
    m_liveRooms.setStreamAddresses(
        [this](const QString &roomId) { return m_context.streams.playUrl(roomId); },
        [this](const QString &roomId) { return m_context.streams.publishUrl(roomId); });
    StandinWebRoutes::install(m_api, m_context);
    m_zone.install(m_api);
    // The fans of the run: who followed the user's room, newest first.
    const StandinZoneLists::NewFans newFans = [this](const QString &uid) {
        QVariantList fans;
        // Prepending reverses the order of followersOf(): A, B, C comes out as C, B, A. The same
        // callback feeds the zone's fans count below, so the list and the count draw on the same
        // followers.
        for (const QString &fan : m_liveRooms.followersOf(uid)) {
            QVariantMap record = m_liveRooms.userRecord(fan);
            record.insert("markname", QString());
            fans.prepend(record);
        }
        return fans;
    };
    StandinZoneLists::install(m_api, m_context.seed(QStringLiteral("zonelists.json")), newFans);
    m_chat.install(m_api);
    m_findFriends.install(m_api);
    m_pay.install(m_api);
    m_tasks.install(m_api);
    m_boards.install(m_api);
    m_roomInvitations.install(m_api);
    m_families.install(m_api);
    StandinMessageRoutes::install(m_api, m_context, m_liveRooms);
    StandinFollowers::install(m_api, m_context.seed(QStringLiteral("rooms/followers.json")));
    m_apiSwitch.install(m_api);
    // A request's changes are kept before its answer leaves.
    m_servers.push_back(std::make_unique<StandinHttpServer>(
        [this](const StandinHttpRequest &request) {
            StandinHttpResponse response = m_api.handle(request);
            // Must stay between handling and returning: once the response is handed back, the
            // client may act on a change that has not been kept yet.
            m_context.state.sync();
            return response;
        },
        [this](const StandinHttpRequest &request, std::function<void()> send) {
            return m_api.deferIfHeld(request, std::move(send));
        }));
    auto messageSocket = std::make_unique<StandinMessageSocketServer>(m_context);
    // The plain pointer is taken before ownership moves into m_servers. It stays valid because
    // servers are never removed from that list, and it gives access to calls that the
    // StandinServer interface lacks.
    m_messageSocket = messageSocket.get();
    m_servers.push_back(std::move(messageSocket));
    // "standin/restart.html" reads the world back as a restart would.
    m_messageSocket->comingBack = [this] { m_context.state.reloadKept(); };
    StandinChatPeers::install(m_context, *m_messageSocket, m_accountSecurity);
    m_chat.redPackets().connect(m_context, *m_messageSocket, m_options.demoPushes);
    m_friendBook.setPusher([this](qint64 to, qint64 from, qint32 cid, const QVariantMap &body) {
        m_messageSocket->deliver(to, { cid, body, from, 0 });
    });
    auto roomSocket = std::make_unique<StandinRoomSocketServer>(m_context, m_liveRooms);
    m_roomSocket = roomSocket.get();
    m_roomSocket->setUsers(&m_users);
    m_roomSocket->setFrameHandled([this] { m_context.state.sync(); });
    m_roomSocket->roomChatAnswer
        = StandinRoomHistory::answers(m_context.seed(QStringLiteral("rooms/roomchat.json")));
    m_zone.setFansCount(
        [lists = m_context.seed(QStringLiteral("zonelists.json")), newFans](
            const QString &uid) { return StandinZoneLists::fansCount(lists, uid, newFans); });
    m_zone.setFollowLookup([this](const QString &uid, const QString &roomId) {
        return m_liveRooms.isFollowing(uid, roomId);
    });
    m_zone.setFriendLookup([this](const QString &uid, const QString &fid) {
        return m_friendBook.friendRemark(uid, fid);
    });
    m_zone.setLiveLookup([this](const QString &uid) { return m_liveRooms.isBroadcasting(uid); });
    // Whoever the boards, the rooms or the friend lists show has a space.
    m_zone.setPeopleLookup([this](const QString &uid) -> std::optional<QVariantMap> {
        // The order decides which record is shown when several sources know the uid. The audience
        // comes last and is checked for membership first, because userRecord() returns a record
        // without saying whether the person is known.
        if (std::optional<QVariantMap> person = m_boards.person(uid))
            return person;
        if (std::optional<QVariantMap> anchor = m_liveRooms.knownUserRecord(uid))
            return anchor;
        if (const QVariantMap befriended = m_friendBook.profile(uid); !befriended.isEmpty())
            return befriended;
        if (std::optional<QVariantMap> member = m_families.person(uid))
            return member;
        if (m_liveRooms.isAudienceMember(uid))
            return m_liveRooms.userRecord(uid);
        return std::nullopt;
    });
    m_liveRooms.setSpaces([this](const QString &uid) { return m_zone.space(uid); });
    m_roomSocket->setVehicleLookup(
        [this](qint64 uid) { return m_zone.currentVehicle(QString::number(uid)); });
    m_liveRooms.setGiftSent(
        [this](const QString &roomId, const QString &fromUid, const QString &gid) {
            m_roomSocket->sendGift(roomId, fromUid.toLongLong(), gid);
        });
    m_liveRooms.setWholeGiftSent([this](const QVariantMap &gift) {
        // A sender without an account is still announced, with a record that holds nothing but the
        // uid.
        const StandinUsers::User *from = m_users.byUid(gift.value("fromUid").toString());
        m_messageSocket->pushToSignedIn(4000,
            StandinWholeGifts::item(
                gift, from ? from->profile : QVariantMap { { "uid", gift.value("fromUid") } }));
    });
    m_servers.push_back(std::move(roomSocket));
    // Receives the whole service, whose socket accessors dereference m_messageSocket and
    // m_roomSocket, so both must be set by now.
    m_activities.attach(*this, m_options.demoPushes, m_options.audience);
    if (m_options.demoPushes)
        m_families.pushRecommendations(*m_roomSocket);
    if (m_options.demoPushes)
        // A simulated viewer's gift to a room, paid as any other (the tour's broadcast).
        m_api.addHandler(
            QStringLiteral("standin/roomgift.html"),
            [this](const StandinHttpRequest &r) {
                const QString roomId = r.params.value("roomId").toString();
                const QString gid = r.params.value("gid").toString();
                const int num = r.params.value("num", 1).toInt();
                // Refused before any gift is sent. Text that is not a number converts to 0 and
                // fails the same checks, while a missing num counts as 1.
                if (roomId.toInt() <= 0 || gid.isEmpty() || num < 1 || num > 99)
                    return StandinApi::failure(-3, "roomId, gid and num (1 to 99) are needed");
                // Each unit is a separate gift from the same simulated viewer: num 3 makes three
                // sendGift() calls.
                for (int unit = 0; unit < num; ++unit)
                    m_roomSocket->sendGift(roomId, StandinLiveRooms::kWanderingAudienceFirst, gid);
                return QVariantMap { { "code", 1 }, { "msg", "成功" } };
            },
            StandinApi::Access::Control);
    if (m_options.demoPushes)
        StandinDemoPushes::install(
            m_api, m_context, *m_messageSocket, *m_roomSocket, m_roomLists, m_liveRooms, m_users);
}

// The world outlives a restart in the state folder: every class that holds
// part of it keeps it there, and a start on a kept folder reads it back
// before anything is served. What timers change is kept within a second.
void StandinService::keepWorld()
{
    StandinStateStore &state = m_context.state;
    state.open(m_options.stateDir);
    // Without a kept folder nothing is registered and no timer starts, so the world lives in
    // memory only.
    if (!state.isKept())
        return;
    state.keepHash(QStringLiteral("session"), m_context.sessions);
    m_context.files.keepIn(state);
    m_users.keepIn(state);
    m_accountSecurity.keepIn(state);
    m_registration.keepIn(state);
    m_friendBook.keepIn(state);
    m_liveRooms.keepIn(state);
    m_zone.keepIn(state);
    m_pay.keepIn(state);
    m_tasks.keepIn(state);
    m_chat.redPackets().keepIn(state);
    // Has to follow every keepIn() call, since the store can only read back into what was
    // registered with it. A class that gains kept state needs its keepIn() above this line.
    state.restoreKept();
    // Covers changes that come from neither an HTTP request nor a room frame, as those two paths
    // sync by themselves.
    m_keepTimer = platform::RunLoop::main().every(kKeepEveryMs, [this] { m_context.state.sync(); });
}

StandinService::StandinService()
    : StandinService(Options {})
{
}

// Members are destroyed in reverse order of declaration: the timer handle first, then the servers,
// and only later the rooms and the context that the servers were given by reference.
StandinService::~StandinService() = default;

QString StandinService::defaultSeedDir()
{
    // A macro, so the default folder is fixed when the program is compiled.
    return QStringLiteral(LQ_STANDIN_SEED_DIR);
}

// The name should be unique: port() returns the first server with a given name, while
// writePortsFile() keeps the last one.
void StandinService::addServer(std::unique_ptr<StandinServer> server)
{
    m_servers.push_back(std::move(server));
}

bool StandinService::start(QString *error)
{
    // Servers listen in the order they were added, and the first failure ends the start while the
    // earlier ones go on listening. With only "http" mapped to 8080, the other servers are passed
    // 0 and pick free ports.
    for (const auto &server : m_servers) {
        if (!server->listen(m_options.ports.value(server->name(), 0), error))
            return false;
    }
    // Simulated viewers begin only once every server is listening.
    m_roomSocket->setAudienceEnabled(m_options.audience, m_options.audienceEveryMs);
    return true;
}

quint16 StandinService::port(const QString &name) const
{
    for (const auto &server : m_servers) {
        if (server->name() == name)
            return server->port();
    }
    // Also the answer for an unknown name, so 0 never stands for a usable port.
    return 0;
}

QString StandinService::httpBase() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port(QStringLiteral("http")));
}

// Call it after start(), when the servers have settled their ports.
bool StandinService::writePortsFile(const QString &path, QString *error) const
{
    QJsonObject ports;
    for (const auto &server : m_servers)
        ports.insert(server->name(), server->port());
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a script
    // waiting for the ports never reads half a file, and a failed write leaves the previous one in
    // place.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(ports).toJson()) >= 0
        && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
