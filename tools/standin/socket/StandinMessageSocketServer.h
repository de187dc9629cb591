#pragma once

#include "StandinContext.h"
#include "StandinSocketServerBase.h"

#include "RunLoop.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

// The message socket: verifies 1000 against the users it knows, relays chat
// frames 2001-2004 as 2005 (sender = the verified uid, never the client's
// claim) with a receipt to the sender ({msgid, status, touid, code, msg}: 1,
// or without relaying -4012 when the sender has blocked the receiver and
// -4013 when the receiver has blocked the sender); a
// (sender, msgid) is relayed once, a repeat only gets its receipt again. It
// keeps frames for users who are offline
// until their next verify, and pushes any frame a test or the demo asks for.
// As a service that honours receipts, it keeps every delivered frame with a
// msgid until the client's receipt (1003) for it and delivers the unreceipted
// ones again after the client's next verify, before what waited offline.
// A verify of a user already on the socket signs the older connections out:
// one from another device gets the signed-in-elsewhere push 1001 {time, msg}
// first; each is then closed. What waits offline, what was delivered and not
// yet receipted, which devices had the welcome and every (sender, msgid)
// relayed are kept in the state (a row per frame), so a restart delivers
// nothing twice and loses nothing.
class StandinMessageSocketServer : public StandinSocketServerBase
{
public:
    struct Pending {
        qint32 cid;
        QVariantMap body;
        qint64 senderUid;
        qint32 extend1;
    };

    static constexpr int kBlockedCode = -4012;
    static constexpr int kBlockedByPeerCode = -4013;

    static constexpr qint32 kSignedInElsewhere = 1001;

    explicit StandinMessageSocketServer(StandinContext &context);
    QString name() const override { return QStringLiteral("message"); }

    // Delivers at once when the user is online, else at the next verify.
    void push(qint64 uid, qint32 cid, const QVariantMap &body, qint32 extend1 = 0);
    // Keeps a frame for the user's next verify, even when online now.
    void queue(qint64 uid, const Pending &pending);
    // Delivers at once when the user is online, else at the next verify.
    void deliver(qint64 uid, const Pending &pending);
    // To every user signed in on the socket now (a site-wide announcement).
    void pushToSignedIn(qint32 cid, const QVariantMap &body);
    // push() after a while on the run loop's clock (the demo's timed pushes).
    void pushAfter(qint64 uid, qint32 cid, const QVariantMap &body, qint64 delayMs);
    // Drops every connection of the user, as a network cut would.
    void cutConnectionsOf(qint64 uid);
    // A frame the user gets at the first verify from each device (the
    // device id lives in the client's data folder), as the demo's waiting
    // messages: a fresh data folder gets them again, a second sign-in does not.
    void welcome(qint64 uid, const Pending &pending) { m_welcome[uid] << pending; }

    // Test hooks for the chat receipts: another code (not relayed unless 1),
    // the next receipts dropped, receipts sent late (hand-driven clock).
    struct ReceiptHooks {
        std::optional<int> code;
        QString msg;
        int drop = 0;
        qint64 delayMs = 0;
    };
    ReceiptHooks receiptHooks;
    // Whether the first user has blocked the second.
    std::function<bool(qint64 blocker, qint64 blocked)> isBlocked;
    // Told of every chat frame relayed (scripted peers answer through it).
    std::function<void(qint64 sender, qint64 receiver, qint32 cid, const QVariantMap &body)>
        relayedHook;
    // Cuts every connection of these users after each `every` chat frames
    // they sent, `times` times in all (a flaky network while both sides talk).
    void cutWhileTalking(QList<qint64> uids, int every, int times);

    // What the clients sent: receipts 1003 by uid, heartbeats by uid.
    QHash<qint64, QStringList> receipts;
    // The msgids of the chat frames relayed, by sender.
    QHash<qint64, QStringList> relayed;
    QHash<qint64, int> heartbeats;
    int offlineCount(qint64 uid) const { return int(m_offline.value(uid).size()); }
    int unreceiptedCount(qint64 uid) const { return int(m_unreceipted.value(uid).size()); }
    // Reads the mailbox back from the state, as a restart does.
    void reload();

protected:
    void handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame) override;
    void reloadState() override { reload(); }

private:
    void verify(StandinFrameConnection &client, const LQSocketMessagePtr &frame);
    void relay(StandinFrameConnection &client, const LQSocketMessagePtr &frame);
    void sendTracked(StandinFrameConnection &client, const Pending &pending);
    void receipted(qint64 uid, const QString &msgid);
    void sendReceipt(qint64 uid, const QVariantMap &receipt, qint32 cid);
    void signOutOlderConnections(const StandinFrameConnection &newest);
    // Keeps a frame for the user's next verify, in memory and in the state.
    void keepWaiting(qint64 uid, const Pending &pending);

    struct CutPlan {
        QList<qint64> uids;
        int every = 0;
        int timesLeft = 0;
        int count = 0;
    };
    CutPlan m_cuts;
    QSet<QString> m_relayedKeys; // sender/msgid

    StandinContext &m_context;
    QHash<qint64, QList<Pending>> m_offline;
    // Delivered, not yet receipted, in delivery order.
    QHash<qint64, QList<Pending>> m_unreceipted;
    QHash<qint64, QList<Pending>> m_welcome;
    QSet<QString> m_welcomed; // uid and device id
    std::vector<platform::TimerHandle> m_timedPushes;
};
