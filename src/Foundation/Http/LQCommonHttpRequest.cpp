/*
 * Sends the client's general requests: configuration updates, the store check, the city lookup and
 * usage statistics. Most configuration calls and the statistics go through postConfig, which adds
 * the server address, takes a retry count and wraps the callbacks. The store check and the city
 * lookup post directly, because their callers want a few text fields on success and only a message
 * on failure. The city lookup runs in two steps, first the device's position, then a request that
 * carries it.
 */
#include "LQCommonHttpRequest.h"

#include "Check.h"
#include "LQDeviceHelper.h"
#include "LQLocationHelper.h"
#include "LQReplyFields.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "LQTimeHelper.h"
#include "UserDefaults.h"

using Field = LQReplyFields;

namespace
{

LQHttpHelper::Success passReply(LQCommonHttpRequest::ReplySuccess success)
{
    // Lets callers leave the success callback empty, since calling an empty std::function throws.
    return [success = std::move(success)](const QVariantMap &reply, int code) {
        if (success)
            success(reply, code);
    };
}

LQHttpHelper::Failure messageOnly(LQCommonHttpRequest::Message failure)
{
    // The failure reply arrives as a whole map; it is reduced to one message text and its code is
    // dropped.
    return [failure = std::move(failure)](const QVariantMap &reply, int) {
        if (failure)
            failure(LQHttpErrorMessage::getErrorMessageWithDict(reply));
    };
}

void postConfig(const QString &path, const QVariantMap &params, int retries,
    LQCommonHttpRequest::ReplySuccess success, LQCommonHttpRequest::Failure failure)
{
    // The retry count goes straight to LQHttpHelper; callers here pass kConfigRetries or 0.
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api(path), params, retries,
        passReply(std::move(success)), LQRequestCallbacks::forward(std::move(failure)));
}

} // namespace

QString LQCommonHttpRequest::networkName(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("2G/3G/4G");
    case 2:
        return QStringLiteral("Wifi");
    // Every status other than 1 and 2 ends here, negative ones included.
    default:
        return QStringLiteral("unknown");
    }
}

void LQCommonHttpRequest::checkAppStoreReviewStatuWithSuccess(
    ReviewSuccess success, Message failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("setting/check.html"), {},
        [success](const QVariantMap &reply, int) {
            if (success)
                success(Field::text(reply, "state"), Field::text(reply, "showPay"));
        },
        messageOnly(std::move(failure)));
}

void LQCommonHttpRequest::getLoactionWithSuccess(CitySuccess success, Message failure)
{
    LQLocationHelper::getLocationWithBlock([success, failure](int,
                                               const std::optional<platform::Placemark> &,
                                               platform::Coordinate coordinate) {
        // Latitude comes first, and "%f" writes six decimals: 31.5 and 121.25 become
        // "31.500000,121.250000".
        const QString location
            = QString::asprintf("%f,%f", coordinate.latitude, coordinate.longitude);
        // Posted from inside the location callback because the coordinate is not known earlier.
        // The text is captured too, so that the value stored later is exactly the one sent.
        LQHttpHelper::postRequestBinaryWithUrl(
            LQServerUrls::api("room/getcitycode.html"), { { "location", location } },
            [success, location](const QVariantMap &reply, int) {
                // Stored only once the server has answered successfully, and before the callback,
                // so that the callback can already read the new location. It is stored even when
                // no callback was given.
                platform::UserDefaults::standard().setValue(QStringLiteral("location"), location);
                if (success)
                    success(Field::text(reply, "cityCode"), Field::text(reply, "city"));
            },
            messageOnly(failure));
    });
}

void LQCommonHttpRequest::checkUpdateMD5WithModel(
    const std::shared_ptr<LQHotDataMD5Model> &model, ReplySuccess success, Failure failure)
{
    // A null model is allowed: the request then carries the channel id alone. The id is inserted
    // last, so it replaces an entry of the same key from the model.
    QVariantMap params = model ? model->getDictionary() : QVariantMap();
    params.insert("rechargeCid", LQDeviceHelper::getChannelId());
    postConfig("setting/settingupdate.html", params, kConfigRetries, std::move(success),
        std::move(failure));
}

void LQCommonHttpRequest::updateExpressionWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig(
        "setting/expression.html", {}, kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateRechargeWithSuccess(ReplySuccess success, Failure failure)
{
    // The only one of the plain list updates with a parameter: the channel id, under the same key
    // as in the settings check above.
    postConfig("setting/recharge.html", { { "rechargeCid", LQDeviceHelper::getChannelId() } },
        kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateGiftWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig("setting/gift.html", {}, kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateMotoringWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig("setting/motoring.html", {}, kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateLevelWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig("setting/level.html", {}, kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateBannerWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig("setting/banner.html", {}, kConfigRetries, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateRoomTipMessageWithSuccess(ReplySuccess success, Failure failure)
{
    // This request and the splash one pass 0 for the retry count, unlike the list updates above.
    postConfig("setting/config.html", {}, 0, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::updateSplashImageUrlWithSuccess(ReplySuccess success, Failure failure)
{
    postConfig("setting/splash.html", {}, 0, std::move(success), std::move(failure));
}

void LQCommonHttpRequest::socialShareStatisticWithMode(
    const QString &mode, int modeType, const QString &, quint32 from, const QString &roomId)
{
    QVariantMap params { { "mode", mode }, { "modetype", modeType }, { "stype", from } };
    if (!roomId.isEmpty())
        params.insert("roomId", roomId);
    // Sent with empty callbacks, so the caller learns neither success nor failure.
    LQHttpHelper::postRequestJsonWithUrl(LQServerUrls::api("stat/share"), params, {}, {});
}

void LQCommonHttpRequest::updateCommonStatisticsWithOpType(quint64 opType,
    const QString &serverCode, const QString &ret, const QString &costTime, quint64 signType,
    const QString &log, ReplySuccess success, Failure failure)
{
    QVariantMap params { { "time", LQTimeHelper::getCurrentTimeString() }, { "optype", opType },
        { "network", networkName(LQHttpHelper::getNetworkStatus()) } };
    // A server code of 1 is left out, and blanks around it do not matter: " 1 " is dropped as
    // well. Text that is not a number reads as 0 and is therefore sent, as is "500".
    if (serverCode.trimmed().toInt() != 1)
        params.insert("servercode", serverCode);
    if (!ret.isEmpty())
        params.insert("ret", ret);
    if (!costTime.isEmpty())
        params.insert("costtime", costTime);
    params.insert("signtype", signType);
    // Only a null log is left out, while ret and costTime are also dropped when merely empty; an
    // empty log that is not null still goes along.
    if (!log.isNull())
        params.insert("log", log);
    // Passes 0 for the retry count, as the splash and room tip requests do.
    postConfig("data/statistics.html", params, 0, std::move(success), std::move(failure));
}
