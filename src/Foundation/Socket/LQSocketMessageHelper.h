#pragma once

#include "LQSocketMessageModel.h"

#include "LQNotificationObserver.h"

#include <QVariantMap>

#include <functional>

// Builds every frame the client sends on the message socket (verify 1000,
// heartbeat 0, receipt 1003, chat 2000-2004) and hands it to the centre;
// waits for the verify reply on the centre's behalf.
class LQSocketMessageHelper
{
public:
    using VerifyBlock = std::function<void(const QVariantMap &reply)>;

    static LQSocketMessageHelper &getInstance();
    static void resetInstance();

    static void sendSocketVerifyMessageWithBlock(VerifyBlock block);
    static void sendSocketHeartbeatMessage();
    // 1003 {msgid} when the body has a non-empty text msgid and no status.
    static void sendMessageRecept(const LQSocketMessagePtr &received);

    // Each returns the record it sent, or null when refused.
    static LQSocketMessagePtr sendSocketTextMessage(
        const QString &content, const QString &touid, const QString &msgId);
    static LQSocketMessagePtr sendSocketImageKey(
        const QString &key, const QString &md5, const QString &touid, const QString &msgId);
    static LQSocketMessagePtr sendSocketImageKey(
        const QString &key, const QString &md5, const QString &touid);
    static LQSocketMessagePtr sendSocketEmojiId(
        const QString &emojiId, const QString &touid, const QString &content, const QString &msgId);
    static LQSocketMessagePtr sendSocketVoiceKey(const QString &key, const QString &md5,
        const QString &touid, const QString &time, const QString &msgId);
    static LQSocketMessagePtr sendSocketActrionId(const QString &action, const QString &nature,
        const QString &md5, const QString &touid, const QString &content);

    static QString getMessageId();
    static bool asksForReceipt(const QVariantMap &body);

private:
    LQSocketMessageHelper();
    static LQSocketMessagePtr sendChat(qint32 cid, const QVariantMap &body, bool handOver = true);

    VerifyBlock m_verifyBlock;
    LQNotificationObserver m_observer;
};
