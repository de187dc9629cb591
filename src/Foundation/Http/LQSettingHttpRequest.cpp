/*
 * Sends the account's security requests and turns the replies into models, a number or a bare
 * success. Most operations go through post, which gives failures their common shape, while done
 * adapts a callback that wants no reply. The identity check is the exception: it uploads files, so
 * it calls the upload helper with a full address and applies the same failure shape itself.
 * Nothing is stored between calls.
 */
#include "LQSettingHttpRequest.h"

#include "LQHttpFailureShapes.h"
#include "LQHttpHelper.h"
#include "LQReplyFields.h"
#include "LQServerUrls.h"
#include "Log.h"

namespace
{

using Shapes = LQHttpFailureShapes;

// Takes a path relative to the API server, not a full address. Both callbacks are moved along, so
// they must not be used after this call.
void post(const QString &path, const QVariantMap &params, LQHttpHelper::Success success,
    LQSettingHttpRequest::Failure failure)
{
    LQHttpHelper::postToApi(
        path, params, std::move(success), Shapes::messageAndCode(std::move(failure)));
}

LQHttpHelper::Success done(LQSettingHttpRequest::Done success)
{
    return [success = std::move(success)](const QVariantMap &, int) {
        if (success)
            success();
    };
}

// Gives one entry for each record, in the reply's order, holding whatever initWithJsonDict
// returned for it. An absent member gives an empty list, so success is still called, with nothing
// in it.
template <class M> QList<std::shared_ptr<M>> modelsOf(const QVariant &records)
{
    QList<std::shared_ptr<M>> models;
    for (const QVariant &record : records.toList())
        models << LQBaseModel::initWithJsonDict<M>(record);
    return models;
}

} // namespace

void LQSettingHttpRequest::getBlackListWithSuccess(BlackListSuccess success, Failure failure)
{
    post(
        QStringLiteral("friend/blacklist.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(modelsOf<LQBlackListModel>(reply.value("users")));
        },
        std::move(failure));
}

void LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(const QString &openid, int opentype,
    const QString &face, const QString &nickname, Done success, Failure failure)
{
    if (openid.isEmpty()) {
        LQLog(QStringLiteral("--->绑定第三方账号失败，openid为空"));
        return Shapes::failLocally(failure, QStringLiteral("参数为空"));
    }
    // A null QString is not the same as an empty one inside a QVariant, so the test is isNull and
    // an already empty text passes through as it is.
    const QVariantMap params { { "openid", openid }, { "opentype", opentype },
        { "face", face.isNull() ? QStringLiteral("") : face },
        { "nickname", nickname.isNull() ? QStringLiteral("") : nickname } };
    post(QStringLiteral("third/bindaccount.html"), params, done(std::move(success)),
        std::move(failure));
}

void LQSettingHttpRequest::getThirdPartyAccountWithSuccess(AccountsSuccess success, Failure failure)
{
    post(
        QStringLiteral("third/getaccount.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(modelsOf<LQThirdPartyAccountModel>(reply.value("account")));
        },
        std::move(failure));
}

void LQSettingHttpRequest::changePasswordWithOldPwd(
    const QString &oldPwd, const QString &newPwd, Done success, Failure failure)
{
    if (oldPwd.isEmpty() || newPwd.isEmpty()) {
        LQLog(QStringLiteral("--->设置修改密码失败, oldPwd或newPwd参数为空"));
        return;
    }
    post(QStringLiteral("setting/updatecode.html"), { { "pwd", oldPwd }, { "newpwd", newPwd } },
        done(std::move(success)), std::move(failure));
}

// The arguments are checked in turn and the first one missing decides the message; the upload
// starts only when all of them are there.
void LQSettingHttpRequest::verifyUserInfoWithRealName(const QString &realName,
    const QString &idNumber, const QList<QByteArray> &imageData, Done success, Failure failure)
{
    if (realName.isEmpty())
        return Shapes::failLocally(failure, QStringLiteral("参数错误，realname 为空"));
    if (idNumber.isEmpty())
        return Shapes::failLocally(failure, QStringLiteral("参数错误，IDNumber 为空"));
    // The size is tested before the elements, since indexing a shorter list is not allowed. Images
    // after the second are ignored.
    if (imageData.size() < 2 || imageData[0].isEmpty() || imageData[1].isEmpty())
        return Shapes::failLocally(failure, QStringLiteral("参数错误，图片数据为空"));
    // The position in the list decides the form name: the first image goes out as "idone" and the
    // second as "idtwo", so swapped images would be sent under the wrong names.
    LQHttpHelper::uploadRequestWithUrl(LQServerUrls::api(QStringLiteral("user/rna.html")),
        { { "realname", realName }, { "idnumber", idNumber } },
        LQHttpHelper::FileMap { { "idone", imageData[0] }, { "idtwo", imageData[1] } },
        done(std::move(success)), Shapes::messageAndCode(std::move(failure)));
}

void LQSettingHttpRequest::checkAuthWithSuccess(AuthSuccess success, Failure failure)
{
    post(
        QStringLiteral("room/checkAuth.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(int(LQReplyFields::integer(reply, "auth")));
        },
        std::move(failure));
}
