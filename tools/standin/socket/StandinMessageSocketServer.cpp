/*
 * Delivers frames to signed-in users and holds those with a msgid until a receipt names them.
 * deliver sends to a verified connection and tracks the frame as unreceipted, or files it as
 * waiting; the next verify sends both kinds again. The lists in memory are mirrored in the
 * context's state, from which reload rebuilds them, so the two must change together. Chat commands
 * 2001 to 2004 go through relay, which answers the sender before it delivers to the peer.
 */
#include "StandinMessageSocketServer.h"

#include "RunLoop.h"

#include <QDateTime>

namespace
{

// The mailbox's boxes, and the kinds of records the socket keeps.
const QString kWaiting = QStringLiteral("waiting");
const QString kUnreceipted = QStringLiteral("unreceipted");
const QString kWelcomed = QStringLiteral("welcomed");
const QString kRelayed = QStringLiteral("relayed");

using Pending = StandinMessageSocketServer::Pending;

// Must stay the mirror image of pendingOf: a key changed in only one of them is lost when reload
// reads the records back.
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

// Empty when the body has no msgid; such a frame can wait for a verify but is not tracked once
// sent.
QString msgidOf(const Pending &pending)
{
    return pending.body.value("msgid").toString();
}

} // namespace

StandinMessageSocketServer::StandinMessageSocketServer(StandinContext &context)
    : m_context(context)
{
    reload();
}

void StandinMessageSocketServer::reload()
{
    m_offline.clear();
    m_unreceipted.clear();
    for (const StandinStateStore::Letter &letter : m_context.state.letters()) {
        const Pending pending = pendingOf(letter.frame);
        // Records without a positive uid or cid are skipped, and a box other than "unreceipted"
        // counts as waiting.
        if (letter.uid > 0 && pending.cid > 0)
            (letter.box == kUnreceipted ? m_unreceipted : m_offline)[letter.uid] << pending;
    }
    m_welcomed.clear();
    for (const QString &device : m_context.state.records(kWelcomed).keys())
        m_welcomed.insert(device);
    // A msgid relayed once is never relayed again, restart or not.
    for (const QString &key : m_context.state.records(kRelayed).keys())
        m_relayedKeys.insert(key);
}

void StandinMessageSocketServer::keepWaiting(qint64 uid, const Pending &pending)
{
    m_offline[uid] << pending;
    m_context.state.addLetter(uid, kWaiting, msgidOf(pending), recordOf(pending));
}

void StandinMessageSocketServer::handleFrame(
    StandinFrameConnection &client, const LQSocketMessagePtr &frame)
{
    // Handled ahead of the uid check below, because a verify is what gives the connection its uid.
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
        // Logged even if the msgid matches nothing; receipted does the matching on its own.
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
    // Nothing on the connection has changed yet, so a refused client keeps its uid (0 if new) and
    // an open socket, and may verify again.
    if (!m_context.isSignedIn(uid, body.value("token").toString()) || body.value("pid") != "2") {
        client.send(1000, { { "code", -1001 }, { "msg", "登录验证失败" } });
        return;
    }
    // Both fields must be set before signOutOlderConnections, which compares them with those of
    // the other connections.
    client.uid = frame->uid;
    client.device = body.value("driverid").toString();
    signOutOlderConnections(client);
    client.send(1000, { { "code", 1 }, { "msg", "成功" } });
    // Taken out rather than read, because sendTracked appends each resent frame that has a msgid
    // to this list again. The sending order is unreceipted frames, then welcome messages, then
    // waiting ones.
    QList<Pending> again = m_unreceipted.take(client.uid);
    // The demo's waiting messages come once per user and device (the device
    // id lives in the client's data folder).
    const QString device = uid + QLatin1Char('/') + client.device;
    // The key joins uid and device, so two users sharing a device are each welcomed once.
    const bool welcome = m_welcome.contains(client.uid) && !m_welcomed.contains(device);
    if (welcome) {
        m_welcomed.insert(device);
        again += m_welcome.value(client.uid);
    }
    StandinStateStore &state = m_context.state;
    // Everything waiting is now delivered and waits for its receipt.
    state.batch([&] {
        if (welcome)
            state.put(kWelcomed, device, true);
        // The stored letters must go before the loop: sendTracked stores a new unreceipted letter
        // for each tracked frame, and removing afterwards would erase those too.
        state.removeLetters(client.uid, kWaiting);
        state.removeLetters(client.uid, kUnreceipted);
        for (const Pending &p : again + m_offline.take(client.uid))
            sendTracked(client, p);
    });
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

// Waits even if the user is connected now, and goes out at their next verify; deliver is the one
// that tries to send first.
void StandinMessageSocketServer::queue(qint64 uid, const Pending &pending)
{
    keepWaiting(uid, pending);
}

// Reaches only users verified at this moment. Unlike push, it leaves nothing waiting for those who
// are away.
void StandinMessageSocketServer::pushToSignedIn(qint32 cid, const QVariantMap &body)
{
    m_context.state.batch([&] {
        for (const auto &client : connections())
            if (client->uid != 0)
                sendTracked(*client, { cid, body, 0, 0 });
    });
}

void StandinMessageSocketServer::pushAfter(
    qint64 uid, qint32 cid, const QVariantMap &body, qint64 delayMs)
{
    // Clears handles of timers that have already fired, so the list does not grow with every
    // delayed push.
    std::erase_if(m_timedPushes, [](const platform::TimerHandle &t) { return !t.active(); });
    // Whether the user is connected is decided when the timer fires, so someone who leaves during
    // the delay finds the frame waiting.
    m_timedPushes.push_back(
        platform::RunLoop::main().after(delayMs, [this, uid, cid, body] { push(uid, cid, body); }));
}

void StandinMessageSocketServer::sendTracked(StandinFrameConnection &client, const Pending &pending)
{
    client.send(pending.cid, pending.body, pending.senderUid, pending.extend1);
    const QString msgid = msgidOf(pending);
    // Without a msgid no receipt could ever match, so the frame is sent once and forgotten instead
    // of being resent at every verify.
    if (msgid.isEmpty())
        return;
    m_unreceipted[client.uid] << pending;
    m_context.state.addLetter(client.uid, kUnreceipted, msgid, recordOf(pending));
}

// Receipts come in delivery order, so the search ends at the first frame.
void StandinMessageSocketServer::receipted(qint64 uid, const QString &msgid)
{
    auto it = m_unreceipted.find(uid);
    if (it == m_unreceipted.end() || msgid.isEmpty())
        return;
    const auto found = std::find_if(
        it->begin(), it->end(), [&msgid](const Pending &p) { return msgidOf(p) == msgid; });
    // An unknown msgid, or a second receipt for the same frame, changes nothing.
    if (found == it->end())
        return;
    it->erase(found);
    m_context.state.removeLetter(uid, kUnreceipted, msgid);
}

void StandinMessageSocketServer::deliver(qint64 uid, const Pending &pending)
{
    if (StandinFrameConnection *client = connectionOf(uid))
        sendTracked(*client, pending);
    else
        keepWaiting(uid, pending);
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
    // A missing or non-numeric touid reads as 0, and the frame is dropped without a receipt.
    if (to == 0)
        return;
    int code = 1;
    QString msg = QStringLiteral("成功");
    // The order settles which code is sent when several apply: the sender's own block first, then
    // the peer's, then a code forced by the receipt hooks.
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
    // Includes the sender, so the same msgid from two users is relayed for both.
    const QString key = QString::number(client.uid) + QLatin1Char('/') + msgid;
    const bool repeat = !msgid.isEmpty() && m_relayedKeys.contains(key);
    // A repeated message is answered again, since the sender may have missed the first receipt,
    // but the peer gets no second copy. A message without a msgid is not recognised as a repeat.
    sendReceipt(client.uid, receipt, frame->cid);
    // A refused message does not record its key, so the same msgid can still be relayed once the
    // block is lifted.
    if (code == 1 && !repeat) {
        // The msgid and the frame it relays are kept together or not at all.
        m_context.state.batch([&] {
            if (!msgid.isEmpty()) {
                m_relayedKeys.insert(key);
                m_context.state.put(kRelayed, key, true);
            }
            deliver(to, Pending { 2005, body, client.uid, frame->cid });
        });
        relayed[client.uid] << msgid;
        if (relayedHook)
            relayedHook(client.uid, to, frame->cid, body);
    }
    // Counts refused and repeated messages as well. With every = 3 and times = 2, the listed users
    // are cut after the 3rd and 6th message, then timesLeft is 0 and counting stops.
    if (m_cuts.timesLeft > 0 && m_cuts.every > 0 && m_cuts.uids.contains(client.uid)
        && ++m_cuts.count % m_cuts.every == 0) {
        --m_cuts.timesLeft;
        for (const qint64 uid : std::as_const(m_cuts.uids))
            cutConnectionsOf(uid);
    }
}

void StandinMessageSocketServer::sendReceipt(qint64 uid, const QVariantMap &receipt, qint32 cid)
{
    // Only the receipt is lost; relay goes on to deliver the message, so the peer can have it
    // while the sender hears nothing.
    if (receiptHooks.drop > 0) {
        --receiptHooks.drop;
        return;
    }
    // Looks the connection up when it runs, because the one that sent the message may be gone
    // after a delay. The receipt goes to the user's current connection, or is dropped if there is
    // none.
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
    // A new plan replaces the old one and starts its count at 0.
    m_cuts = CutPlan { std::move(uids), every, times, 0 };
}

void StandinMessageSocketServer::push(
    qint64 uid, qint32 cid, const QVariantMap &body, qint32 extend1)
{
    deliver(uid, Pending { cid, body, 0, extend1 });
}
