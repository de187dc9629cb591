#include "StandinChatRoutes.h"

#include "StandinAccountSecurity.h"
#include "StandinApi.h"
#include "StandinFriendBook.h"
#include "StandinLiveRooms.h"

namespace
{

QVariantMap okReply(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

QString text(const QVariantMap &params, const char *key)
{
    return params.value(QString::fromLatin1(key)).toString();
}

} // namespace

StandinChatRoutes::StandinChatRoutes(
    StandinLiveRooms &wallets, StandinAccountSecurity &security, StandinFriendBook &book)
    : m_wallets(wallets)
    , m_security(security)
    , m_book(book)
{
}

void StandinChatRoutes::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    const auto bonusRoute = [this](QVariantMap (StandinChatRoutes::*route)(const QVariantMap &)) {
        return [this, route](const StandinHttpRequest &r) {
            return m_forcedCode ? StandinApi::failure(*m_forcedCode) : (this->*route)(r.params);
        };
    };
    add("gift/sendbonus.html", bonusRoute(&StandinChatRoutes::sendBonus));
    add("gift/getbonus.html", bonusRoute(&StandinChatRoutes::openBonus));
    add("gift/getbonusinfo.html", [this](const StandinHttpRequest &r) {
        return m_forcedCode ? StandinApi::failure(*m_forcedCode) : bonusInfo(r.params);
    });
    add("friend/getblacklist.html", [this](const StandinHttpRequest &r) {
        // Nobody blocked: the reply carries no "users" at all.
        const QVariantList users = m_security.blacklist(text(r.params, "uid"));
        return users.isEmpty() ? okReply() : okReply({ { "users", users } });
    });
    add("friend/black.html", [this](const StandinHttpRequest &r) { return block(r.params, true); });
    add("friend/cancel/black.html",
        [this](const StandinHttpRequest &r) { return block(r.params, false); });
}

void StandinChatRoutes::expire(const QString &bonusId)
{
    if (m_bonuses.contains(bonusId))
        m_bonuses[bonusId].insert("state", "expired");
}

QVariantMap StandinChatRoutes::sendBonus(const QVariantMap &params)
{
    const QString uid = text(params, "uid");
    const qint64 amount = text(params, "num").toLongLong();
    if (amount <= 0 || text(params, "fid").isEmpty())
        return StandinApi::failure(-3, "参数错误");
    QVariantMap wallet = m_wallets.walletOf(uid);
    const qint64 coins = wallet.value("coin").toLongLong();
    if (coins < amount)
        return StandinApi::failure(kTooFewCoins, "金币不足");
    wallet.insert("coin", QString::number(coins - amount));
    m_wallets.setWalletOf(uid, wallet);
    const QString id = QStringLiteral("bonus-%1").arg(m_nextBonus++);
    m_bonuses.insert(id,
        { { "bonusid", id }, { "uid", uid }, { "fid", text(params, "fid") },
            { "num", QString::number(amount) }, { "msg", text(params, "msg") },
            { "pwd", text(params, "pwd") }, { "state", "waiting" } });
    return okReply({ { "bonusid", id }, { "coin", wallet.value("coin") } });
}

QVariantMap StandinChatRoutes::openBonus(const QVariantMap &params)
{
    const QString id = text(params, "bonusid");
    auto found = m_bonuses.find(id);
    if (found == m_bonuses.end() || found->value("state") == QLatin1String("expired"))
        return StandinApi::failure(kExpired, "红包已过期");
    if (found->value("state") == QLatin1String("grabbed"))
        return StandinApi::failure(kAlreadyGrabbed, "红包已被领取");
    const QString pwd = found->value("pwd").toString();
    if (!pwd.isEmpty() && pwd != text(params, "pwd"))
        return StandinApi::failure(kWrongPassword, "口令错误");
    const QString uid = text(params, "uid");
    found->insert("state", "grabbed");
    found->insert("grabber", uid);
    QVariantMap wallet = m_wallets.walletOf(uid);
    const qint64 amount = found->value("num").toLongLong();
    wallet.insert("coin", QString::number(wallet.value("coin").toLongLong() + amount));
    m_wallets.setWalletOf(uid, wallet);
    return okReply({ { "bonusid", id }, { "num", found->value("num") } });
}

QVariantMap StandinChatRoutes::bonusInfo(const QVariantMap &params) const
{
    QVariantMap found = m_bonuses.value(text(params, "bonusid"));
    if (found.isEmpty())
        return StandinApi::failure(kExpired, "红包已过期");
    found.remove("pwd");
    return okReply({ { "bonus", found } });
}

QVariantMap StandinChatRoutes::block(const QVariantMap &params, bool blocked)
{
    const QString uid = text(params, "uid");
    const QString fid = text(params, "fid");
    if (fid.isEmpty())
        return StandinApi::failure(-3, "参数错误");
    QVariantList users;
    bool wasBlocked = false;
    for (const QVariant &user : m_security.blacklist(uid)) {
        if (user.toMap().value("uid").toString() != fid)
            users << user;
        else
            wasBlocked = true;
    }
    if (blocked) {
        QVariantMap user = m_book.profile(fid);
        user.insert("uid", fid);
        users << user;
        m_book.block(uid, fid);
    }
    m_security.setBlacklist(uid, users);
    // An unblocked user goes back into the group the book names.
    return !blocked && wasBlocked ? okReply({ { "setid", m_book.unblock(uid, fid) } }) : okReply();
}
