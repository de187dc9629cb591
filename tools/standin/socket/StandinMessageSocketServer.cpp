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
    case 1003:
        receipts[client.uid] << frame->getJsonDict().value("msgid").toString();
        break;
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
    const QString device = uid + QLatin1Char('/') + body.value("driverid").toString();
    if (m_welcome.contains(client.uid) && !m_welcomed.contains(device)) {
        m_welcomed.insert(device);
        for (const Pending &p : m_welcome.value(client.uid))
            client.send(p.cid, p.body, p.senderUid, p.extend1);
    }
    for (const Pending &p : m_offline.take(client.uid))
        client.send(p.cid, p.body, p.senderUid, p.extend1);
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
    const Pending delivery{2005, body, client.uid, frame->cid};
    if (StandinFrameConnection *peer = connectionOf(to))
        peer->send(delivery.cid, delivery.body, delivery.senderUid, delivery.extend1);
    else
        m_offline[to] << delivery;
}

void StandinMessageSocketServer::push(qint64 uid, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    if (StandinFrameConnection *client = connectionOf(uid))
        client->send(cid, body, 0, extend1);
    else
        m_offline[uid] << Pending{cid, body, 0, extend1};
}
