#pragma once

#include "LQSocketMessageModel.h"
#include "RunLoop.h"

#include <QList>
#include <QMap>
#include <QString>

// The push batch writer: sorts every message-socket frame (sent or received)
// into buckets and files them into the user's database together, 0.1 s after
// the last frame of a burst or at once when 200 are waiting, then posts the
// refresh notifications ("OfficialMessageRefresh", "NotificationMessageRefresh",
// "YaoXinRefresh"). Main thread only.
class LQSocketMessageDBOperate {
public:
    static constexpr qint64 kQuietTimeMs = 100;
    static constexpr int kMaxWaiting = 200;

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

    void addSocketMessageWithModel(const LQSocketMessagePtr &model);
    void writeSocketMessageToDataBase();

    // The buckets a frame goes to (none for a frame that is not filed).
    static QStringList bucketsOf(const LQSocketMessageModel &model);
    int msgCount() const { return m_msgCount; }
    const QMap<QString, QList<LQSocketMessagePtr>> &classifyMessageDict() const { return m_classifyMessageDict; }

private:
    // Writes every bucket; the refresh notifications due, in order.
    static QStringList fileBuckets(const QMap<QString, QList<LQSocketMessagePtr>> &buckets);

    QMap<QString, QList<LQSocketMessagePtr>> m_classifyMessageDict;
    int m_msgCount = 0;
    platform::TimerHandle m_timer;
};
