#include "StandinMessageSocketServer.h"

void StandinMessageSocketServer::handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame)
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
    case 2001: case 2002: case 2003: case 2004:
        relay(client, frame);
        break;
    default:
        break;
    }
}

void StandinMessageSocketServer::verify(StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    const QVariantMap body = frame->getJsonDict();
    const QString uid = QString::number(frame->uid);
    if (!m_context.isSignedIn(uid, body.value("token").toString()) || body.value("pid") != "2") {
        client.send(1000, {{"code", -1001}, {"msg", "登录验证失败"}});
        return;
    }
    client.uid = frame->uid;
    client.send(1000, {{"code", 1}, {"msg", "成功"}});
    QList<Pending> again = m_unreceipted.take(client.uid);
    // The demo's waiting messages come once per user and device (the device
    // id lives in the client's data folder).
    const QString device = uid + QLatin1Char('/') + body.value("driverid").toString();
    if (m_welcome.contains(client.uid) && !m_welcomed.contains(device)) {
        m_welcomed.insert(device);
        again += m_welcome.value(client.uid);
    }
    for (const Pending &p : again + m_offline.take(client.uid))
        sendTracked(client, p);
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
    it->removeIf([&msgid](const Pending &p) { return p.body.value("msgid").toString() == msgid; });
}

void StandinMessageSocketServer::deliver(qint64 uid, const Pending &pending)
{
    if (StandinFrameConnection *client = connectionOf(uid))
        sendTracked(*client, pending);
    else
        m_offline[uid] << pending;
}

void StandinMessageSocketServer::cutConnectionsOf(qint64 uid)
{
    for (const auto &connection : connections()) {
        if (connection->uid == uid)
            connection->close();
    }
}

void StandinMessageSocketServer::relay(StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    const QVariantMap body = frame->getJsonDict();
    const qint64 to = body.value("touid").toString().toLongLong();
    if (to == 0)
        return;
    // The receipt carries a status, so the sender does not acknowledge it.
    client.send(frame->cid, {{"msgid", body.value("msgid")}, {"status", "1"}, {"touid", body.value("touid")}}, 0,
                frame->cid);
    relayed[client.uid] << body.value("msgid").toString();
    deliver(to, Pending{2005, body, client.uid, frame->cid});
}

void StandinMessageSocketServer::push(qint64 uid, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    deliver(uid, Pending{cid, body, 0, extend1});
}
