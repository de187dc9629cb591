/*
 * Queues the seeded official pushes for one user and adds a control route that sends the hosts
 * push on request. Both come from the same seed file, read through pushes and hostsPush at
 * install. The queued ones go to the socket's welcome list, while the route calls push directly.
 * The socket must outlive the route, which holds it by reference.
 */
#include "StandinOfficialPushes.h"

#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinHttpRequest.h"
#include "StandinMessageSocketServer.h"

namespace
{
const QString kSeed = QStringLiteral("messages/official-pushes.json");
} // namespace

QList<StandinOfficialPushes::Push> StandinOfficialPushes::pushes(const StandinContext &context)
{
    QList<Push> all;
    for (const QVariant &entry : context.seed(kSeed).value("pushes").toList()) {
        const QVariantMap push = entry.toMap();
        all << Push { push.value("cid").toInt(), push.value("body").toMap() };
    }
    return all;
}

StandinOfficialPushes::Push StandinOfficialPushes::hostsPush(const StandinContext &context)
{
    const QVariantMap hosts = context.seed(kSeed).value("hosts").toMap();
    return { hosts.value("cid").toInt(), hosts.value("body").toMap() };
}

void StandinOfficialPushes::install(
    StandinApi &api, const StandinContext &context, StandinMessageSocketServer &socket)
{
    const qint64 to = context.seed(kSeed).value("to").toLongLong();
    for (const Push &push : pushes(context)) {
        // Without a receiver or a command number above 0 the entry is skipped. The two zeros stand
        // where StandinWaitingPushes passes "from" and "extend1".
        if (to > 0 && push.cid > 0)
            socket.welcome(to, { push.cid, push.body, 0, 0 });
    }
    const Push hosts = hostsPush(context);
    api.addHandler(
        QStringLiteral("standin/hostspush.html"),
        [&socket, hosts](const StandinHttpRequest &request) {
            const qint64 uid = request.params.value("uid").toLongLong();
            // A seed without a hosts entry leaves cid at 0, so the route then answers -3 even for
            // a valid uid.
            if (uid <= 0 || hosts.cid <= 0)
                return QVariantMap { { "code", -3 }, { "msg", "uid is needed" } };
            socket.push(uid, hosts.cid, hosts.body);
            return QVariantMap { { "code", 1 }, { "msg", "成功" } };
        },
        StandinApi::Access::Control);
}
