#pragma once

#include "LQHttpTypes.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>

// The one-to-one chat's requests: chat pictures and voice files, red packets
// between two users, blocking, a gift sent from a chat and a user looked up by
// uid. Class-level operations; every callback runs on the main thread, and
// callers branch on which callback runs, never on the code.
class LQSingleChatHttpRequest
{
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    // Failures that hand the reply over (the caller reads its code).
    using ReplyFailure = std::function<void(const QVariantMap &reply, int code)>;
    using ValueSuccess = std::function<void(const QVariant &value)>;
    using GiftSuccess = std::function<void(const QVariantMap &changed)>;
    using VoiceSuccess = std::function<void(const QString &md5, const QString &voicekey)>;
    using PathSuccess = std::function<void(const QString &path)>;
    using Done = std::function<void()>;
    using UserSuccess = std::function<void(const QVariantMap &user)>;
    using MessageFailure = std::function<void(const QString &msg)>;

    // What the layers above lend: the toast, picture compression and the
    // reload of the signed-in user's balances. Unset ones are skipped
    // (compression then leaves the picture as it is).
    struct Hooks {
        std::function<void(const QString &text)> showDialog;
        std::function<QImage(const QImage &image, const QSizeF &targetSize, qint64 targetLength)>
            compressImage;
        std::function<void()> refreshUserInfos;
    };
    static Hooks &hooks();

    static constexpr int kUploadsBeforeToast = 6;
    static constexpr qint64 kOpenRefreshDelayMs = 200;
    static inline const QSizeF kCompressSize { 1000, 1000 };
    static constexpr qint64 kCompressLength = 524288;

    // "upload/img.html": a picture longer than three times its width (or the
    // reverse) goes as it is, any other is compressed first; sent as PNG.
    // A reply without "imgkey" is a failure ("未获取到 imgkey" with the
    // reply's code).
    static void uploadSingleChatImage(
        const QImage &image, LQHttpProgress progress, ReplySuccess success, Failure failure);
    static int uploadsInFlight();

    // "gift/sendbonus.html"; a success refreshes the balances, then calls success.
    static void sendRedPacketTo(const QString &fid, const QString &amount, const QString &message,
        ReplySuccess success, Failure failure);
    static void sendRedPacketTo(const QString &fid, const QString &password, const QString &amount,
        const QString &message, ReplySuccess success, Failure failure);
    // "gift/getbonus.html"; a success refreshes the balances 0.2 s later.
    static void openRedPacketWithBonusId(
        const QString &bonusId, ReplySuccess success, ReplyFailure failure);
    // An empty id or password sends nothing and calls nothing.
    static void openPasswordRedPacketWithBonusId(const QString &bonusId, const QString &password,
        ReplySuccess success, ReplyFailure failure);
    // "gift/getbonusinfo.html"; an empty id fails with no reply and -1000.
    static void redPacketInfoForBonusId(
        const QString &bonusId, ReplySuccess success, ReplyFailure failure);
    static void blockFriendWithFid(const QString &fid, ReplySuccess success, ReplyFailure failure);
    static void cancleBlockFriendWithFid(
        const QString &fid, ReplySuccess success, ReplyFailure failure);
    // The reply's "users" as it came (null when absent).
    static void requestBlockListWithSuccess(ValueSuccess success, Failure failure);
    // "gift/send.html" from a chat; the balances are refreshed after either callback.
    static void sendGiftToFid(const QString &fid, const QString &giftId, const QString &number,
        GiftSuccess success, Failure failure);
    // "upload/voice.html": the reply's "md5" and "voicekey".
    static void sendVoice(const QByteArray &data, VoiceSuccess success, Failure failure);
    // A voice message is at most a minute of 16 kHz Speex, some 200 KB: a
    // file past this is no voice message and is not read further.
    static constexpr qint64 kVoiceMaxBytes = 1024 * 1024;
    // "msg/voice/down/<key>", checked against md5; success gets the local
    // path. A key that cannot be path text fails without a request.
    static void downloadWithVoiceKey(
        const QString &voiceKey, const QString &md5, PathSuccess success, Done failure);
    // "user/search.html": the reply's "user".
    static void searchUserInfoForUID(
        const QString &uid, UserSuccess success, MessageFailure failure);
};
