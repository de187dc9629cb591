/*
 * Turns each friend request into a call on StandinFriendBook and wraps the outcome in the code and
 * msg reply. The book holds the state; the handlers keep none and take the acting user from the
 * request's uid parameter. An application passes one more check, the block list of
 * StandinAccountSecurity, before it reaches the book. The handlers hold book and security by
 * reference, so both must outlive the api they are installed in.
 */
#include "StandinFriendRoutes.h"

#include "StandinAccountSecurity.h"
#include "StandinApi.h"
#include "StandinFriendBook.h"
#include "StandinMessageSocketServer.h"

namespace
{

// The reply comes by value and code and msg go in last, so they replace entries of the same name.
QVariantMap friendOk(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

// A parameter that was not sent reads as an empty string, which toInt then turns into 0.
QString friendParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

} // namespace

void StandinFriendRoutes::install(StandinApi &api, StandinFriendBook &book,
    const StandinAccountSecurity &security, bool demoHooks)
{
    using Access = StandinApi::Access;
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), Access::SignedIn);
    };
    add("friend/set.html", [&book](const StandinHttpRequest &r) {
        return friendOk({ { "result", book.groups(friendParam(r, "uid")) } });
    });
    add("sync/friend.html", [&book](const StandinHttpRequest &r) {
        return friendOk({ { "friends", book.friends(friendParam(r, "uid")) } });
    });
    // A gid that is not a number arrives as 0; moveFriend's answer alone decides between success
    // and -5010.
    add("friend/upgroup.html", [&book](const StandinHttpRequest &r) {
        return book.moveFriend(
                   friendParam(r, "uid"), friendParam(r, "fid"), friendParam(r, "gid").toInt())
            ? friendOk()
            : StandinApi::failure(-5010, "好友或分组不存在");
    });
    add("friend/upmarkname.html", [&book](const StandinHttpRequest &r) {
        return book.setRemark(
                   friendParam(r, "uid"), friendParam(r, "fid"), friendParam(r, "markname"))
            ? friendOk()
            : StandinApi::failure(-5010, "好友不存在");
    });
    add("user/search.html", [&book](const StandinHttpRequest &r) {
        const QString found = book.search(friendParam(r, "search"));
        if (found.isEmpty())
            return StandinApi::failure(-11);
        // The public profile; the friends' search reads "uid" alone.
        QVariantMap user { { "uid", found.toLongLong() } };
        const QVariantMap profile = book.profile(found);
        // Copies the named fields one by one, so the rest of the profile stays out of the reply; a
        // field the profile lacks still gets its key, with an empty value.
        for (const char *key : { "nickname", "face", "sex", "age", "level" })
            user.insert(QString::fromLatin1(key), profile.value(QString::fromLatin1(key)));
        return friendOk({ { "user", user } });
    });
    add("sync/userinfo.html", [&book](const StandinHttpRequest &r) {
        const QVariantMap profile = book.profile(friendParam(r, "fid"));
        return profile.isEmpty() ? StandinApi::failure(-11) : friendOk({ { "user", profile } });
    });
    add("friend/applylist.html", [&book](const StandinHttpRequest &r) {
        return friendOk(
            { { "data", book.applications(friendParam(r, "uid")) }, { "totalPage", 1 } });
    });
    // Held in a variable because friend/apply.html and the demo hook share it. hasBlocked takes
    // the receiver first: it asks whether fid has blocked uid, not the reverse.
    const StandinApi::ReplyHandler apply = [&book, &security](const StandinHttpRequest &r) {
        const QString uid = friendParam(r, "uid");
        const QString fid = friendParam(r, "fid");
        if (fid == uid)
            return StandinApi::failure(-5004);
        // Nothing reaches a user from someone they blocked.
        if (security.hasBlocked(fid, uid))
            return StandinApi::failure(StandinMessageSocketServer::kBlockedByPeerCode,
                QStringLiteral("对方拒绝接收你的好友申请"));
        book.apply(uid, fid, friendParam(r, "reason"));
        return friendOk();
    };
    add("friend/apply.html", apply);
    if (demoHooks)
        api.addHandler(QStringLiteral("standin/friendapply.html"), apply, Access::Control);
    add("friend/add.html", [&book](const StandinHttpRequest &r) {
        if (friendParam(r, "fid").isEmpty() || friendParam(r, "fid") == friendParam(r, "uid"))
            return StandinApi::failure(-3, "参数错误");
        // Exactly "1" accepts; any other value, or none, declines by dropping the application.
        if (friendParam(r, "result") == QLatin1String("1"))
            book.accept(friendParam(r, "uid"), friendParam(r, "fid"));
        else
            book.removeApplication(friendParam(r, "uid"), friendParam(r, "fid"));
        return friendOk();
    });
    add("friend/delapply.html", [&book](const StandinHttpRequest &r) {
        book.removeApplication(friendParam(r, "uid"), friendParam(r, "fid"));
        return friendOk();
    });
}
