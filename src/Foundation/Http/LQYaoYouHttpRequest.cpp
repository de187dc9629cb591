/*
 * Posts the friends feature's requests and converts each reply for its caller. A call may first be
 * refused locally; otherwise yaoyouPost sends it, and either the success lambda picks the needed
 * part out of the reply or yaoyouMessageOnly reduces the failure to a text. No state is shared
 * between calls, so each lambda carries its own copies of what it needs when the reply arrives.
 */
#include "LQYaoYouHttpRequest.h"

#include "LQReplyFields.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

using Field = LQReplyFields;

namespace
{

using YaoYouFailure = LQYaoYouHttpRequest::Failure;

// Adapts a message-only callback to the two-argument form LQHttpHelper expects. The text is drawn
// from the failed reply and the code is dropped, so callers can't tell failures apart by number.
LQHttpHelper::Failure yaoyouMessageOnly(YaoYouFailure failure)
{
    return [failure = std::move(failure)](const QVariantMap &reply, int) {
        if (failure)
            failure(LQHttpErrorMessage::getErrorMessageWithDict(reply));
    };
}

// Calls the failure directly, before the refusing method returns, so a caller must be ready for
// its callback during the call itself. The log gets the specific reason, the callback only the
// general text.
void refuse(const YaoYouFailure &failure, const QString &log)
{
    LQLog(log);
    if (failure)
        failure(LQYaoYouHttpRequest::kParamsEmpty);
}

void yaoyouPost(const QString &path, const QVariantMap &params, LQHttpHelper::Success success,
    YaoYouFailure failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(path), params, std::move(success), yaoyouMessageOnly(std::move(failure)));
}

LQHttpHelper::Success yaoyouDone(LQYaoYouHttpRequest::Done success)
{
    return [success = std::move(success)](const QVariantMap &, int) {
        if (success)
            success();
    };
}

// Builds one model per record in the reply's order. A missing value or one that is not a list
// converts to an empty list, so the result is empty and the caller's success still runs.
template <class M> QList<std::shared_ptr<M>> modelsOf(const QVariant &records)
{
    QList<std::shared_ptr<M>> models;
    for (const QVariant &record : records.toList())
        models << LQBaseModel::initWithJsonDict<M>(record);
    return models;
}

} // namespace

void LQYaoYouHttpRequest::editFriendSetWithFid(
    const QString &fid, int gid, SetSuccess success, YaoYouFailure failure)
{
    if (fid.isEmpty() || gid < 1)
        return refuse(failure, QStringLiteral("--->修改好友分组失败, 参数为空"));
    // The callback holds copies of fid and gid because the references may be gone when the reply
    // comes. Success gets back what was sent, not values read from the reply.
    yaoyouPost(
        QStringLiteral("friend/upgroup.html"), { { "fid", fid }, { "gid", gid } },
        [fid, gid, success](const QVariantMap &, int) {
            if (success)
                success(fid, gid);
        },
        std::move(failure));
}

void LQYaoYouHttpRequest::editFriendMarkWithFid(
    const QString &fid, const QString &markName, MarkSuccess success, YaoYouFailure failure)
{
    if (fid.isEmpty())
        return refuse(failure, QStringLiteral("--->修改好友备注失败, 参数为空"));
    // A null remark becomes an empty, non-null text once, so the request and the success callback
    // see the same value.
    const QString sent = markName.isNull() ? QStringLiteral("") : markName;
    yaoyouPost(
        QStringLiteral("friend/upmarkname.html"), { { "fid", fid }, { "markname", sent } },
        [fid, sent, success](const QVariantMap &, int) {
            if (success)
                success(fid, sent);
        },
        std::move(failure));
}

void LQYaoYouHttpRequest::updateFriendsWithSuccess(FriendsSuccess success, YaoYouFailure failure)
{
    yaoyouPost(
        QStringLiteral("sync/friend.html"), {},
        [success](const QVariantMap &reply, int) {
            // An absent "friends" reaches the caller as an empty list, just like a user without
            // friends.
            if (success)
                success(modelsOf<LQFriendInfosTableModel>(reply.value("friends")));
        },
        std::move(failure));
}

void LQYaoYouHttpRequest::updateSetListWithSuccess(SetListSuccess success, YaoYouFailure failure)
{
    yaoyouPost(
        QStringLiteral("friend/set.html"), {},
        [success](const QVariantMap &reply, int) {
            if (success)
                success(reply.value("result"));
        },
        std::move(failure));
}

void LQYaoYouHttpRequest::searchUserWithContent(
    const QString &search, SearchSuccess success, YaoYouFailure failure)
{
    yaoyouPost(
        QStringLiteral("user/search.html"), { { "search", search } },
        [success](const QVariantMap &reply, int) {
            // Without a "user" map the lookup runs on an empty map, so a search that finds nobody
            // still ends in success and the receiver has to test the uid.
            if (success)
                success(Field::text(reply.value("user").toMap(), "uid"));
        },
        std::move(failure));
}

void LQYaoYouHttpRequest::getApplyListWithPage(
    int page, ApplyListSuccess success, YaoYouFailure failure)
{
    yaoyouPost(
        QStringLiteral("friend/applylist.html"), { { "page", page } },
        [success](const QVariantMap &reply, int) {
            if (success)
                success(modelsOf<LQFriendApplyModel>(reply.value("data")),
                    int(Field::integer(reply, "totalPage")));
        },
        std::move(failure));
}

// No argument is checked before sending here, nor in the two calls below; the server's answer
// alone decides between success and failure.
void LQYaoYouHttpRequest::applyFriendWithFriendId(
    const QString &fid, const QString &reason, Done success, YaoYouFailure failure)
{
    yaoyouPost(QStringLiteral("friend/apply.html"),
        { { "fid", fid }, { "reason", reason }, { "from", "1" } }, yaoyouDone(std::move(success)),
        std::move(failure));
}

void LQYaoYouHttpRequest::agreeFriendApplyWithFriendUid(
    const QString &fid, const QString &result, Done success, YaoYouFailure failure)
{
    yaoyouPost(QStringLiteral("friend/add.html"), { { "fid", fid }, { "result", result } },
        yaoyouDone(std::move(success)), std::move(failure));
}

void LQYaoYouHttpRequest::deleteFriendApplyWithFriendUid(
    const QString &fid, Done success, YaoYouFailure failure)
{
    yaoyouPost(QStringLiteral("friend/delapply.html"), { { "fid", fid } },
        yaoyouDone(std::move(success)), std::move(failure));
}

void LQYaoYouHttpRequest::getFriendInfoWithFriendUid(
    const QString &fid, FriendInfoSuccess success, YaoYouFailure failure)
{
    yaoyouPost(
        QStringLiteral("sync/userinfo.html"), { { "fid", fid } },
        [success](const QVariantMap &reply, int) {
            // Success runs whatever "user" held, with the model built from it, so the receiver
            // judges whether the record is usable.
            if (success)
                success(LQBaseModel::initWithJsonDict<LQFriendInfosModel>(reply.value("user")));
        },
        std::move(failure));
}
