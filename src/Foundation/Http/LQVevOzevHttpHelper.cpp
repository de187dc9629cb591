/*
 * Fetches room lists, photos, broadcast lines and recommendations, and follows several users at
 * once. Replies with "rooms" pass through roomsOf, which limits the rows, builds the models and
 * can leave out one uid. The followed and nearby lists refuse a page or page size below 1 before
 * sending anything. The nearby and area requests also read the stored location settings, and the
 * area request writes its page size and city code into the shared LQVevOzevUserModel.
 */
#include "LQVevOzevHttpHelper.h"

#include "LQCacheDataShare.h"
#include "LQReplyFields.h"
#include "LQReplyRows.h"
#include "LQRequestCallbacks.h"
#include "LQVevOzevUserModel.h"
#include "UserDefaults.h"

const QString LQVevOzevHttpHelper::kRefusedMessage = QStringLiteral("参数为空");

namespace
{

constexpr auto vevozevPost = &LQHttpHelper::postToApi;

// Adapts a callback that takes no code to the common failure form. The lambda given to forward is
// itself never empty, so the caller's callback has to be checked inside it.
LQHttpHelper::Failure vevozevMessageOnly(LQVevOzevHttpHelper::MessageFailure failure)
{
    return LQRequestCallbacks::forward([failure = std::move(failure)](const QString &msg, int) {
        if (failure)
            failure(msg);
    });
}

// "rooms" as models, no more than a list shows or the request asked for;
// anything but a list gives none.
template <class M>
QList<std::shared_ptr<M>> roomsOf(const QVariantMap &reply, int asked, const QString &skipUid = {})
{
    QList<std::shared_ptr<M>> rooms;
    const QVariant value = reply.value("rooms");
    if (value.typeId() != QMetaType::QVariantList)
        return rooms;
    for (const QVariant &record : LQReplyRows::shownOfPage(value, asked)) {
        auto room = LQBaseModel::initWithJsonDict<M>(record);
        // An empty skipUid keeps each room. The filter runs after the rows are cut to the page, so
        // 20 rows that include the skipped uid give 19 rooms, not a refilled 20.
        if (skipUid.isEmpty() || room->uid != skipUid)
            rooms << room;
    }
    return rooms;
}

} // namespace

void LQVevOzevHttpHelper::getLikeVevOzevWithPage(
    int page, int pageSize, LikeSuccess success, Failure failure)
{
    if (page < 1 || pageSize < 1)
        return LQRequestCallbacks::refuse(
            failure, kRefusedMessage, QStringLiteral("--->获取关注的包房失败, page或pageSize为0"));
    vevozevPost(
        QStringLiteral("room/my.html"), { { "pageSize", pageSize }, { "page", page } },
        [success, pageSize](const QVariantMap &reply, int) {
            // The signed-in user's own room is left out. The uid is read when the reply arrives,
            // not when the request is sent.
            const auto rooms = roomsOf<LQLikeVevOzevModel>(
                reply, pageSize, LQCacheDataShare::shareStore()->signedInUid());
            // The last argument counts the rows as the server sent them, before the cut and the
            // filter: 20 rows including the user's own room give 19 models and a count of 20. The
            // page is the reply's, not the one asked for.
            if (success)
                success(rooms, int(LQReplyFields::integer(reply, "page")),
                    int(reply.value("rooms").toList().size()));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevHttpHelper::getLikeVevOzevWithPage(
    int page, int pageSize, const QString &fid, FollowedSuccess success, Failure failure)
{
    // Without this check an empty fid would go out to the same endpoint that the other overload
    // calls with no fid at all.
    if (page < 1 || pageSize < 1 || fid.isEmpty())
        return LQRequestCallbacks::refuse(failure, kRefusedMessage,
            QStringLiteral("--->获取关注的包房失败, page或pageSize为0,或者uid为零"));
    vevozevPost(
        QStringLiteral("room/my.html"),
        { { "pageSize", pageSize }, { "page", page }, { "fid", fid } },
        [success, pageSize](const QVariantMap &reply, int) {
            // Even in another user's list, the room left out is that of the signed-in user, not of
            // fid. No raw row count is passed here, so a list one short may only mean that the
            // filter removed a room.
            if (success)
                success(roomsOf<LQVevOzevAnchorModel>(
                            reply, pageSize, LQCacheDataShare::shareStore()->signedInUid()),
                    int(LQReplyFields::integer(reply, "page")));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevHttpHelper::getNearbyVevOzevWithPage(
    int page, int pageSize, const QString &dataKey, NearbySuccess success, Failure failure)
{
    if (page < 1 || pageSize < 1)
        return LQRequestCallbacks::refuse(
            failure, kRefusedMessage, QStringLiteral("--->获取附近的包房失败, page或pageSize为0"));
    const QString location
        = platform::UserDefaults::standard().value(QStringLiteral("location")).toString();
    // A null key is replaced by an empty, non-null text, so "dataKey" is part of each nearby
    // request; the area request below leaves a null key out instead.
    QVariantMap params { { "pageSize", pageSize }, { "page", page },
        { "dataKey", dataKey.isNull() ? QString("") : dataKey } };
    // A missing location does not stop the request; it goes out without that parameter.
    if (location.isEmpty())
        LQLog(QStringLiteral("位置信息为空"));
    else
        params.insert("location", location);
    vevozevPost(
        QStringLiteral("room/nearby.html"), params,
        [success, pageSize](const QVariantMap &reply, int code) {
            // No uid is skipped here, so the user's own room can appear. The page size comes from
            // the reply, and toInt gives 0 when its text is not a number.
            if (success)
                success(roomsOf<LQVevOzevAnchorModel>(reply, pageSize), code,
                    LQReplyFields::text(reply, "pageSize").toInt(),
                    LQReplyFields::text(reply, "dataKey"));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevHttpHelper::getAnchorInfosInArea(int area, int kind, int page, int pageSize,
    const QString &dataKey, PageSuccess success, Failure failure)
{
    const auto context = LQVevOzevUserModel::shareUserInfo();
    // These values stay in the shared model after the call, until the next area request or other
    // code overwrites them. The parameters below copy them at once, so a later call does not alter
    // a request already built.
    context->pageSize = QString::number(pageSize);
    context->cityCode = QString::number(area);
    // Area 1 is replaced by the stored city code: with "131" stored it sends "131", with nothing
    // stored "340". Another area, say 75, is sent as "75".
    if (area == 1) {
        const QString own = platform::UserDefaults::standard()
                                .value(QStringLiteral("LocationCityCode"))
                                .toString();
        context->cityCode = own.isEmpty() ? QStringLiteral("340") : own;
    }
    QVariantMap params { { "cityCode", context->cityCode }, { "pageSize", context->pageSize },
        { "type", kind }, { "page", page } };
    // Only a null key is left out; an empty one that is not null is still sent.
    if (!dataKey.isNull())
        params.insert("dataKey", dataKey);
    vevozevPost(
        QStringLiteral("room/type.html"), params,
        [success, pageSize](const QVariantMap &reply, int code) {
            if (success)
                success(anchorPageOfReply(reply, code, pageSize));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

// Builds the page from the reply alone, without touching the shared model. askedRows only limits
// the rooms and does not affect the reported page size.
LQAnchorPage LQVevOzevHttpHelper::anchorPageOfReply(
    const QVariantMap &reply, int code, int askedRows)
{
    LQAnchorPage result;
    result.rooms = roomsOf<LQVevOzevAnchorModel>(reply, askedRows);
    const QVariantList recommends = LQReplyRows::shown(reply.value("recommend"));
    // Recommendations take the place of rooms: one recommended row is enough to clear the rooms
    // already parsed, so a page never carries both. isRecommend tells the caller which list to
    // read.
    if (!recommends.isEmpty()) {
        result.rooms.clear();
        result.recommends = recommends;
        result.isRecommend = true;
    }
    // A missing or null key leaves the field at its default, so the caller can tell it from a key
    // that was sent.
    if (reply.contains("dataKey") && !reply.value("dataKey").isNull())
        result.dataKey = LQReplyFields::text(reply, "dataKey");
    result.pageSize = LQReplyFields::text(reply, "pageSize");
    // The fallback is independent of the request: asking for 20 rows and getting no page size back
    // still reports "30".
    if (result.pageSize.isEmpty())
        result.pageSize = QStringLiteral("30");
    result.isOpen = LQReplyFields::text(reply, "isopen") == QLatin1String("1");
    result.code = code;
    return result;
}

void LQVevOzevHttpHelper::getUserPhotosWithSuccess(ListSuccess success, MessageFailure failure)
{
    // The photo rows are passed on as raw variants, not as models, so the caller reads their
    // fields itself.
    vevozevPost(
        QStringLiteral("zone/photos.html"), {},
        [success](const QVariantMap &reply, int) {
            if (success)
                success(LQReplyRows::shown(reply.value("photos")));
        },
        vevozevMessageOnly(std::move(failure)));
}

void LQVevOzevHttpHelper::getRycleBroadcastDataSuccess(
    BroadcastSuccess success, MessageFailure failure)
{
    vevozevPost(
        QStringLiteral("sync/radio.html"), {},
        [success](const QVariantMap &reply, int) {
            // The lines are parsed before the callback is checked; a reply with no usable rows
            // gives success an empty list, not a failure.
            QList<std::shared_ptr<LQBroadcastModel>> lines;
            for (const QVariant &record : LQReplyRows::shown(reply.value("radio")))
                lines << LQBaseModel::initWithJsonDict<LQBroadcastModel>(record);
            if (success)
                success(lines);
        },
        vevozevMessageOnly(std::move(failure)));
}

void LQVevOzevHttpHelper::requestRecommendedDataWithSuccess(ListSuccess success, Failure failure)
{
    // The rows come from "list" and stay raw; unlike the photo and broadcast requests, the failure
    // keeps its code.
    vevozevPost(
        QStringLiteral("room/recommend.html"), {},
        [success](const QVariantMap &reply, int) {
            if (success)
                success(LQReplyRows::shown(reply.value("list")));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevHttpHelper::likeUsersWithUsersUID(
    const QStringList &uids, DoneSuccess success, Failure failure)
{
    // One request covers all the users: "7" and "9" go out as "7,9". The list is not checked, so
    // an empty one is sent as empty text.
    vevozevPost(
        QStringLiteral("room/likes.html"), { { "uids", uids.join(',') } },
        [success](const QVariantMap &, int) {
            if (success)
                success();
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
