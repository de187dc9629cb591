/*
 * Carries the single chat's requests: pictures, voice, red packets, gifts, blocking and user
 * search. Most go through post, with small adapters that skip absent callbacks; uploads and the
 * voice download use their own helpers. Dialogs, user info refreshes and image compression are
 * reached through hooks, which the code above has to set and which may be left empty, except that
 * compression is then skipped. Operations that can change the user's balance ask for a refresh, at
 * once or after a delay. The only other shared state is the count of running picture uploads.
 */
#include "LQSingleChatHttpRequest.h"

#include "Conversions.h"
#include "LQCacheDataShare.h"
#include "LQHttpDownloader.h"
#include "LQHttpHelper.h"
#include "LQRelativeKey.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "RunLoop.h"

#include <QBuffer>

namespace
{

using Failure = LQSingleChatHttpRequest::Failure;
using ReplySuccess = LQSingleChatHttpRequest::ReplySuccess;
using ReplyFailure = LQSingleChatHttpRequest::ReplyFailure;

// One count for all picture uploads, held in a function so that it exists on first use. It is a
// plain int without a lock, so the uploads and their answers must stay on one thread.
int &uploadCount()
{
    static int count = 0;
    return count;
}

void showDialog(const QString &text)
{
    if (const auto &show = LQSingleChatHttpRequest::hooks().showDialog)
        show(text);
}

void refresh()
{
    if (const auto &reload = LQSingleChatHttpRequest::hooks().refreshUserInfos)
        reload();
}

// The hook is looked up when the delay ends, not when it starts, so a hook replaced or cleared in
// between is respected.
void refreshSoon()
{
    platform::RunLoop::main()
        .after(LQSingleChatHttpRequest::kOpenRefreshDelayMs, [] { refresh(); })
        .detach();
}

// A pointer to the function carries no default arguments, so every call has to give all four. It
// also needs postToApi to have a single overload, or auto could not tell which one is meant.
constexpr auto post = &LQHttpHelper::postToApi;

LQHttpHelper::Success reply(ReplySuccess success)
{
    return [success = std::move(success)](const QVariantMap &r, int code) {
        if (success)
            success(r, code);
    };
}

LQHttpHelper::Failure replyFailure(ReplyFailure failure)
{
    return [failure = std::move(failure)](const QVariantMap &r, int code) {
        if (failure)
            failure(r, code);
    };
}

// Long means a side ratio above 3 either way: 300 by 901 is long, 300 by 900 is not. The division
// is done in double because whole numbers would cut 901 / 300 down to 3. An empty size is never
// long, which also keeps zero out of the divisor.
bool isLong(const QSize &size)
{
    return size.width() > 0 && size.height() > 0
        && (double(size.height()) / size.width() > 3 || double(size.width()) / size.height() > 3);
}

// A null image, a buffer that does not open and a failed save all give an empty array, so the
// caller needs one test for all of them.
QByteArray pngData(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace

// Returns the one shared object by reference, so setting a member here changes what later calls
// see.
LQSingleChatHttpRequest::Hooks &LQSingleChatHttpRequest::hooks()
{
    static Hooks h;
    return h;
}

int LQSingleChatHttpRequest::uploadsInFlight()
{
    return uploadCount();
}

// Compresses if suitable, encodes as PNG, counts the upload and sends it. Both answers have to
// lower the count again; a new way out added after the increment must do so too, or
// uploadsInFlight stays too high.
void LQSingleChatHttpRequest::uploadSingleChatImage(
    const QImage &image, LQHttpProgress progress, ReplySuccess success, Failure failure)
{
    QImage sent = image;
    // Long pictures keep their full size, as does every picture when no compression hook is set.
    if (!isLong(image.size()) && hooks().compressImage)
        sent = hooks().compressImage(image, kCompressSize, kCompressLength);
    const QByteArray png = pngData(sent);
    if (png.isEmpty()) {
        LQLog(QStringLiteral("--->上传图片失败，图片为空"));
        if (failure)
            failure(QStringLiteral("图片为空"), LQRequestCallbacks::kLocalFailure);
        return;
    }
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    const QVariantMap params { { "uid", user ? user->uid : QString() } };
    // Compared for equality and before this upload is counted, so the notice appears when exactly
    // that many are already running and not again for each one beyond.
    if (uploadCount() == kUploadsBeforeToast)
        showDialog(QStringLiteral("还有6张图片正在下载，等一等吧"));
    ++uploadCount();
    LQHttpHelper::uploadImageWithUrl(
        LQServerUrls::api(QStringLiteral("upload/img.html")), params, { { "img", png } },
        [success, failure](const QVariantMap &r, int code) {
            // Lowered before the callbacks run, so a caller that reads uploadsInFlight inside them
            // no longer finds this upload counted.
            --uploadCount();
            // A reply without the key is no upload: the failure, with the code it came with.
            if (r.value("imgkey").toString().isEmpty()) {
                if (failure)
                    failure(QStringLiteral("未获取到 imgkey"), code);
                return;
            }
            if (success)
                success(r, code);
        },
        [failure](const QVariantMap &r, int code) {
            --uploadCount();
            showDialog(QStringLiteral("图片上传失败"));
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(r), code);
        },
        std::move(progress));
}

// The refresh is asked for before success is called, and only when the packet was accepted; a
// failure leaves the user info alone.
void LQSingleChatHttpRequest::sendRedPacketTo(const QString &fid, const QString &amount,
    const QString &message, ReplySuccess success, Failure failure)
{
    post(
        QStringLiteral("gift/sendbonus.html"),
        { { "fid", fid }, { "num", amount }, { "msg", message } },
        [success](const QVariantMap &r, int code) {
            refresh();
            if (success)
                success(r, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

// The additional text argument selects this overload and moves the amount to third place, where
// the other overload expects the message. All are texts, so the compiler cannot catch a mix-up.
void LQSingleChatHttpRequest::sendRedPacketTo(const QString &fid, const QString &password,
    const QString &amount, const QString &, ReplySuccess success, Failure failure)
{
    post(
        QStringLiteral("gift/sendbonus.html"),
        { { "fid", fid }, { "num", amount }, { "pwd", password } },
        [success](const QVariantMap &r, int code) {
            refresh();
            if (success)
                success(r, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQSingleChatHttpRequest::openRedPacketWithBonusId(
    const QString &bonusId, ReplySuccess success, ReplyFailure failure)
{
    post(
        QStringLiteral("gift/getbonus.html"), { { "bonusid", bonusId } },
        [success](const QVariantMap &r, int code) {
            if (success)
                success(r, code);
            // Scheduled even when no success callback was given, since the refresh does not depend
            // on the caller's interest in the reply.
            refreshSoon();
        },
        replyFailure(std::move(failure)));
}

void LQSingleChatHttpRequest::openPasswordRedPacketWithBonusId(
    const QString &bonusId, const QString &password, ReplySuccess success, ReplyFailure failure)
{
    // Ends without calling either callback, unlike redPacketInfoForBonusId, so a caller must not
    // wait for an answer after passing an empty text.
    if (bonusId.isEmpty() || password.isEmpty()) {
        LQLog(QStringLiteral("口令红包为空"));
        return;
    }
    post(
        QStringLiteral("gift/getbonus.html"), { { "bonusid", bonusId }, { "pwd", password } },
        [success](const QVariantMap &r, int code) {
            refreshSoon();
            if (success)
                success(r, code);
        },
        replyFailure(std::move(failure)));
}

void LQSingleChatHttpRequest::redPacketInfoForBonusId(
    const QString &bonusId, ReplySuccess success, ReplyFailure failure)
{
    if (bonusId.isEmpty()) {
        // This failure type takes the reply map, which is empty here because nothing was sent; the
        // code -1000 marks the refusal.
        if (failure)
            failure({}, LQRequestCallbacks::kLocalFailure);
        return;
    }
    post(QStringLiteral("gift/getbonusinfo.html"), { { "bonusid", bonusId } },
        reply(std::move(success)), replyFailure(std::move(failure)));
}

void LQSingleChatHttpRequest::blockFriendWithFid(
    const QString &fid, ReplySuccess success, ReplyFailure failure)
{
    post(QStringLiteral("friend/black.html"), { { "fid", fid } }, reply(std::move(success)),
        replyFailure(std::move(failure)));
}

void LQSingleChatHttpRequest::cancleBlockFriendWithFid(
    const QString &fid, ReplySuccess success, ReplyFailure failure)
{
    post(QStringLiteral("friend/cancel/black.html"), { { "fid", fid } }, reply(std::move(success)),
        replyFailure(std::move(failure)));
}

void LQSingleChatHttpRequest::requestBlockListWithSuccess(ValueSuccess success, Failure failure)
{
    post(
        QStringLiteral("friend/getblacklist.html"), {},
        [success](const QVariantMap &r, int) {
            // The member is passed on as it came, without conversion; if the reply has none, the
            // caller receives an invalid QVariant.
            if (success)
                success(r.value("users"));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQSingleChatHttpRequest::sendGiftToFid(const QString &fid, const QString &giftId,
    const QString &number, GiftSuccess success, Failure failure)
{
    post(
        QStringLiteral("gift/send.html"),
        { { "fid", fid }, { "gift", giftId }, { "num", number }, { "atRoom", "0" },
            { "livingType", "0" } },
        [success](const QVariantMap &r, int) {
            // Each missing level of "cv" and "changed" yields an empty map, so success may receive
            // an empty result but the lookup itself cannot fail.
            if (success)
                success(r.value("cv").toMap().value("changed").toMap());
            refresh();
        },
        [failure](const QVariantMap &r, int code) {
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(r), code);
            // The refresh follows a failed gift as well, unlike a failed red packet.
            refresh();
        });
}

void LQSingleChatHttpRequest::sendVoice(
    const QByteArray &data, VoiceSuccess success, Failure failure)
{
    LQHttpHelper::uploadVoiceWithUrl(
        LQServerUrls::api(QStringLiteral("upload/voice.html")), {}, { { "voice", data } },
        [success](const QVariantMap &r, int) {
            // The checksum comes first and the key second, while downloadWithVoiceKey takes them
            // the other way round. Both are texts, so a swap would compile.
            if (success)
                success(Conversions::stringWithObject(r.value("md5")),
                    Conversions::stringWithObject(r.value("voicekey")));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQSingleChatHttpRequest::downloadWithVoiceKey(
    const QString &voiceKey, const QString &md5, PathSuccess success, Done failure)
{
    // An empty key is caught here because safePathText accepts it and would return an empty path.
    const std::optional<QString> key
        = voiceKey.isEmpty() ? std::nullopt : LQRelativeKey::safePathText(voiceKey);
    if (!key) {
        LQLog(QStringLiteral("--->语音下载失败，语音 key 不合法: ") + voiceKey);
        // Posted to the main loop so that the caller is not called back from within its own call.
        if (failure)
            platform::RunLoop::main().post([failure] { failure(); }).detach();
        return;
    }
    // The escaped key is both the path text and the name the file is saved under.
    LQHttpDownloader::start({ .url = LQServerUrls::api(QStringLiteral("msg/voice/down/")) + *key,
        .relativePath = *key,
        .md5 = md5,
        .maxBytes = kVoiceMaxBytes,
        .success =
            [success](const LQHttpTaskPtr &, const QString &path) {
                if (success)
                    success(path);
            },
        .failure =
            [failure](const LQHttpTaskPtr &, const LQHttpError &) {
                if (failure)
                    failure();
            } });
}

// Failures carry the message only; the code is dropped.
void LQSingleChatHttpRequest::searchUserInfoForUID(
    const QString &uid, UserSuccess success, MessageFailure failure)
{
    post(
        QStringLiteral("user/search.html"), { { "search", uid } },
        [success](const QVariantMap &r, int) {
            // A reply without "user" still counts as success and gives an empty map, so the caller
            // has to test for that.
            if (success)
                success(r.value("user").toMap());
        },
        [failure](const QVariantMap &r, int) {
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(r));
        });
}
