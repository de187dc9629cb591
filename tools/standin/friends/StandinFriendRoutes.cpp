#include "StandinFriendRoutes.h"

#include "StandinApi.h"
#include "StandinFriendBook.h"

namespace
{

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

} // namespace

void StandinFriendRoutes::install(StandinApi &api, StandinFriendBook &book)
{
    using Access = StandinApi::Access;
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), Access::SignedIn);
    };
    add("friend/set.html", [&book](const StandinHttpRequest &r) {
        return ok({ { "result", book.groups(param(r, "uid")) } });
    });
    add("sync/friend.html", [&book](const StandinHttpRequest &r) {
        return ok({ { "friends", book.friends(param(r, "uid")) } });
    });
    add("friend/upgroup.html", [&book](const StandinHttpRequest &r) {
        return book.moveFriend(param(r, "uid"), param(r, "fid"), param(r, "gid").toInt())
            ? ok()
            : StandinApi::failure(-5010, "好友或分组不存在");
    });
    add("friend/upmarkname.html", [&book](const StandinHttpRequest &r) {
        return book.setRemark(param(r, "uid"), param(r, "fid"), param(r, "markname"))
            ? ok()
            : StandinApi::failure(-5010, "好友不存在");
    });
    add("user/search.html", [&book](const StandinHttpRequest &r) {
        const QString found = book.search(param(r, "search"));
        if (found.isEmpty())
            return StandinApi::failure(-11);
        // The public profile; the friends' search reads "uid" alone.
        QVariantMap user { { "uid", found.toLongLong() } };
        const QVariantMap profile = book.profile(found);
        for (const char *key : { "nickname", "face", "sex", "age", "level" })
            user.insert(QString::fromLatin1(key), profile.value(QString::fromLatin1(key)));
        return ok({ { "user", user } });
    });
    add("sync/userinfo.html", [&book](const StandinHttpRequest &r) {
        const QVariantMap profile = book.profile(param(r, "fid"));
        return profile.isEmpty() ? StandinApi::failure(-11) : ok({ { "user", profile } });
    });
    add("friend/applylist.html", [&book](const StandinHttpRequest &r) {
        return ok({ { "data", book.applications(param(r, "uid")) }, { "totalPage", 1 } });
    });
    add("friend/apply.html", [&book](const StandinHttpRequest &r) {
        if (param(r, "fid") == param(r, "uid"))
            return StandinApi::failure(-5004);
        book.apply(param(r, "uid"), param(r, "fid"), param(r, "reason"));
        return ok();
    });
    add("friend/add.html", [&book](const StandinHttpRequest &r) {
        if (param(r, "fid").isEmpty() || param(r, "fid") == param(r, "uid"))
            return StandinApi::failure(-3, "参数错误");
        if (param(r, "result") == QLatin1String("1"))
            book.accept(param(r, "uid"), param(r, "fid"));
        else
            book.removeApplication(param(r, "uid"), param(r, "fid"));
        return ok();
    });
    add("friend/delapply.html", [&book](const StandinHttpRequest &r) {
        book.removeApplication(param(r, "uid"), param(r, "fid"));
        return ok();
    });
}
