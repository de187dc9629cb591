#pragma once

#include "LQUpdateModel.h"
#include "LQUserInfosModel.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQHttpRequest;

// The user's account on the service: phone and social sign-in, registration
// on the accounts server and the community profile, the user's details,
// passwords, the version notice, the message socket's address and the daily
// start record. Class-level operations; each answers through exactly one
// callback on the main thread (an absent callback is skipped). Sign-ins
// write the verify information into the shared store and, through
// LQLoginRecords, the login history and the remembered accounts.
class LQLoginHttpRequest
{
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    using Done = std::function<void()>;
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    using UserInfosSuccess
        = std::function<void(const std::shared_ptr<LQUserInfosModel> &infos, int code)>;
    using SocketSuccess = std::function<void(const QString &ip, int port)>;
    using UpdateSuccess = std::function<void(const std::shared_ptr<LQUpdateModel> &update)>;
    using CommunitySuccess
        = std::function<void(const QString &uid, const QString &token, int code)>;
    using VerifyCodeSuccess
        = std::function<void(const QString &uuid, const QString &ssid, int code)>;

    // Which API server the download server's switch file names: 1 the internal
    // test server ("api-switch-internal-base"), any other number the test API
    // server ("api-switch-test-base"); any failure answers the production one
    // ("api-base") and 0. It only reports: nothing here applies the answer.
    using ServerStatus = std::function<void(const QString &baseUrl, int api)>;
    static void checkServerStatus(ServerStatus callback);

    static void checkVersionUpdateWithSuccess(UpdateSuccess success, Failure failure);
    static void getSyncScoketInfosWithSuccess(SocketSuccess success, Failure failure);
    static void doEverydayStatLogWithSuccess(Done success, Failure failure);

    // The request, which its caller may cancel (none when refused before sending).
    static std::shared_ptr<LQHttpRequest> doLoginWithAcount(
        const QString &account, const QString &password, ReplySuccess success, Failure failure);
    static void doThirdLoginWithOpenid(
        const QString &openid, int opentype, ReplySuccess success, Failure failure);
    static void doThirdRegistWithOpenid(const QString &openid, int opentype,
        const QString &facepath, int sex, const QString &name, const QString &nickname,
        const QByteArray &face, ReplySuccess success, Failure failure);
    static void getUserInfosWithSuccess(UserInfosSuccess success, Failure failure);

    static void registCommunityWithPhone(const QString &phone, const QString &uuid,
        const QString &nickname, const QString &sex, const QByteArray &face,
        CommunitySuccess success, Failure failure);
    static void registCommunityWithNickname(
        const QString &nickname, int sex, const QByteArray &face, Done success, Failure failure);
    static void registUserWithPhone(const QString &phone, const QString &password,
        const QString &verifyCode, Done success, Failure failure);
    static void getVerifyPasswordWithPhone(const QString &phone, Done success, Failure failure);
    static void getModifyVerifyCodeWithPhone(
        const QString &phone, VerifyCodeSuccess success, Failure failure);
    static void checkModifyVerifyCodeWithUUID(const QString &uuid, const QString &ssid,
        const QString &verifyCode, Done success, Failure failure);
    static void modifyPasswordWithUUID(const QString &uuid, const QString &ssid,
        const QString &passwrod, Done success, Failure failure);
    static void modifyPasswordWithUUID(const QString &uuid, const QString &ssid,
        const QString &verifyCode, const QString &passwrod, Done success, Failure failure);

    // The daily record's "net" for a reachability status.
    static QString networkName(int status);
};
