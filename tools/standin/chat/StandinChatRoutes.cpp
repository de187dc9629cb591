/*
 * Registers the signed-in chat requests for red packets and the blacklist. Packet requests share a
 * wrapper that can force a failure code before the packets are touched, then go to the packet
 * object. Blocking updates two places together: the blacklist of the account security, which the
 * send check reads, and the friend book, which keeps the user's group.
 */
#include "StandinChatRoutes.h"

#include "StandinAccountSecurity.h"
#include "StandinApi.h"
#include "StandinFriendBook.h"

namespace
{

// Code and message are set last, so they replace such entries in the given reply.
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
    : m_security(security)
    , m_book(book)
    , m_packets(wallets, book)
{
}

void StandinChatRoutes::install(StandinApi &api)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    // The forced code is looked up at each request, so setting or clearing it needs no new
    // install. While it is set, no packet is sent, grabbed or read.
    const auto bonusRoute = [this](auto route) {
        return [this, route](const StandinHttpRequest &r) {
            return m_forcedCode ? StandinApi::failure(*m_forcedCode) : route(m_packets, r.params);
        };
    };
    add("gift/sendbonus.html",
        bonusRoute([this](StandinRedPackets &packets, const QVariantMap &params) {
            // Nothing reaches a user from someone they blocked.
            if (m_security.hasBlocked(text(params, "fid"), text(params, "uid")))
                return StandinApi::failure(kBlockedByPeer, QStringLiteral("对方拒绝接收你的红包"));
            return packets.send(params);
        }));
    add("gift/getbonus.html", bonusRoute([](StandinRedPackets &packets, const QVariantMap &params) {
        return packets.grab(params);
    }));
    add("gift/getbonusinfo.html",
        bonusRoute([](StandinRedPackets &packets, const QVariantMap &params) {
            return packets.info(params);
        }));
    add("friend/getblacklist.html", [this](const StandinHttpRequest &r) {
        // Nobody blocked: the reply carries no "users" at all.
        const QVariantList users = m_security.blacklist(text(r.params, "uid"));
        return users.isEmpty() ? okReply() : okReply({ { "users", users } });
    });
    add("friend/black.html", [this](const StandinHttpRequest &r) { return block(r.params, true); });
    add("friend/cancel/black.html",
        [this](const StandinHttpRequest &r) { return block(r.params, false); });
}

// Both directions rebuild the whole list without the friend first. Blocking then appends them, so
// blocking someone twice moves the entry to the end instead of doubling it.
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
        // Set after the profile is fetched, because the loop above finds entries by this uid.
        user.insert("uid", fid);
        users << user;
        m_book.block(uid, fid);
    }
    // Stored in either case. Cancelling for someone who was not on the list leaves the book alone
    // and answers without a "setid".
    m_security.setBlacklist(uid, users);
    // An unblocked user goes back into the group the book names.
    return !blocked && wasBlocked ? okReply({ { "setid", m_book.unblock(uid, fid) } }) : okReply();
}
