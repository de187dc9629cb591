/*
 * Answers the requests about a user's personal space: viewing it, editing the profile, uploading
 * pictures, selling gifts and choosing a vehicle. Records are put together on demand from the
 * seeded space, the account's profile and optional lookups, so an edit shows in the next answer.
 * Profile edits go straight into the shared user objects; photos, sex changes and reports live in
 * members, while gift stocks and the garage are changed inside this object's copy of the seed. The
 * routes read the parameters and hand the larger operations to private methods, which check
 * everything before they change anything.
 */
#include "StandinZone.h"
#include "StandinStateStore.h"

#include "StandinAccountSecurity.h"
#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinUsers.h"

namespace
{

// The profile fields a space record shows.
const QStringList kProfileFields = { "addr", "age", "bonds", "charm", "constellation", "diamond",
    "face", "gold", "lev", "level", "nickname", "roomId", "sex", "uid" };

// Turns a reply into a success answer. The two keys are inserted last, so they replace a "code" or
// "msg" already in the reply.
QVariantMap zoneOk(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

QString zoneParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

// Finds an uploaded part by its form name; the first match wins. A missing part gives an empty
// array, which upload() refuses just like an empty file.
QByteArray zonePart(const StandinHttpRequest &request, const QString &name)
{
    for (const StandinUploadPart &part : request.parts) {
        if (part.name == name)
            return part.data;
    }
    return {};
}

// Reads one user's list from a seed section that is keyed by uid. A missing section or uid falls
// through the empty QVariant defaults and gives an empty list.
QVariantList listFor(const QVariantMap &seed, const char *section, const QString &uid)
{
    return seed.value(QString::fromLatin1(section)).toMap().value(uid).toList();
}

// Tells whether the held gifts cover every wanted count. Entries with the same gid are added up
// first, and a gid that is not held counts as 0, so wanting even one of it fails.
bool holdsEnough(const QVariantList &held, const QHash<QString, qint64> &wanted)
{
    QHash<QString, qint64> totals;
    for (const QVariant &entry : held)
        totals[entry.toMap().value("gid").toString()] += entry.toMap().value("total").toLongLong();
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (it.value() > totals.value(it.key()))
            return false;
    }
    return true;
}

// Ten friends a page (the "size" asked), pages counted from 1; page 0 is the first.
QVariantMap friendPage(const QVariantList &friends, int page, int size)
{
    size = size > 0 ? size : 10;
    page = std::max(page, 1);
    // Rounds up, and an empty list still has one page. With 25 friends and size 10 this is (25 +
    // 9) / 10 = 3; page 3 holds the last five, and page 4 comes back empty with its number
    // unchanged.
    const int pageCount = std::max(1, int((friends.size() + size - 1) / size));
    return { { "users", friends.mid(qsizetype(page - 1) * size, size) }, { "page", page },
        { "pageCount", pageCount } };
}

} // namespace

// The users, context and security objects are kept as references and must outlive this one. The
// seed is copied, so later sales and vehicle changes stay in this object.
StandinZone::StandinZone(const QVariantMap &seed, StandinUsers &users, StandinContext &context,
    const StandinAccountSecurity &security)
    : m_users(users)
    , m_context(context)
    , m_security(security)
    , m_seed(seed)
    , m_renameCost(seed.value("renameCost").toLongLong())
{
    const QVariantMap spaces = seed.value("spaces").toMap();
    for (auto it = spaces.cbegin(); it != spaces.cend(); ++it) {
        QVariantMap record = it.value().toMap();
        // take() removes the pictures from the record, leaving m_photos as their only home.
        // space() puts the current list back in when it builds an answer.
        m_photos.insert(it.key(), record.take("imgs").toStringList());
        m_spaces.insert(it.key(), record);
    }
}

// Builds the record in layers, later ones winning: the seeded space, then the account's profile
// fields, then the live lookups. Only a uid with neither account nor seeded space goes to the
// people lookup. An empty map means the uid is unknown, and seenBy() relies on that.
QVariantMap StandinZone::space(const QString &uid) const
{
    StandinUsers::User *user = m_users.byUid(uid);
    QVariantMap record = m_spaces.value(uid);
    // A seeded space without an account is still valid, so both must be missing before the people
    // lookup is asked.
    if (!user && !m_spaces.contains(uid)) {
        // Someone shown elsewhere has a plain space of that record.
        const std::optional<QVariantMap> person = m_people ? m_people(uid) : std::nullopt;
        if (!person)
            return {};
        for (const QString &field : kProfileFields)
            if (person->contains(field))
                record.insert(field, person->value(field));
        record.insert("roomId", uid);
    }
    for (const QString &field : kProfileFields) {
        if (user && user->profile.contains(field))
            record.insert(field, user->profile.value(field));
    }
    record.insert("uid", uid);
    // The fans counted are the fans listed.
    if (const std::optional<int> fans = m_fansCount ? m_fansCount(uid) : std::nullopt)
        record.insert("follow", QString::number(*fans));
    // An unset lookup and one that answers nothing are treated alike: the value already in the
    // record stays.
    if (const std::optional<bool> live = m_isLive ? m_isLive(uid) : std::nullopt)
        record.insert("isLive", *live ? "1" : "0");
    // Relations belong to whoever asks; one's own space has none.
    record.insert("isfriend", "0");
    // Neutral values for the asker's relations, replacing whatever the seed holds. seenBy()
    // overwrites them once it knows who asks, so it has to call space() first.
    record.insert("black", "0");
    record.insert("isLike", "0");
    record.insert("markName", "");
    record.insert("imgs", QVariant(m_photos.value(uid)).toList());
    return record;
}

// Takes the neutral record of fid and fills in what depends on the asker uid. An empty record is
// passed on untouched, because adding relation fields would make an unknown user look known.
QVariantMap StandinZone::seenBy(const QString &uid, const QString &fid) const
{
    QVariantMap record = space(fid);
    if (record.isEmpty())
        return record;
    record.insert("black", m_security.hasBlocked(uid, fid) ? "1" : "0");
    // Whether the asker follows the room, not a flag of the seed.
    const bool follows = m_follows && m_follows(uid, fid);
    record.insert("isLike", follows ? "1" : "0");
    // Friendship and remark as the asker's friend book holds them now.
    const std::optional<QString> remark = m_friendRemark ? m_friendRemark(uid, fid) : std::nullopt;
    // Having a remark at all marks the friendship, not its text: a friend with an empty remark
    // still gets "1" here and an empty markName.
    record.insert("isfriend", remark ? "1" : "0");
    record.insert("markName", remark.value_or(QString()));
    return record;
}

// Gives the list for writing and creates an empty one for a new uid. Use the reference at once,
// since a later insertion into the hash may invalidate it. Const code reads m_photos.value()
// instead, which adds nothing.
QStringList &StandinZone::photos(const QString &uid)
{
    return m_photos[uid];
}

// Changes the nickname for a price. All refusals come before the first write, so a failed rename
// costs nothing and leaves the old name.
QVariantMap StandinZone::rename(const QString &uid, const QString &nickname)
{
    StandinUsers::User *user = m_users.byUid(uid);
    if (!user)
        return StandinApi::failure(-4001);
    if (nickname.isEmpty())
        return StandinApi::failure(-7);
    // QString::size() counts UTF-16 units, so a character outside the basic plane, such as most
    // emoji, uses two of the twelve.
    if (nickname.size() > 12)
        return StandinApi::failure(-20);
    // The user's own current name is left out of the check, since it would otherwise be found as
    // taken by that same user.
    if (user->profile.value("nickname").toString() != nickname && m_users.nicknameTaken(nickname))
        return StandinApi::failure(kNicknameTaken);
    const qint64 balance = user->profile.value("diamond").toLongLong();
    if (balance < m_renameCost)
        return StandinApi::failure(kTooFewDiamonds, QStringLiteral("橙钻不足"));
    // Diamonds are kept as text in the profile, so the balance is parsed, reduced and written back
    // as a string. With a cost of 100, "250" becomes "150"; a balance equal to the cost passes and
    // ends at "0".
    user->profile["diamond"] = QString::number(balance - m_renameCost);
    user->profile["nickname"] = nickname;
    return zoneOk();
}

// Allows one successful change per user. m_sexChanged is the record of that, and
// "user/isupsex.html" reports from it.
QVariantMap StandinZone::changeSex(const QString &uid, const QString &sex)
{
    StandinUsers::User *user = m_users.byUid(uid);
    if (!user)
        return StandinApi::failure(-4001);
    if (m_sexChanged.contains(uid))
        return StandinApi::failure(kSexChanged, QStringLiteral("性别只能修改一次"));
    if (sex != "0" && sex != "1")
        return StandinApi::failure(-19);
    // Marked only after the value has passed, so a refused value does not use up the single
    // change.
    m_sexChanged.insert(uid);
    user->profile["sex"] = sex;
    return zoneOk();
}

// Stores a picture and puts its key at the front of the user's photos. A head picture joins the
// same list and also becomes the profile's face; being in the list is what lets
// "zone/setting/img/face.html" choose it again later.
QVariantMap StandinZone::upload(const QString &uid, const QByteArray &jpeg, bool head)
{
    StandinUsers::User *user = m_users.byUid(uid);
    if (!user || jpeg.isEmpty())
        return StandinApi::failure(-19);
    const QString key = m_context.files.add(
        head ? QStringLiteral("face") : QStringLiteral("zone"), QStringLiteral(".jpg"), jpeg);
    photos(uid).prepend(key);
    if (head)
        user->profile["face"] = key;
    return zoneOk({ { "path", key } });
}

// Sells gifts for diamonds. The data is a comma-separated list of "gid:count" pairs; with expire
// set, the user's whole stock is sold whatever the counts say. Both the parsing and the stock
// check finish before anything changes, so one bad pair refuses the whole sale.
QVariantMap StandinZone::sell(const QString &uid, const QString &data, bool expire)
{
    StandinUsers::User *user = m_users.byUid(uid);
    if (!user)
        return StandinApi::failure(-4001);
    QHash<QString, qint64> wanted;
    for (const QString &pair : data.split(',', Qt::SkipEmptyParts)) {
        const QStringList idCount = pair.split(':');
        // Text that is not a number parses as 0, so it is refused here together with zero and
        // negative counts.
        if (idCount.size() != 2 || idCount[1].toLongLong() <= 0)
            return StandinApi::failure(-19);
        // Repeated gifts add up: "5:2,7:1,5:3" asks for five of gift 5 and one of gift 7.
        wanted[idCount[0]] += idCount[1].toLongLong();
    }
    QVariantMap sellable = m_seed.value("sellgifts").toMap();
    // A count over what the user holds (or of a gift not held) sells nothing.
    if (!expire && !holdsEnough(sellable.value(uid).toList(), wanted))
        return StandinApi::failure(-19);
    QVariantList left;
    double gained = 0;
    for (const QVariant &entry : sellable.value(uid).toList()) {
        QVariantMap gift = entry.toMap();
        const qint64 total = gift.value("total").toLongLong();
        // A gift that was not asked for has a wanted count of 0, so it stays in the remaining list
        // with its total unchanged.
        const qint64 sold
            = expire ? total : std::min(total, wanted.value(gift.value("gid").toString()));
        // Prices may be fractional, so the sum stays a double until the balance is credited. Three
        // gifts at 0.5 give 1.5: the reply's "num" says 1.5 and the balance grows by 1.
        gained += double(sold) * gift.value("diamond").toDouble();
        gift["total"] = QString::number(total - sold);
        if (total - sold > 0)
            left << gift;
    }
    // sellable is a copy of the seed's section. Both inserts are needed before
    // "gift/getusergift.html" and the saved state see the new stock.
    sellable.insert(uid, left);
    m_seed.insert("sellgifts", sellable);
    user->profile["diamond"]
        = QString::number(user->profile.value("diamond").toLongLong() + qint64(gained));
    return zoneOk({ { "num", gained }, { "gift", left } });
}

// Registers the routes, all for signed-in users. The handlers capture this object, so it must live
// as long as the api can call them.
void StandinZone::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    add("zone/own_v2.html", [this](const StandinHttpRequest &r) {
        return zoneOk({ { "data", space(zoneParam(r, "uid")) } });
    });
    add("zone/other_v2.html", [this](const StandinHttpRequest &r) {
        const QVariantMap record = seenBy(zoneParam(r, "uid"), zoneParam(r, "fid"));
        if (record.isEmpty())
            return StandinApi::failure(-11);
        return zoneOk({ { "data", record } });
    });
    add("user/upnickname.html", [this](const StandinHttpRequest &r) {
        return rename(zoneParam(r, "uid"), zoneParam(r, "nickname"));
    });
    add("user/isupsex.html", [this](const StandinHttpRequest &r) {
        return zoneOk({ { "updated", m_sexChanged.contains(zoneParam(r, "uid")) ? 1 : 0 } });
    });
    add("user/upsex.html", [this](const StandinHttpRequest &r) {
        return changeSex(zoneParam(r, "uid"), zoneParam(r, "sex"));
    });
    add("user/upuserinfo.html", [this](const StandinHttpRequest &r) {
        StandinUsers::User *user = m_users.byUid(zoneParam(r, "uid"));
        if (!user)
            return StandinApi::failure(-4001);
        // Only these two fields can be edited here. One that is absent from the request keeps its
        // value, while one sent empty is stored empty.
        for (const char *key : { "addr", "birth" }) {
            if (r.params.contains(QString::fromLatin1(key)))
                user->profile[QString::fromLatin1(key)] = zoneParam(r, key);
        }
        return zoneOk({ { "user", user->profile } });
    });
    add("zone/upload/face.html", [this](const StandinHttpRequest &r) {
        return upload(zoneParam(r, "uid"), zonePart(r, QStringLiteral("face")), true);
    });
    // This route takes ordinary photos only; the request must say face is "false", and the head
    // picture has its own route above.
    add("zone/upload/img.html", [this](const StandinHttpRequest &r) {
        if (zoneParam(r, "face") != "false")
            return StandinApi::failure(-19);
        return upload(zoneParam(r, "uid"), zonePart(r, QStringLiteral("file")), false);
    });
    add("zone/setting/img/face.html", [this](const StandinHttpRequest &r) {
        StandinUsers::User *user = m_users.byUid(zoneParam(r, "uid"));
        const QString key = zoneParam(r, "resource");
        // Only a picture in the user's own photo list can become the face. The user is tested
        // first because the second half reads its uid.
        if (!user || !photos(user->uid).contains(key))
            return StandinApi::failure(-19);
        user->profile["face"] = key;
        return zoneOk();
    });
    add("zone/delete/img.html", [this](const StandinHttpRequest &r) {
        photos(zoneParam(r, "uid")).removeAll(zoneParam(r, "resource"));
        return zoneOk();
    });
    add("friend/delete.html", [](const StandinHttpRequest &) { return zoneOk(); });
    add("user/userexpose.html", [this](const StandinHttpRequest &r) {
        if (zoneParam(r, "suspectid").isEmpty() || zoneParam(r, "reason").isEmpty())
            return StandinApi::failure(-19);
        QStringList parts;
        // Only the names of the uploaded parts are kept in the report, not their contents.
        for (const StandinUploadPart &part : r.parts)
            parts << part.name;
        m_reports << QVariantMap { { "uid", zoneParam(r, "uid") },
            { "suspectid", zoneParam(r, "suspectid") }, { "reason", zoneParam(r, "reason") },
            { "parts", parts } };
        return zoneOk();
    });
    add("zone/showGifts.html", [this](const StandinHttpRequest &r) {
        return zoneOk({ { "data", listFor(m_seed, "giftbox", zoneParam(r, "fid")) } });
    });
    add("friend/friendlist.html", [this](const StandinHttpRequest &r) {
        return zoneOk(friendPage(listFor(m_seed, "friendlist", zoneParam(r, "user")),
            zoneParam(r, "page").toInt(), zoneParam(r, "size").toInt()));
    });
    add("gift/getusergift.html", [this](const StandinHttpRequest &r) {
        return zoneOk({ { "data", listFor(m_seed, "sellgifts", zoneParam(r, "uid")) } });
    });
    add("gift/sell.html", [this](const StandinHttpRequest &r) {
        return sell(zoneParam(r, "uid"), zoneParam(r, "data"), zoneParam(r, "expire") == "true");
    });
    add("zone/vehicle.html", [this](const StandinHttpRequest &r) {
        return zoneOk({ { "list", listFor(m_seed, "garage", zoneParam(r, "uid")) } });
    });
    // Makes one vehicle current by giving it status "1" and the others "0". The work is done on
    // copies, so an unknown mid returns with the garage as it was.
    add("zone/changevehicle.html", [this](const StandinHttpRequest &r) {
        QVariantMap garage = m_seed.value("garage").toMap();
        QVariantList vehicles = garage.value(zoneParam(r, "uid")).toList();
        bool found = false;
        for (QVariant &entry : vehicles) {
            QVariantMap vehicle = entry.toMap();
            found |= vehicle.value("mid").toString() == zoneParam(r, "mid");
            vehicle["status"] = vehicle.value("mid").toString() == zoneParam(r, "mid") ? "1" : "0";
            // toMap() gave a copy, so the changed vehicle has to be assigned back into the list.
            entry = vehicle;
        }
        if (!found)
            return StandinApi::failure(-19);
        garage.insert(zoneParam(r, "uid"), vehicles);
        m_seed.insert("garage", garage);
        return zoneOk();
    });
}

// Looks for the status "1" that "zone/changevehicle.html" sets; the first such vehicle wins.
QString StandinZone::currentVehicle(const QString &uid) const
{
    for (const QVariant &entry : m_seed.value("garage").toMap().value(uid).toList()) {
        const QVariantMap vehicle = entry.toMap();
        if (vehicle.value("status").toString() == QLatin1String("1"))
            return vehicle.value("resource").toString();
    }
    return {};
}

void StandinZone::keepIn(StandinStateStore &state)
{
    state.keepHash(QStringLiteral("photos"), m_photos);
    state.keep(
        QStringLiteral("zone"),
        [this] {
            // The gift stocks live inside the seed copy, so they are saved from there and put back
            // there on restore.
            return StandinStateStore::Records { { "sexChanged",
                                                    StandinStateStore::listOf(m_sexChanged) },
                { "reports", m_reports }, { "sellgifts", m_seed.value("sellgifts") } };
        },
        [this](const StandinStateStore::Records &records) {
            // With no saved records the seeded stocks must stay; going on would replace them with
            // an empty value.
            if (records.isEmpty())
                return;
            m_sexChanged = StandinStateStore::setOf(records.value("sexChanged"));
            m_reports = records.value("reports").toList();
            m_seed.insert("sellgifts", records.value("sellgifts"));
        });
}
