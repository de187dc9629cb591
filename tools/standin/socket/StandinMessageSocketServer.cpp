#include "StandinMessageSocketServer.h"

#include "RunLoop.h"

#include <QDateTime>

namespace
{

const QString kMailbox = QStringLiteral("mailbox");

using Pending = StandinMessageSocketServer::Pending;

QVariantMap recordOf(const Pending &pending)
{
    return { { "cid", pending.cid }, { "body", pending.body },
        { "from", QString::number(pending.senderUid) }, { "extend1", pending.extend1 } };
}

Pending pendingOf(const QVariantMap &record)
{
    return { record.value("cid").toInt(), record.value("body").toMap(),
        record.value("from").toLongLong(), record.value("extend1").toInt() };
}

QVariantMap recordsByUser(const QHash<qint64, QList<Pending>> &lists)
{
    QVariantMap byUser;
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        QVariantList records;
        for (const Pending &pending : it.value())
            records << recordOf(pending);
        if (!records.isEmpty())
            byUser.insert(QString::number(it.key()), records);
    }
    return byUser;
}

QHash<qint64, QList<Pending>> pendingByUser(const QVariantMap &byUser)
{
    QHash<qint64, QList<Pending>> lists;
    for (auto it = byUser.constBegin(); it != byUser.constEnd(); ++it) {
        const qint64 uid = it.key().toLongLong();
        for (const QVariant &record : it.value().toList()) {
            const Pending pending = pendingOf(record.toMap());
            if (uid > 0 && pending.cid > 0)
                lists[uid] << pending;
        }
    }
    return lists;
}

} // namespace

StandinMessageSocketServer::StandinMessageSocketServer(StandinContext &context)
    : m_context(context)
{
    reload();
}

void StandinMessageSocketServer::reload()
{
    const QVariantMap mailbox = m_context.state.read(kMailbox);
    m_offline = pendingByUser(mailbox.value("waiting").toMap());
    m_unreceipted = pendingByUser(mailbox.value("unreceipted").toMap());
    m_welcomed.clear();
    for (const QVariant &device : mailbox.value("welcomed").toList())
        m_welcomed.insert(device.toString());
}

void StandinMessageSocketServer::saveMailbox() const
{
    if (!m_context.state.isKept())
        return;
    QVariantList welcomed;
    for (const QString &device : m_welcomed)
        welcomed << device;
    m_context.state.write(kMailbox,
        { { "waiting", recordsByUser(m_offline) }, { "unreceipted", recordsByUser(m_unreceipted) },
            { "welcomed", welcomed } });
}

void StandinMessageSocketServer::handleFrame(
    StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    if (frame->cid == 1000) {
        verify(client, frame);
        return;
    }
    if (client.uid == 0)
        return; // nothing counts before a verify
    switch (frame->cid) {
    case 0:
        ++heartbeats[client.uid];
        break;
    case 1003: {
        const QString msgid = frame->getJsonDict().value("msgid").toString();
        receipts[client.uid] << msgid;
        receipted(client.uid, msgid);
        break;
    }
    case 2001:
    case 2002:
    case 2003:
    case 2004:
        relay(client, frame);
        break;
    default:
        break;
    }
}

void StandinMessageSocketServer::verify(
    StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    const QVariantMap body = frame->getJsonDict();
    const QString uid = QString::number(frame->uid);
    if (!m_context.isSignedIn(uid, body.value("token").toString()) || body.value("pid") != "2") {
        client.send(1000, { { "code", -1001 }, { "msg", "登录验证失败" } });
        return;
    }
    client.uid = frame->uid;
    client.device = body.value("driverid").toString();
    signOutOlderConnections(client);
    client.send(1000, { { "code", 1 }, { "msg", "成功" } });
    QList<Pending> again = m_unreceipted.take(client.uid);
    // The demo's waiting messages come once per user and device (the device
    // id lives in the client's data folder).
    const QString device = uid + QLatin1Char('/') + client.device;
    if (m_welcome.contains(client.uid) && !m_welcomed.contains(device)) {
        m_welcomed.insert(device);
        again += m_welcome.value(client.uid);
    }
    for (const Pending &p : again + m_offline.take(client.uid))
        sendTracked(client, p);
    saveMailbox();
}

// One connection per user: the newest verify wins, as a second sign-in does.
void StandinMessageSocketServer::signOutOlderConnections(const StandinFrameConnection &newest)
{
    for (StandinFrameConnection *older : connectionsNow()) {
        if (older == &newest || older->uid != newest.uid)
            continue;
        // The same device coming back is no sign-in elsewhere: its old
        // connection is just stale.
        if (older->device != newest.device)
            older->send(kSignedInElsewhere,
                { { "time", QDateTime::currentMSecsSinceEpoch() },
                    { "msg", QStringLiteral("您的账户在其他设备登录") } });
        older->uid = 0; // nothing more reaches it
        older->close();
    }
}

void StandinMessageSocketServer::queue(qint64 uid, const Pending &pending)
{
    m_offline[uid] << pending;
    saveMailbox();
}

void StandinMessageSocketServer::pushToSignedIn(qint32 cid, const QVariantMap &body)
{
    for (const auto &client : connections())
        if (client->uid != 0)
            sendTracked(*client, { cid, body, 0, 0 });
    saveMailbox();
}

void StandinMessageSocketServer::pushAfter(
    qint64 uid, qint32 cid, const QVariantMap &body, qint64 delayMs)
{
    std::erase_if(m_timedPushes, [](const platform::TimerHandle &t) { return !t.active(); });
    m_timedPushes.push_back(
        platform::RunLoop::main().after(delayMs, [this, uid, cid, body] { push(uid, cid, body); }));
}

void StandinMessageSocketServer::sendTracked(StandinFrameConnection &client, const Pending &pending)
{
    client.send(pending.cid, pending.body, pending.senderUid, pending.extend1);
    if (!pending.body.value("msgid").toString().isEmpty())
        m_unreceipted[client.uid] << pending;
}

void StandinMessageSocketServer::receipted(qint64 uid, const QString &msgid)
{
    auto it = m_unreceipted.find(uid);
    if (it == m_unreceipted.end())
        return;
    if (it->removeIf(
            [&msgid](const Pending &p) { return p.body.value("msgid").toString() == msgid; }))
        saveMailbox();
}

void StandinMessageSocketServer::deliver(qint64 uid, const Pending &pending)
{
    if (StandinFrameConnection *client = connectionOf(uid))
        sendTracked(*client, pending);
    else
        m_offline[uid] << pending;
    saveMailbox();
}

void StandinMessageSocketServer::cutConnectionsOf(qint64 uid)
{
    for (StandinFrameConnection *connection : connectionsNow()) {
        if (connection->uid == uid)
            connection->close();
    }
}

void StandinMessageSocketServer::relay(
    StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    const QVariantMap body = frame->getJsonDict();
    const qint64 to = body.value("touid").toString().toLongLong();
    const QString msgid = body.value("msgid").toString();
    if (to == 0)
        return;
    int code = 1;
    QString msg = QStringLiteral("成功");
    if (isBlocked && isBlocked(client.uid, to)) {
        code = kBlockedCode;
        msg = QStringLiteral("对方已被拉黑");
    } else if (isBlocked && isBlocked(to, client.uid)) {
        code = kBlockedByPeerCode;
        msg = QStringLiteral("对方拒绝接收你的消息");
    } else if (receiptHooks.code) {
        code = *receiptHooks.code;
        msg = receiptHooks.msg;
    }
    // The receipt carries a status, so the sender does not acknowledge it.
    const QVariantMap receipt { { "msgid", body.value("msgid") },
        { "status", code == 1 ? "1" : "0" }, { "touid", body.value("touid") }, { "code", code },
        { "msg", msg } };
    const QString key = QString::number(client.uid) + QLatin1Char('/') + msgid;
    const bool repeat = !msgid.isEmpty() && m_relayedKeys.contains(key);
    sendReceipt(client.uid, receipt, frame->cid);
    if (code == 1 && !repeat) {
        if (!msgid.isEmpty())
            m_relayedKeys.insert(key);
        relayed[client.uid] << msgid;
        deliver(to, Pending { 2005, body, client.uid, frame->cid });
        if (relayedHook)
            relayedHook(client.uid, to, frame->cid, body);
    }
    if (m_cuts.timesLeft > 0 && m_cuts.every > 0 && m_cuts.uids.contains(client.uid)
        && ++m_cuts.count % m_cuts.every == 0) {
        --m_cuts.timesLeft;
        for (const qint64 uid : std::as_const(m_cuts.uids))
            cutConnectionsOf(uid);
    }
}

void StandinMessageSocketServer::sendReceipt(qint64 uid, const QVariantMap &receipt, qint32 cid)
{
    if (receiptHooks.drop > 0) {
        --receiptHooks.drop;
        return;
    }
    const auto send = [this, uid, receipt, cid] {
        if (StandinFrameConnection *client = connectionOf(uid))
            client->send(cid, receipt, 0, cid);
    };
    if (receiptHooks.delayMs > 0)
        platform::RunLoop::main().after(receiptHooks.delayMs, send).detach();
    else
        send();
}

void StandinMessageSocketServer::cutWhileTalking(QList<qint64> uids, int every, int times)
{
    m_cuts = CutPlan { std::move(uids), every, times, 0 };
}

void StandinMessageSocketServer::push(
    qint64 uid, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    deliver(uid, Pending { cid, body, 0, extend1 });
}
