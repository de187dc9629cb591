#pragma once

#include "LQSocketMessageModel.h"
#include "LQSocketReceiptWatch.h"
#include "RunLoop.h"

#include <QList>
#include <QMap>
#include <QString>

// The push batch writer: sorts every message-socket frame (sent or received)
// into buckets and files what it holds in one transaction 0.1 s after the
// first waiting frame (later frames, filed or not, never push that back), then
// posts the refresh notifications ("OfficialMessageRefresh",
// "NotificationMessageRefresh", "YaoXinRefresh") and only then sends the
// receipts of the received frames it filed: nothing is acknowledged that a
// crash could still lose, and a batch with a failed write (a full disk) keeps
// nothing and acknowledges nothing. The user's own chat messages are filed at
// once, before their frames leave, and wait for their receipts; one that gets
// none in time is marked failed (isFail "1") in its conversation. Main thread
// only.
class LQSocketMessageDBOperate
{
public:
    LQSocketMessageDBOperate();

    // The longest a filed frame waits for its commit.
    static constexpr qint64 kQuietTimeMs = 100;

    static inline const QString kSingleChat = QStringLiteral("SingleChat");
    static inline const QString kGiftAward = QStringLiteral("GiftAward");
    static inline const QString kFriendRequest = QStringLiteral("FriendRequest");
    static inline const QString kOfficialMessage = QStringLiteral("OfficialMessage");
    static inline const QString kNotificationMessage = QStringLiteral("NotificationMessage");
    static inline const QString kRecommendAnchor = QStringLiteral("RecommendAnchor");

    // The instance the message socket centre files through (see install()).
    static LQSocketMessageDBOperate &shared();
    // Hands every frame of the message socket centre to shared().
    static void install();
    // The user's file is open: the messages an earlier run left waiting for a
    // receipt wait the receipt time-out again, then fail.
    static void failMessagesLeftWaiting();
    // Files what waits and fails the messages still waiting for a receipt.
    void signOut();

    // received: a frame from the socket, whose receipt (when it asks for one)
    // waits for the commit; a frame without a bucket is acknowledged at once.
    void addSocketMessageWithModel(const LQSocketMessagePtr &model, bool received = false);
    void writeSocketMessageToDataBase();

    // The buckets a frame goes to (none for a frame that is not filed).
    static QStringList bucketsOf(const LQSocketMessageModel &model);
    int msgCount() const { return m_msgCount; }
    LQSocketReceiptWatch &receiptWatch() { return m_receiptWatch; }
    const QMap<QString, QList<LQSocketMessagePtr>> &classifyMessageDict() const
    {
        return m_classifyMessageDict;
    }

private:
    // Writes every bucket in one transaction and posts the refreshes; false
    // when nothing of it was kept.
    static bool file(const QMap<QString, QList<LQSocketMessagePtr>> &buckets);
    // Writes every bucket; the refresh notifications due, in order.
    static QStringList fileBuckets(const QMap<QString, QList<LQSocketMessagePtr>> &buckets);
    void failUnanswered(const QString &peer, const QString &msgid);

    QMap<QString, QList<LQSocketMessagePtr>> m_classifyMessageDict;
    int m_msgCount = 0;
    QList<LQSocketMessagePtr> m_unacknowledged;
    platform::TimerHandle m_timer;
    LQSocketReceiptWatch m_receiptWatch;
};
