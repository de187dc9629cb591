/*
 * Sends the personal space's requests and shapes their replies into models, numbers or raw values.
 * Most calls check their arguments, then go through postZone with a success adapter; those that
 * carry pictures use the upload call instead. Some replies that arrive as successes are still
 * turned into failures because the record, path or list they should carry is empty. In those calls
 * the failure callback has two users, the success lambda and the request itself, so it is copied
 * rather than moved. No state outlives a call.
 */
#include "LQZoneHttpRequest.h"

#include "LQHttpFailureShapes.h"
#include "LQHttpHelper.h"
#include "LQReplyFields.h"
#include "LQServerUrls.h"
#include "Log.h"

#include <QJsonDocument>
#include <QRegularExpression>

using Field = LQReplyFields;
using Shapes = LQHttpFailureShapes;
using Failure = LQZoneHttpRequest::Failure;

namespace
{

// The log names the refused operation, while the caller gets the same kParamsEmpty text for every
// refusal made here.
void refuseZoneArgument(const Failure &failure, const QString &log)
{
    LQLog(log);
    Shapes::failLocally(failure, LQZoneHttpRequest::kParamsEmpty);
}

// Takes a path relative to the API and wraps the failure so that it receives both message and
// code. The failure is consumed here; a caller that also needs it in its success lambda must pass
// a copy.
void postZone(
    const QString &path, const QVariantMap &params, LQHttpHelper::Success success, Failure failure)
{
    LQHttpHelper::postToApi(
        path, params, std::move(success), Shapes::messageAndCode(std::move(failure)));
}

// For requests whose reply holds nothing the caller needs: reply and code are both dropped.
LQHttpHelper::Success zoneDone(LQZoneHttpRequest::Done success)
{
    return [success = std::move(success)](const QVariantMap &, int) {
        if (success)
            success();
    };
}

// Keeps the reply's order, one model per record. A missing or non-list value gives an empty list,
// which callers can't tell from a list that came empty.
template <class M> LQZoneHttpRequest::Models<M> zoneModelsOf(const QVariant &records)
{
    LQZoneHttpRequest::Models<M> models;
    for (const QVariant &record : records.toList())
        models << LQBaseModel::initWithJsonDict<M>(record);
    return models;
}

// A space record from "data"; one without any value is a failure.
LQHttpHelper::Success zoneRecord(LQZoneHttpRequest::ZoneSuccess success, Failure failure)
{
    // Holds both callbacks because the request can succeed and still bring an empty record. The
    // return keeps the two exclusive, so success never sees such a record.
    return [success = std::move(success), failure = std::move(failure)](
               const QVariantMap &reply, int code) {
        const auto zone = LQBaseModel::initWithJsonDict<LQZoneInfosModel>(reply.value("data"));
        if (LQBaseModel::isNullWithModel(zone))
            return Shapes::failLocally(failure, LQZoneHttpRequest::kEmptyZone);
        if (success)
            success(zone, code);
    };
}

// The key given, handed back on success.
LQHttpHelper::Success keyBack(const QString &key, LQZoneHttpRequest::KeySuccess success)
{
    // The key is copied, since the caller's reference may not live until the reply. Success gets
    // this copy; the reply itself is not read.
    return [key, success = std::move(success)](const QVariantMap &, int code) {
        if (success)
            success(key, code);
    };
}

} // namespace

void LQZoneHttpRequest::getMyZoneInfosSuccess(ZoneSuccess success, Failure failure)
{
    // Both arguments get a copy of failure. The order in which arguments are evaluated is not
    // fixed, so moving it into one could leave the other with an empty function.
    postZone(
        QStringLiteral("zone/own_v2.html"), {}, zoneRecord(std::move(success), failure), failure);
}

void LQZoneHttpRequest::getOtherZoneInfosWithFid(
    const QString &fid, ZoneSuccess success, Failure failure)
{
    if (fid.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->获取用户空间信息失败，fid为空"));
    postZone(QStringLiteral("zone/other_v2.html"), { { "fid", fid } },
        zoneRecord(std::move(success), failure), failure);
}

void LQZoneHttpRequest::updateUserNicknameWithNickname(
    const QString &nickname, Done success, Failure failure)
{
    if (nickname.isEmpty())
        return refuseZoneArgument(
            failure, QStringLiteral("--->修改用户昵称失败, nickname参数为空"));
    postZone(QStringLiteral("user/upnickname.html"), { { "nickname", nickname } },
        zoneDone(std::move(success)), std::move(failure));
}

// The number is sent as given, without a range check, so an unsuitable value is for the server to
// refuse.
void LQZoneHttpRequest::updateUserSexWithSex(int sex, Done success, Failure failure)
{
    postZone(QStringLiteral("user/upsex.html"), { { "sex", sex } }, zoneDone(std::move(success)),
        std::move(failure));
}

void LQZoneHttpRequest::getIsUpdatedSexWithSuccess(UpdatedSuccess success, Failure failure)
{
    postZone(
        QStringLiteral("user/isupsex.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(int(Field::integer(reply, "updated")));
        },
        std::move(failure));
}

void LQZoneHttpRequest::updateUserInfoWithType(
    int type, const QString &info, UserSuccess success, Failure failure)
{
    // The type is an index into kUserInfoKeys, so the range check has to come before the lookup
    // below. With four keys, type 3 sends "sex" and type 4 is refused.
    if (info.isEmpty() || type < 0 || type >= kUserInfoKeys.size())
        return refuseZoneArgument(failure, QStringLiteral("--->更新用户信息失败,参数为空"));
    postZone(
        QStringLiteral("user/upuserinfo.html"), { { kUserInfoKeys[type], info } },
        [success = std::move(success), failure](const QVariantMap &reply, int code) {
            const auto user = LQBaseModel::initWithJsonDict<LQUserInfosModel>(reply.value("user"));
            // The edited user must come back with a uid. Otherwise the caller gets kNoUser through
            // the local failure, not the code of the reply, even though the server accepted the
            // request.
            if (LQBaseModel::isNullWithModel(user) || user->uid.isEmpty())
                return Shapes::failLocally(failure, kNoUser);
            if (success)
                success(user, code);
        },
        failure);
}

void LQZoneHttpRequest::uploadZoneImageWithImage(const QByteArray &jpeg, bool isHead,
    LQHttpProgress progress, KeySuccess success, Failure failure)
{
    // An empty picture has its own message, kNoImage, so the general refusal helper is not used
    // here.
    if (jpeg.isEmpty()) {
        LQLog(QStringLiteral("--->更新用户头像失败, 图片为空"));
        return Shapes::failLocally(failure, kNoImage);
    }
    // The isHead flag decides path, part name and parameters together, and they must stay in step:
    // a head picture goes to "zone/upload/face.html" as part "face" without parameters, a photo to
    // "zone/upload/img.html" as part "file" with "face" set to "false".
    const QString path
        = isHead ? QStringLiteral("zone/upload/face.html") : QStringLiteral("zone/upload/img.html");
    const QString part = isHead ? QStringLiteral("face") : QStringLiteral("file");
    const QVariantMap params = isHead ? QVariantMap {} : QVariantMap { { "face", "false" } };
    LQHttpHelper::uploadImageWithUrl(
        LQServerUrls::api(path), params, LQHttpHelper::FileMap { { part, jpeg } },
        [success = std::move(success), failure](const QVariantMap &reply, int code) {
            const QString key = Field::text(reply, "path");
            // An upload counts as done only when the reply names the stored path, because that
            // path is the key success hands on. Without it the failure carries the reply's own
            // code, not the local one.
            if (key.isEmpty()) {
                if (failure)
                    failure(kNoImagePath, code);
                return;
            }
            if (success)
                success(key, code);
        },
        Shapes::messageAndCode(failure), std::move(progress));
}

// The empty progress callback means the caller hears only the outcome; use the longer overload to
// follow the upload.
void LQZoneHttpRequest::updateUserHeadWithImage(
    const QByteArray &jpeg, KeySuccess success, Failure failure)
{
    uploadZoneImageWithImage(jpeg, true, {}, std::move(success), std::move(failure));
}

void LQZoneHttpRequest::uploadZoneImageWithImage(
    const QByteArray &jpeg, KeySuccess success, Failure failure)
{
    uploadZoneImageWithImage(jpeg, false, {}, std::move(success), std::move(failure));
}

// Success returns the same url that was passed in, so the caller can apply the change without
// having kept it.
void LQZoneHttpRequest::settingUserHeadWithUrl(
    const QString &url, KeySuccess success, Failure failure)
{
    if (url.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->设置用户头像失败, 参数为空"));
    postZone(QStringLiteral("zone/setting/img/face.html"), { { "resource", url } },
        keyBack(url, std::move(success)), std::move(failure));
}

void LQZoneHttpRequest::deleteUserPhotosWithUrl(
    const QString &url, KeySuccess success, Failure failure)
{
    if (url.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->删除用户照片失败, 参数为空"));
    postZone(QStringLiteral("zone/delete/img.html"), { { "resource", url } },
        keyBack(url, std::move(success)), std::move(failure));
}

void LQZoneHttpRequest::doFriendBlackWithFid(const QString &fid, Done success, Failure failure)
{
    if (fid.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->好友拉黑失败, fid为空"));
    postZone(QStringLiteral("friend/black.html"), { { "fid", fid } }, zoneDone(std::move(success)),
        std::move(failure));
}

void LQZoneHttpRequest::doFriendBlackCancelWithFid(
    const QString &fid, SetIdSuccess success, Failure failure)
{
    if (fid.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->好友拉黑取消失败, fid为空"));
    postZone(
        QStringLiteral("friend/cancel/black.html"), { { "fid", fid } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (!success)
                return;
            // A missing or null "setid" is handed on as a null QString, apart from any value that
            // was really sent, so the receiver can use isNull to tell that no group was named.
            const QVariant setid = reply.value("setid");
            success(setid.isNull() ? QString() : Field::text(reply, "setid"));
        },
        std::move(failure));
}

void LQZoneHttpRequest::deleteFriendWithFid(const QString &fid, Done success, Failure failure)
{
    if (fid.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->删除好友失败, fid为空"));
    postZone(QStringLiteral("friend/delete.html"), { { "fid", fid } }, zoneDone(std::move(success)),
        std::move(failure));
}

void LQZoneHttpRequest::reportUserWithFid(const QString &fid, const QString &reason,
    const QList<QByteArray> &imageArray, Done success, Failure failure)
{
    // Pictures are optional, unlike the user and the reason: with an empty imageArray the report
    // is still sent, just without file parts.
    if (fid.isEmpty() || reason.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->举报用户错误, 参数为空"));
    LQHttpHelper::FileMap parts;
    // Parts are named by position in imageArray, and skipped pictures leave a gap. Three entries
    // with an empty second one give "file0" and "file2".
    for (qsizetype i = 0; i < imageArray.size(); ++i) {
        if (!imageArray[i].isEmpty())
            parts.insert(QStringLiteral("file%1").arg(i), imageArray[i]);
    }
    // This call bypasses postZone because it sends file parts, so it builds the full address and
    // adapts the failure itself.
    LQHttpHelper::uploadImageWithUrl(LQServerUrls::api(QStringLiteral("user/userexpose.html")),
        { { "suspectid", fid }, { "reason", reason } }, parts, zoneDone(std::move(success)),
        Shapes::messageAndCode(std::move(failure)));
}

void LQZoneHttpRequest::getZoneGuardListWithUid(
    const QString &uid, quint64 page, GuardSuccess success, Failure failure)
{
    if (uid.isEmpty())
        return LQLog(QStringLiteral("--->获取空间守护列表数据, uid参数为空"));
    postZone(
        QStringLiteral("zone/showGuards.html"), { { "fid", uid }, { "page", page } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            // Negative numbers are raised to 0 before the cast to quint64; without that, a page of
            // -1 would become 18446744073709551615.
            if (success)
                success(zoneModelsOf<LQZoneGuardModel>(reply.value("data")),
                    quint64(std::max<qint64>(0, Field::integer(reply, "page"))),
                    quint64(std::max<qint64>(0, Field::integer(reply, "totalpage"))));
        },
        std::move(failure));
}

void LQZoneHttpRequest::getZoneGiftBoxListWithUid(
    const QString &uid, GiftBoxSuccess success, Failure failure)
{
    if (uid.isEmpty())
        return LQLog(QStringLiteral("--->获取空间礼物箱数据, uid参数为空"));
    postZone(
        QStringLiteral("zone/showGifts.html"), { { "fid", uid } },
        [success = std::move(success)](const QVariantMap &reply, int code) {
            // An empty box is a normal success with an empty list, unlike the garage request
            // below.
            if (success)
                success(zoneModelsOf<LQZoneGiftModel>(reply.value("data")), code);
        },
        std::move(failure));
}

void LQZoneHttpRequest::getFollowListWithUID(
    const QString &uid, int page, FansSuccess success, Failure failure)
{
    if (uid.isEmpty())
        return refuseZoneArgument(
            failure, QStringLiteral("--->获取用户的粉丝列表失败，uid或page为空"));
    // The user goes out as "userid" here, while the guard and gift requests send theirs as "fid".
    // The page number is not checked.
    postZone(
        QStringLiteral("zone/follow.html"), { { "userid", uid }, { "page", page } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(int(Field::integer(reply, "page")), int(Field::integer(reply, "totalpage")),
                    zoneModelsOf<LQFriendInfosTableModel>(reply.value("data")));
        },
        std::move(failure));
}

void LQZoneHttpRequest::getFriendsListWithUID(
    const QString &uid, const QString &page, FriendsSuccess success, Failure failure)
{
    // The page is text in this call, so it can be missing and is checked along with the uid; its
    // content is not parsed. Each request asks for 10 rows.
    if (uid.isEmpty() || page.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("获取好友列表数据失败，uid 为空"));
    postZone(
        QStringLiteral("friend/friendlist.html"),
        { { "user", uid }, { "page", page }, { "size", "10" } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            // The whole reply is logged as compact JSON before the callback is tested, so it is
            // written even when no success was given.
            LQLog(QStringLiteral("获取好友列表: %1")
                      .arg(QString::fromUtf8(
                          QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact))));
            // The page total comes from "pageCount", not "totalpage" as in the follower list, and
            // "users" is passed on raw for the receiver to convert.
            if (success)
                success(int(Field::integer(reply, "page")), int(Field::integer(reply, "pageCount")),
                    reply.value("users"));
        },
        std::move(failure));
}

void LQZoneHttpRequest::requestMyRankBoardAndInfoWithPage(
    const QString &page, ReplySuccess success, Failure failure)
{
    // The reply is handed on whole, so reading the board and the user's own entry from it is up to
    // the receiver.
    postZone(
        QStringLiteral("rank/exp.html"),
        { { "page", page.isEmpty() ? QStringLiteral("1") : page } },
        [success = std::move(success)](const QVariantMap &reply, int code) {
            if (success)
                success(reply, code);
        },
        std::move(failure));
}

void LQZoneHttpRequest::requestRankBoardMyRankWithSuccess(RankSuccess success, Failure failure)
{
    postZone(
        QStringLiteral("rank/expnear.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            // Only the list is converted to models; "myrank" stays a raw value and is invalid when
            // the reply lacks it.
            if (success)
                success(
                    zoneModelsOf<LQZoneRankModel>(reply.value("ranklist")), reply.value("myrank"));
        },
        std::move(failure));
}

void LQZoneHttpRequest::getSellGiftListWithExpire(
    bool expire, SellListSuccess success, Failure failure)
{
    // The flag travels as the text "true" or "false", not as a boolean; doSellGiftWithExpire sends
    // it the same way.
    postZone(
        QStringLiteral("gift/getusergift.html"), { { "expire", expire ? "true" : "false" } },
        [success = std::move(success)](const QVariantMap &reply, int code) {
            if (success)
                success(zoneModelsOf<LQSellGiftModel>(reply.value("data")), code);
        },
        std::move(failure));
}

QString LQZoneHttpRequest::sellText(const QVariant &giftInfo)
{
    // Anything but a map gives an empty text, which doSellGiftWithExpire then treats as nothing
    // chosen.
    if (giftInfo.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap gifts = giftInfo.toMap();
    QStringList pairs;
    // An id of other characters could add or change pairs of the text.
    static const QRegularExpression giftId(QStringLiteral("^[A-Za-z0-9]+$"));
    // A rejected id drops only its own pair. The map orders keys as text, so { "7": 2, "12": 3,
    // "a,b": 1 } becomes "12:3,7:2".
    for (auto it = gifts.cbegin(); it != gifts.cend(); ++it) {
        if (giftId.match(it.key()).hasMatch())
            pairs << it.key() + ':' + it.value().toString();
        else
            LQLog(QStringLiteral("--->出售礼物: 礼物 id 不合规, 已略过"));
    }
    return pairs.join(',');
}

void LQZoneHttpRequest::doSellGiftWithExpire(
    bool expire, const QVariant &giftInfo, SellSuccess success, Failure failure)
{
    const QString data = sellText(giftInfo);
    // The filtered text is tested, not giftInfo: a map whose only id is "a:b" leaves nothing and
    // is refused. With expire set, an empty text is accepted and sent, so that sale needs no gift
    // ids.
    if (!expire && data.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->出售礼物失败, giftInfo为空"));
    postZone(
        QStringLiteral("gift/sell.html"),
        { { "expire", expire ? "true" : "false" }, { "data", data } },
        [success = std::move(success)](const QVariantMap &reply, int code) {
            // The amount is read as a double, 0 when "num" is missing or not numeric. "gift"
            // supplies the remaining gifts as models, so the caller can refresh its list without
            // another request.
            if (success)
                success(reply.value("num").toDouble(),
                    zoneModelsOf<LQSellGiftModel>(reply.value("gift")), code);
        },
        std::move(failure));
}

void LQZoneHttpRequest::requestMotoringWareHouseWithSuccess(GarageSuccess success, Failure failure)
{
    postZone(
        QStringLiteral("zone/vehicle.html"), {},
        [success = std::move(success), failure](const QVariantMap &reply, int code) {
            const auto vehicles = zoneModelsOf<LQZoneMotoringModel>(reply.value("list"));
            // A garage without vehicles is reported as a failure with its own message and the
            // reply's code, so success can rely on at least one vehicle. A reply without a "list"
            // ends the same way.
            if (vehicles.isEmpty()) {
                if (failure)
                    failure(kEmptyGarage, code);
                return;
            }
            if (success)
                success(vehicles);
        },
        failure);
}

void LQZoneHttpRequest::requestSelectCurrentMotoringWithMid(
    const QString &mid, Done success, Failure failure)
{
    // Success brings no vehicle data, so the caller has to remember the mid it sent in order to
    // show the new choice.
    if (mid.isEmpty())
        return refuseZoneArgument(failure, QStringLiteral("--->更换选中的座驾失败, mid为空"));
    postZone(QStringLiteral("zone/changevehicle.html"), { { "mid", mid } },
        zoneDone(std::move(success)), std::move(failure));
}
