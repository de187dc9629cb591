#pragma once

#include "LQNotificationObserver.h"
#include "LQSingleChatMessageModel.h"
#include "LQSocketMessageModel.h"
#include "RunLoop.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

// The process-wide sender of one-to-one chat messages. Each send registers its
// callbacks and a receipt timer under the message's msgid and reports once:
// success on a receipt with code 1, failure with the receipt's code, -98 when
// a picture, voice or emotion finds the socket down, -99 when no receipt came
// in time. Main thread only.
class LQSingleChatSocketManager
{
public:
    using SuccessHandler = std::function<void(const QString &msgid)>;
    using FailureHandler = std::function<void(const QString &msgid, qint32 code)>;
    using MessagePtr = std::shared_ptr<LQSingleChatMessageModel>;

    static constexpr qint64 kReceiptTimeOutMs = 10'000;
    static constexpr qint32 kSuccessCode = 1;
    static constexpr qint32 kBlockedCode = -4012;
    static constexpr qint32 kNotConnectedCode = -98;
    static constexpr qint32 kNoReceiptCode = -99;
    static inline const QString kBlockedTip = QStringLiteral("对方已被拉黑，请先取消拉黑再聊天");

    static LQSingleChatSocketManager &sharedManager();
    // Tests start from a fresh sender (pending messages are dropped unreported).
    static void resetSharedManager();

    // Each returns the outgoing row (uid: the signed-in user), or null when an
    // argument is empty (nothing sent, no callback) or, for picture, voice and
    // emotion, when the socket is down and the failure callback got -98.
    // A resent text gives its first msgid: the service relays a msgid once and
    // receipts a repeat, so a text it took before the failure is not doubled.
    static MessagePtr sendTextMessage(const QString &text, const QString &toUID,
        SuccessHandler success, FailureHandler failure, const QString &msgid = {});
    static MessagePtr sendImageKey(const QString &key, const QString &md5, const QString &touid,
        const QString &msgid, SuccessHandler success, FailureHandler failure);
    static MessagePtr sendVoiceKey(const QString &key, const QString &md5, const QString &touid,
        const QString &time, const QString &msgid, SuccessHandler success, FailureHandler failure);
    static MessagePtr sendEmojiId(const QString &emojiId, const QString &touid,
        const QString &content, SuccessHandler success, FailureHandler failure);

    // The row a sent frame becomes: filled from the frame, sender the signed-in user.
    static MessagePtr messageModelFromSocketModel(const LQSocketMessageModel &frame);
    // The signed-in user's uid as the chat's rows carry it.
    static QString ownUid();

    bool isPending(const QString &msgid) const { return m_pending.count(msgid) > 0; }
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        SuccessHandler success;
        FailureHandler failure;
        platform::TimerHandle timer;
    };

    LQSingleChatSocketManager();
    void registerReceipt();
    void recieveMessageReceipt(const LQSocketMessagePtr &frame);
    void messageReceiptOutOfTime(const QString &msgid);
    void addCallback(SuccessHandler success, FailureHandler failure, const QString &msgid);
    void clearHandlerForMsgid(const QString &msgid);
    // Sends and returns the row, or null (after -98) when the socket is down.
    MessagePtr handOver(const QString &msgid, bool needsConnection, SuccessHandler success,
        FailureHandler failure, const std::function<LQSocketMessagePtr()> &send);

    std::map<QString, Pending> m_pending; // by msgid
    LQNotificationObserver m_observer;
};
