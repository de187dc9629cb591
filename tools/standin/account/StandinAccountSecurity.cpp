/*
 * Reads and changes what users set about their security. Blacklists, bound accounts and
 * verifications live here in hashes keyed by uid, while the password and the auth value are
 * changed directly in the StandinUsers record. The handlers capture this object, so it must live
 * as long as the api can call them. keepIn hands over just the three hashes; passwords and auth
 * are saved by StandinUsers::keepIn.
 */
#include "StandinAccountSecurity.h"
#include "StandinStateStore.h"

#include "StandinApi.h"
#include "StandinUsers.h"

#include <algorithm>

namespace
{

constexpr int kSecurityWrongPassword = -16;
constexpr int kBadParams = -19;
constexpr int kSecurityUnknownUser = -4001;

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

// The seed maps each uid to a list; a seed without the section gives an empty hash.
QHash<QString, QVariantList> listsByUid(const QVariant &seed)
{
    QHash<QString, QVariantList> lists;
    const QVariantMap byUid = seed.toMap();
    for (auto it = byUid.begin(); it != byUid.end(); ++it)
        lists.insert(it.key(), it.value().toList());
    return lists;
}

// An empty part does not count, but the search goes on, so a later part of the same name with data
// is still accepted.
bool hasPart(const StandinHttpRequest &request, const QString &name)
{
    for (const StandinUploadPart &part : request.parts) {
        if (part.name == name && !part.data.isEmpty())
            return true;
    }
    return false;
}

} // namespace

StandinAccountSecurity::StandinAccountSecurity(const QVariantMap &seed, StandinUsers &users)
    : m_users(users)
    , m_blacklists(listsByUid(seed.value("blacklist")))
    , m_accounts(listsByUid(seed.value("thirdAccounts")))
{
}

bool StandinAccountSecurity::hasBlocked(const QString &uid, const QString &fid) const
{
    const QVariantList users = m_blacklists.value(uid);
    return std::any_of(users.begin(), users.end(),
        [&fid](const QVariant &user) { return user.toMap().value("uid").toString() == fid; });
}

QVariantMap StandinAccountSecurity::bind(const QString &uid, const QVariantMap &params)
{
    const QString openid = params.value("openid").toString();
    const int opentype = params.value("opentype").toInt();
    // A missing or non-numeric opentype converts to 0 and is refused. This runs before
    // m_accounts[uid], which would otherwise create an empty list for a bad request.
    if (openid.isEmpty() || opentype < 1 || opentype > 3)
        return StandinApi::failure(kBadParams);
    QVariantList &accounts = m_accounts[uid];
    // A user has one binding per type: binding type 2 again drops the old type 2 entry, leaves
    // types 1 and 3 and appends the new one. Going backwards keeps the indexes still to be visited
    // valid after a removal.
    for (qsizetype i = accounts.size() - 1; i >= 0; --i) {
        if (accounts[i].toMap().value("openType").toInt() == opentype)
            accounts.removeAt(i);
    }
    const StandinUsers::User *user = m_users.byUid(uid);
    // The phone is copied as it is now; a later change to the user does not reach this entry.
    accounts.append(QVariantMap { { "uid", uid }, { "openId", openid },
        { "openType", QString::number(opentype) }, { "nickname", params.value("nickname") },
        { "facePath", params.value("face") }, { "phone", user ? user->phone : QString() },
        { "wxOpenId", opentype == 2 ? openid : QString() } });
    return ok();
}

void StandinAccountSecurity::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    add("friend/blacklist.html", [this](const StandinHttpRequest &r) {
        return ok({ { "users", blacklist(param(r, "uid")) } });
    });
    add("third/getaccount.html", [this](const StandinHttpRequest &r) {
        return ok({ { "account", boundAccounts(param(r, "uid")) } });
    });
    add("third/bindaccount.html",
        [this](const StandinHttpRequest &r) { return bind(param(r, "uid"), r.params); });
    add("setting/updatecode.html", [this](const StandinHttpRequest &r) {
        StandinUsers::User *user = m_users.byUid(param(r, "uid"));
        if (!user)
            return StandinApi::failure(kSecurityUnknownUser);
        // The new password is tested before the old one, so an empty new password gets -19 even
        // when the old one is wrong too.
        if (param(r, "newpwd").isEmpty())
            return StandinApi::failure(kBadParams);
        if (user->password != param(r, "pwd"))
            return StandinApi::failure(kSecurityWrongPassword);
        user->password = param(r, "newpwd");
        return ok();
    });
    add("user/rna.html", [this](const StandinHttpRequest &r) {
        StandinUsers::User *user = m_users.byUid(param(r, "uid"));
        if (!user)
            return StandinApi::failure(kSecurityUnknownUser);
        // Both photos must arrive with data, but their contents are not stored.
        if (param(r, "realname").isEmpty() || param(r, "idnumber").isEmpty() || !hasPart(r, "idone")
            || !hasPart(r, "idtwo"))
            return StandinApi::failure(kBadParams);
        // A repeated verification replaces the earlier name and number.
        m_verifications.insert(user->uid,
            { { "realname", param(r, "realname") }, { "idnumber", param(r, "idnumber") } });
        // Only 1 turns into 0; a user at 2 stays there, and "room/checkAuth.html" reports the
        // result.
        if (user->auth == 1)
            user->auth = 0;
        return ok();
    });
}

void StandinAccountSecurity::keepIn(StandinStateStore &state)
{
    state.keepHash(QStringLiteral("blacklist"), m_blacklists);
    state.keepHash(QStringLiteral("boundaccounts"), m_accounts);
    state.keepHash(QStringLiteral("verification"), m_verifications);
}
