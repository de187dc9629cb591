/*
 * Posts the live room's requests and turns the replies into stream models, anchor lists or plain
 * notices. All but the log upload go through postLive, which resolves the path against the API
 * server and words the failure message from the reply; the upload does the same itself because it
 * sends a file. Small adapters such as replyOnly and streamOf sit between LQHttpHelper's
 * reply-and-code callback and the caller's narrower one. No state is kept here: the stored city
 * and the signed-in user are read anew for each request.
 */
#include "LQLiveHttpHelper.h"

#include "LQCacheDataShare.h"
#include "LQDeviceHelper.h"
#include "LQHttpErrorMessage.h"
#include "LQHttpHelper.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "Log.h"
#include "UserDefaults.h"

#include <QJsonDocument>

namespace
{

void postLive(const QString &path, const QVariantMap &params, LQHttpHelper::Success success,
    LQLiveHttpHelper::Failure failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api(path), params, std::move(success),
        [failure = std::move(failure)](const QVariantMap &reply, int code) {
            // Calling an empty std::function throws std::bad_function_call, so each callback is
            // tested before use.
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code, reply);
        });
}

LQHttpHelper::Success replyOnly(LQLiveHttpHelper::Success success)
{
    return [success = std::move(success)](const QVariantMap &reply, int) {
        if (success)
            success(reply);
    };
}

// The whole reply is the stream's dictionary, not a field inside it. Without a success callback no
// model is built.
LQHttpHelper::Success streamOf(LQLiveHttpHelper::StreamSuccess success)
{
    return [success = std::move(success)](const QVariantMap &reply, int) {
        if (success)
            success(LQBaseModel::initWithJsonDict<LQStreamModel>(reply));
    };
}

// One model per record, in the order given; nothing is filtered or merged, so an empty list gives
// an empty list.
QList<std::shared_ptr<LQFamilyAnchorModel>> anchorsOf(const QVariantList &records)
{
    QList<std::shared_ptr<LQFamilyAnchorModel>> anchors;
    for (const QVariant &record : records)
        anchors << LQBaseModel::initWithJsonDict<LQFamilyAnchorModel>(record);
    return anchors;
}

} // namespace

void LQLiveHttpHelper::createRoomWithCityCode(
    const QString &cityCode, const QString &introduce, StreamSuccess success, Failure failure)
{
    QVariantMap params { { "cityCode", cityCode.isEmpty() ? QStringLiteral("340") : cityCode } };
    // isNull, not isEmpty: a default-constructed QString leaves the field out, while "" counts as
    // given and is sent as an empty introduction.
    if (!introduce.isNull())
        params.insert("introduce", introduce);
    postLive(QStringLiteral("room/create.html"), params, streamOf(std::move(success)),
        std::move(failure));
}

void LQLiveHttpHelper::getRoomServerScoketWithRoomId(const QString &roomId, const QString &roomKey,
    int livingType, StreamSuccess success, Failure failure)
{
    if (roomId.isEmpty())
        return;
    // QString("") is empty but not null, so a null key still goes out as an empty text.
    postLive(QStringLiteral("room/enter.html"),
        { { "roomId", roomId }, { "roomKey", roomKey.isEmpty() ? QString("") : roomKey },
            { "livingType", livingType } },
        streamOf(std::move(success)), std::move(failure));
}

void LQLiveHttpHelper::playStateStaticsWithLiveStreamSucc(
    bool succ, qint64 liveLoadingTime, Success success, Failure failure)
{
    // Off Wi-Fi the name is empty, and still sent.
    const QString wifi = LQDeviceHelper::currentWifiSSID();
    // A stream that opened after 850 ms is sent as succ 1 and time 850; a failed one has succ 0
    // and still carries its time.
    const QVariantMap params { { "succ", succ ? 1 : 0 }, { "time", liveLoadingTime },
        { "wifi", wifi.isNull() ? QString("") : wifi },
        { "network", LQDeviceHelper::currentNetwork() } };
    postLive(QStringLiteral("stat/watchstate.html"), params, replyOnly(std::move(success)),
        std::move(failure));
}

void LQLiveHttpHelper::pushStateStaticsWithData(
    const QByteArray &data, Success success, Failure failure)
{
    LQHttpHelper::uploadTextFileWithUrl(LQServerUrls::api(QStringLiteral("stat/pushlive.html")), {},
        { { QStringLiteral("live"), data } }, replyOnly(std::move(success)),
        [failure = std::move(failure)](const QVariantMap &reply, int code) {
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code, reply);
        });
}

void LQLiveHttpHelper::getRecommendAnchorWithRoomId(
    const QString &roomId, AnchorsSuccess success, Failure failure)
{
    if (roomId.isEmpty())
        return;
    // The family requests spell the field "roomid", while room/enter.html and mgr/stop.html take
    // "roomId". The keys are case-sensitive, so they must not be unified here alone.
    postLive(
        QStringLiteral("family/recommend.html"), { { "roomid", roomId } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            const QVariant user = reply.value("user");
            QVariantList records;
            // The single object is wrapped in a list to share anchorsOf. A missing, empty or
            // non-object "user" leaves the list empty, which is still reported as a success.
            if (user.typeId() == QMetaType::QVariantMap && !user.toMap().isEmpty())
                records << user;
            if (success)
                success(anchorsOf(records));
        },
        std::move(failure));
}

void LQLiveHttpHelper::getAnchorListWithRoomId(
    const QString &roomId, AnchorsSuccess success, Failure failure)
{
    if (roomId.isEmpty())
        return;
    postLive(
        QStringLiteral("family/list.html"), { { "roomid", roomId } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            LQLog(QStringLiteral("%1->Line:%2\n%3")
                      .arg(Q_FUNC_INFO)
                      .arg(__LINE__)
                      .arg(QString::fromUtf8(
                          QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact))));
            const QVariant list = reply.value("list");
            // A reply without a proper "list" answers success with no anchors, not a failure.
            if (success)
                success(anchorsOf(
                    list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList()));
        },
        std::move(failure));
}

void LQLiveHttpHelper::kickPlayerWithRoomId(
    const QString &roomId, DoneSuccess success, Failure failure)
{
    if (roomId.isEmpty())
        return;
    const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
    // The uid is that of the user giving the order, not of the one being stopped. Without user
    // details it goes out as an empty text.
    postLive(
        QStringLiteral("mgr/stop.html"),
        { { "uid", details ? details->uid : QString("") }, { "roomId", roomId } },
        [success = std::move(success)](const QVariantMap &, int) {
            if (success)
                success();
        },
        std::move(failure));
}

void LQLiveHttpHelper::createPrivateLiveWithFid(
    const QString &fid, const QString &introduce, StreamSuccess success, Failure failure)
{
    if (fid.isEmpty())
        return;
    const QString city
        = platform::UserDefaults::standard().value(QStringLiteral("LocationCityCode")).toString();
    // Unlike createRoomWithCityCode, the introduction is sent even when it is null, and the city
    // falls back to "0" instead of "340".
    postLive(QStringLiteral("room/privatelive.html"),
        { { "cityCode", city.isEmpty() ? QStringLiteral("0") : city }, { "fid", fid },
            { "introduce", introduce.isEmpty() ? QString("") : introduce } },
        streamOf(std::move(success)), std::move(failure));
}

void LQLiveHttpHelper::checkIsPrivateLivingWithFid(
    const QString &fid, PrivateLiveSuccess success, Failure failure)
{
    if (fid.isEmpty()) {
        // The failure runs before this method returns, so a caller must have its own state ready
        // before calling.
        if (failure)
            failure(QStringLiteral("参数错误"), LQRequestCallbacks::kLocalFailure, {});
        return;
    }
    postLive(
        QStringLiteral("room/isprivatelive.html"), { { "fid", fid } },
        [success = std::move(success)](const QVariantMap &reply, int code) {
            // "info" is passed on unconverted; when the reply lacks it, the caller gets an invalid
            // QVariant.
            if (success)
                success(code, reply.value("info"));
        },
        std::move(failure));
}
