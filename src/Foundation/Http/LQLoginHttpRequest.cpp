/*
 * Signs users in, registers them and manages their passwords: arguments are checked first, then
 * the request is sent, and the reply is checked before success is reported. The steps share the
 * verify information in LQCacheDataShare. registUserWithPhone, or a phone login refused halfway,
 * stores phone and uuid there; registCommunityWithNickname needs both and adds uid and token;
 * getUserInfosWithSuccess needs the uid. Password recovery stores nothing, so its caller carries
 * uuid and ssid from the code request to the check and the reset.
 */
#include "LQLoginHttpRequest.h"

#include "Check.h"
#include "LQCacheDataShare.h"
#include "LQDeviceHelper.h"
#include "LQLoginRecords.h"
#include "LQReplyFields.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "LQTimeHelper.h"
#include "Settings.h"

using namespace LQRequestCallbacks;
using Field = LQReplyFields;

namespace
{

// Sent as text in the "plat" field of the sign-in and registration requests.
constexpr auto kPlat = "12";
// The main screen in points, for the daily record's "resolution".
constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;

const QString kParamsEmpty = QStringLiteral("参数为空");
const QString kNoCredentials = QStringLiteral("没有获取到正确的参数");

// The "imsi" field of the requests carries the app's device ID, not a number read from a SIM card.
QString imsi()
{
    return LQDeviceHelper::getAppDeviceID();
}

void setVerifyInfo(const std::shared_ptr<LQUserVerifyModel> &verify)
{
    LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
}

// Success with uid and token: the reply's credentials become the shared
// store's and the login history's. False when the reply lacks them.
bool keepSignedInVerify(const QVariantMap &reply, const QString &phone)
{
    const QString uid = Field::text(reply, "uid");
    const QString token = Field::text(reply, "token");
    // Checked before anything is written, so a reply lacking either value leaves the store and the
    // history as they were.
    if (uid.isEmpty() || token.isEmpty())
        return false;
    // uuid and ssid are taken as they come and may be empty; only uid and token decide whether the
    // user counts as signed in.
    const auto verify = LQUserVerifyModel::initWithUUID(
        Field::text(reply, "uuid"), Field::text(reply, "ssid"), phone, uid, token);
    setVerifyInfo(verify);
    LQLoginRecords::addHistoryLoginVerify(verify);
    return true;
}

// A refused phone login that still tells who the account is (-1005, -11, -10).
void keepHalfwayVerify(
    const QVariantMap &reply, int code, const QString &account, const QString &password)
{
    // Here the reply also names the uid and sex. The token stays empty, and the stored user
    // details are replaced by a new object with only the sex filled in.
    if (code == -1005) {
        setVerifyInfo(LQUserVerifyModel::initWithUUID(
            Field::text(reply, "platuid"), {}, account, Field::text(reply, "uid"), {}));
        auto infos = std::make_shared<LQUserInfosModel>();
        infos->sex = Field::text(reply, "sex");
        LQCacheDataShare::shareStore()->setUserDetailInfo(infos);
    } else if (code == -11 || code == -10) {
        // Only uuid and phone are known now. With the uid empty, getUserInfosWithSuccess refuses,
        // while registCommunityWithNickname has what it needs as long as "platuid" was not empty.
        setVerifyInfo(
            LQUserVerifyModel::initWithUUID(Field::text(reply, "platuid"), {}, account, {}, {}));
    } else {
        // Any other code leaves early, so the store is not touched and the account and password
        // are not remembered.
        return;
    }
    LQLoginRecords::addAccount(account, password);
}

// A social login or registration reply: keeps the verify information or fails.
LQHttpHelper::Success socialSuccess(
    LQLoginHttpRequest::ReplySuccess success, Failure failure, QString log)
{
    return [success = std::move(success), failure = std::move(failure), log](
               const QVariantMap &reply, int code) {
        // The credentials are stored before the caller's success runs, so that callback can
        // already rely on the shared store. A social login has no typed phone number, so the
        // reply's own is used.
        if (!keepSignedInVerify(reply, Field::text(reply, "phone")))
            return refuse(failure, kNoCredentials, log);
        if (success)
            success(reply, code);
    };
}

// Adapts a callback without arguments to requests whose reply holds nothing the caller needs.
LQHttpHelper::Success done(LQLoginHttpRequest::Done success)
{
    return [success = std::move(success)](const QVariantMap &, int) {
        if (success)
            success();
    };
}

} // namespace

// These texts are sent to the server as they stand, so rewording one changes the record. Status 2
// gives "WIFI"; a status outside 0 to 2, such as -1, gives "未知".
QString LQLoginHttpRequest::networkName(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("无连接");
    case 1:
        return QStringLiteral("WWAN");
    case 2:
        return QStringLiteral("WIFI");
    default:
        return QStringLiteral("未知");
    }
}

void LQLoginHttpRequest::checkServerStatus(ServerStatus callback)
{
    // Shared by both outcomes, so the caller hears an address whether or not the switch file could
    // be read. The setting is looked up when the answer arrives, not when the request is made.
    const auto answer = [callback](const char *settingKey, int api) {
        if (callback)
            callback(platform::Settings::shared().value(QString::fromLatin1(settingKey)), api);
    };
    // The time stamp makes the address differ between calls, so a cache keyed on the full address
    // does not hand back an old switch file.
    LQHttpHelper::getRequestBinaryWithUrl(
        LQServerUrls::download("/lq/apiswitch.json?" + LQTimeHelper::getTimeStampString()), {},
        [answer](const QVariantMap &reply, int) {
            const int api = int(Field::integer(reply, "api"));
            // The number is passed on as read: 3 gives the test address together with 3, so the
            // caller can still tell the values apart.
            answer(api == 1 ? "api-switch-internal-base" : "api-switch-test-base", api);
        },
        [answer](const QVariantMap &, int) { answer("api-base", 0); });
}

void LQLoginHttpRequest::checkVersionUpdateWithSuccess(UpdateSuccess success, Failure failure)
{
    LQHttpHelper::getRequestBinaryWithUrl(
        LQServerUrls::api("update/lq"), {},
        [success](const QVariantMap &reply, int) {
            // The model is built from the nested "result" object, not from the whole reply.
            if (success)
                success(LQBaseModel::initWithJsonDict<LQUpdateModel>(reply.value("result")));
        },
        forward(std::move(failure)));
}

void LQLoginHttpRequest::getSyncScoketInfosWithSuccess(SocketSuccess success, Failure failure)
{
    LQHttpHelper::getRequestBinaryWithUrl(
        LQServerUrls::api("sync/scoket.html"), {},
        [success, failure](const QVariantMap &reply, int) {
            const QString ip = Field::text(reply, "ip");
            const qint64 port = Field::integer(reply, "port");
            // Ports 1 and 65535 pass, 0 and 65536 are refused. The test is made on the 64-bit
            // value, before the narrowing to int: 4294967297 would otherwise turn into port 1.
            if (ip.isEmpty() || port <= 0 || port > 65535)
                return refuse(failure, QStringLiteral("没有获取到正确的服务器地址"));
            if (success)
                success(ip, int(port));
        },
        forward(failure));
}

void LQLoginHttpRequest::doEverydayStatLogWithSuccess(Done success, Failure failure)
{
    // The resolution comes from the two constants above and is sent as "375*667". The network name
    // reflects the status at the moment of this call.
    const QVariantMap params {
        { "model", LQDeviceHelper::getDriverModel() },
        { "version", LQDeviceHelper::getAppVersionNumber() },
        { "net", networkName(LQHttpHelper::getNetworkStatus()) },
        { "osversion", LQDeviceHelper::getDriverSystemNameAddSystemVersion() },
        { "resolution", QStringLiteral("%1*%2").arg(kScreenWidth).arg(kScreenHeight) },
    };
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api("stat/log"), params,
        done(std::move(success)), forward(std::move(failure)));
}

std::shared_ptr<LQHttpRequest> LQLoginHttpRequest::doLoginWithAcount(
    const QString &account, const QString &password, ReplySuccess success, Failure failure)
{
    if (account.isEmpty() || password.isEmpty()) {
        refuse(failure, QStringLiteral("账号或密码为空"),
            QStringLiteral("--->登录失败，账号或密码为空"));
        return nullptr;
    }
    const QVariantMap params { { "platuid", account }, { "pwd", password }, { "plat", kPlat },
        { "imsi", imsi() } };
    // The returned request is the caller's handle for cancelling. The callbacks hold their own
    // copies of account and password, since the references may be gone by the time the answer
    // comes.
    return LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("user/login.html"), params,
        [account, password, success, failure](const QVariantMap &reply, int code) {
            // The account is remembered only after the reply has proved to hold a uid and a token.
            // A reply without them goes to the failure callback although the server reported
            // success.
            if (!keepSignedInVerify(reply, account))
                return refuse(
                    failure, kNoCredentials, QStringLiteral("--->登陆失败，没有获取到正确的参数"));
            LQLoginRecords::addAccount(account, password);
            if (success)
                success(reply, code);
        },
        [account, password, failure](const QVariantMap &reply, int code) {
            // Runs before the caller's failure, so on -11, for example, that callback can go
            // straight on to registCommunityWithNickname with the stored phone and uuid. This
            // extra step is why forward is not used here.
            keepHalfwayVerify(reply, code, account, password);
            if (failure)
                failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code);
        });
}

void LQLoginHttpRequest::doThirdLoginWithOpenid(
    const QString &openid, int opentype, ReplySuccess success, Failure failure)
{
    if (openid.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->第三方登录失败，openid参数为空"));
    const QVariantMap params { { "openid", openid }, { "opentype", opentype }, { "plat", kPlat },
        { "uid", "" } };
    // failure is copied, not moved, because both callbacks need it and the order in which
    // arguments are evaluated is not fixed: a move into one could leave the other empty.
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api("third/login.html"), params,
        socialSuccess(
            std::move(success), failure, QStringLiteral("--->登陆失败，没有获取到正确的参数")),
        forward(failure));
}

void LQLoginHttpRequest::doThirdRegistWithOpenid(const QString &openid, int opentype,
    const QString &facepath, int sex, const QString &name, const QString &nickname,
    const QByteArray &face, ReplySuccess success, Failure failure)
{
    if (openid.isEmpty())
        return refuse(
            failure, kParamsEmpty, QStringLiteral("--->第三方绑定验证失败，必要参数为空"));
    const QVariantMap params { { "openid", openid }, { "facepath", facepath }, { "sex", sex },
        { "name", name }, { "nickname", nickname }, { "plat", kPlat }, { "imsi", imsi() },
        { "opentype", opentype }, { "uid", "" } };
    LQHttpHelper::FileMap images;
    // The picture is optional. Without bytes the map stays empty, and the same upload call sends
    // just the fields.
    if (!face.isEmpty())
        images.insert("face", face);
    LQHttpHelper::uploadImageWithUrl(LQServerUrls::api("third/reg.html"), params, images,
        socialSuccess(std::move(success), failure,
            QStringLiteral("--->第三方绑定验证失败，没有获取到正确的参数")),
        forward(failure));
}

void LQLoginHttpRequest::getUserInfosWithSuccess(UserInfosSuccess success, Failure failure)
{
    // The request has no parameters naming the user, so the stored uid is only a test that someone
    // is signed in.
    if (LQCacheDataShare::shareStore()->userVerifyInfo()->uid.isEmpty())
        return refuse(failure, QStringLiteral("非法登录"));
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("sync/me.html"), {},
        [success, failure](const QVariantMap &reply, int code) {
            const QVariant user = reply.value("user");
            // A successful reply without user data becomes a failure, so the caller is not given a
            // blank model.
            if (Check::isNullWithDictionary(user))
                return refuse(failure, QStringLiteral("没有获取到数据"));
            if (success)
                success(LQBaseModel::initWithJsonDict<LQUserInfosModel>(user), code);
        },
        forward(failure));
}

void LQLoginHttpRequest::registCommunityWithPhone(const QString &phone, const QString &uuid,
    const QString &nickname, const QString &sex, const QByteArray &face, CommunitySuccess success,
    Failure failure)
{
    // All the texts are required; only the face may be empty.
    if (phone.isEmpty() || uuid.isEmpty() || nickname.isEmpty() || sex.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->注册社区失败，有参数为空"));
    const QVariantMap params { { "phone", phone }, { "platuid", uuid }, { "nickname", nickname },
        { "sex", sex }, { "plat", kPlat }, { "imsi", imsi() } };
    LQHttpHelper::FileMap images;
    if (!face.isEmpty())
        images.insert("face", face);
    LQHttpHelper::uploadImageWithUrl(
        LQServerUrls::api("user/reg.html"), params, images,
        [success, failure](const QVariantMap &reply, int code) {
            // uid and token are handed to the caller and not stored here.
            // registCommunityWithNickname does the storing in its callback.
            const QString uid = Field::text(reply, "uid");
            const QString token = Field::text(reply, "token");
            if (uid.isEmpty() || token.isEmpty())
                return refuse(failure, QStringLiteral("没有获取到正确的uid或token"));
            if (success)
                success(uid, token, code);
        },
        forward(failure));
}

void LQLoginHttpRequest::registCommunityWithNickname(
    const QString &nickname, int sex, const QByteArray &face, Done success, Failure failure)
{
    if (nickname.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->注册社区失败，nickname参数为空"));
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    // Both values come from an earlier step, registUserWithPhone or a phone login refused halfway,
    // so this call has to follow one of them.
    if (verify->phone.isEmpty() || verify->uuid.isEmpty())
        return refuse(failure, QStringLiteral("非法操作"),
            QStringLiteral("--->注册社区失败，获取用户登录验证信息失败"));
    // The sex goes through as text: 0 becomes "0", which is not empty and so passes the check in
    // registCommunityWithPhone.
    registCommunityWithPhone(
        verify->phone, verify->uuid, nickname, QString::number(sex), face,
        [verify, success](const QString &uid, const QString &token, int) {
            // The object read before the request is completed in place, which keeps its uuid, ssid
            // and phone. Setting it again makes it the current one even if the store was given
            // another object meanwhile.
            verify->uid = uid;
            verify->token = token;
            setVerifyInfo(verify);
            LQLoginRecords::addHistoryLoginVerify(verify);
            if (success)
                success();
        },
        failure);
}

void LQLoginHttpRequest::registUserWithPhone(const QString &phone, const QString &password,
    const QString &verifyCode, Done success, Failure failure)
{
    if (phone.isEmpty() || password.isEmpty() || verifyCode.isEmpty())
        return refuse(failure, kParamsEmpty);
    const QVariantMap params { { "mobileno", phone }, { "pwd", password },
        { "verifycode", verifyCode }, { "plat", kPlat }, { "imsi", imsi() } };
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/lqcomm/reg.do"), params,
        [phone, password, success, failure](const QVariantMap &reply, int) {
            const QString uuid = Field::text(reply, "uuid");
            const QString ssid = Field::text(reply, "ssid");
            if (uuid.isEmpty() || ssid.isEmpty())
                return refuse(failure, QStringLiteral("没有获取到正确的uuid或ssid"));
            // uid and token are left empty: the accounts server knows the user now, but the
            // community profile is still to be made by registCommunityWithNickname.
            setVerifyInfo(LQUserVerifyModel::initWithUUID(uuid, ssid, phone, {}, {}));
            LQLoginRecords::addAccount(phone, password);
            if (success)
                success();
        },
        forward(failure));
}

void LQLoginHttpRequest::getVerifyPasswordWithPhone(
    const QString &phone, Done success, Failure failure)
{
    // Only emptiness is tested here, whereas getModifyVerifyCodeWithPhone wants a well-formed
    // mobile number.
    if (phone.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->获取密码识别，手机号为空"));
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::accounts("/lqcomm/getpw.do"),
        { { "mobileno", phone } }, done(std::move(success)), forward(std::move(failure)));
}

void LQLoginHttpRequest::getModifyVerifyCodeWithPhone(
    const QString &phone, VerifyCodeSuccess success, Failure failure)
{
    if (!Check::isMobileNumber(phone))
        return refuse(failure, QStringLiteral("电话号码不正确"),
            QStringLiteral("--->获取修改验证码失败，手机号码不正确"));
    // This address takes the number as "phone"; the other two accounts requests that send one call
    // it "mobileno".
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/lqcomm/findpw.do"), { { "phone", phone } },
        [success, failure](const QVariantMap &reply, int code) {
            const QString uuid = Field::text(reply, "uuid");
            const QString ssid = Field::text(reply, "ssid");
            if (uuid.isEmpty() || ssid.isEmpty())
                return refuse(failure, QStringLiteral("没有获取到正确的uuid或ssid"));
            // The caller must keep uuid and ssid, because the code check and the password reset
            // both ask for them and nothing here stores them.
            if (success)
                success(uuid, ssid, code);
        },
        forward(failure));
}

void LQLoginHttpRequest::checkModifyVerifyCodeWithUUID(const QString &uuid, const QString &ssid,
    const QString &verifyCode, Done success, Failure failure)
{
    if (uuid.isEmpty() || ssid.isEmpty() || verifyCode.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->校验修改验证码失败，参数为空"));
    // The code the user typed is sent under the name "answer".
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::accounts("/lqcomm/checkCap.do"),
        { { "uuid", uuid }, { "ssid", ssid }, { "answer", verifyCode } }, done(std::move(success)),
        forward(std::move(failure)));
}

// Sends no verify code and does not check that one was accepted. The overload with a verify code
// runs that check first.
void LQLoginHttpRequest::modifyPasswordWithUUID(const QString &uuid, const QString &ssid,
    const QString &passwrod, Done success, Failure failure)
{
    if (uuid.isEmpty() || ssid.isEmpty() || passwrod.isEmpty())
        return refuse(failure, kParamsEmpty, QStringLiteral("--->修改密码失败，参数为空"));
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::accounts("/app/recovery/resetpwd.do"),
        { { "uuid", uuid }, { "ssid", ssid }, { "pwd", passwrod } }, done(std::move(success)),
        forward(std::move(failure)));
}

void LQLoginHttpRequest::modifyPasswordWithUUID(const QString &uuid, const QString &ssid,
    const QString &verifyCode, const QString &passwrod, Done success, Failure failure)
{
    // The reset is sent only from the check's success, so a refused code leaves the password
    // alone. The same failure callback serves both steps, and one of them at most reports to it,
    // since a failed check ends the chain.
    checkModifyVerifyCodeWithUUID(
        uuid, ssid, verifyCode,
        [uuid, ssid, passwrod, success, failure] {
            modifyPasswordWithUUID(uuid, ssid, passwrod, success, failure);
        },
        failure);
}
