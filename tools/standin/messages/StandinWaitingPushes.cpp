/*
 * Hands each seeded push to the message socket's welcome list under its receiver's uid. Unlike the
 * official pushes, every entry names its own receiver, and may name a sender and an extend1 value,
 * which are 0 when absent.
 */
#include "StandinWaitingPushes.h"

#include "StandinContext.h"
#include "StandinMessageSocketServer.h"

void StandinWaitingPushes::install(
    const StandinContext &context, StandinMessageSocketServer &socket)
{
    const QVariantList pushes
        = context.seed(QStringLiteral("messages/waiting-pushes.json")).value("pushes").toList();
    for (const QVariant &entry : pushes) {
        const QVariantMap push = entry.toMap();
        const qint64 to = push.value("to").toLongLong();
        const qint32 cid = push.value("cid").toInt();
        // A missing or unreadable number reads as 0, so an incomplete entry is dropped and the
        // rest still go out.
        if (to <= 0 || cid <= 0)
            continue;
        socket.welcome(to,
            { cid, push.value("body").toMap(), push.value("from").toLongLong(),
                push.value("extend1").toInt() });
    }
}
