#pragma once

#include "LQBlackListModel.h"
#include "LQThirdPartyAccountModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The account's security settings: the blacklist, the bound social-platform
// accounts, the password change, the identity verification and the check
// whether the user may broadcast. Class-level operations; each answers
// through at most one callback on the main thread (an absent one is skipped),
// failures with the message and the code (-1000 for a refused argument).
class LQSettingHttpRequest
{
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    using Done = std::function<void()>;
    using BlackListSuccess
        = std::function<void(const QList<std::shared_ptr<LQBlackListModel>> &users)>;
    using AccountsSuccess
        = std::function<void(const QList<std::shared_ptr<LQThirdPartyAccountModel>> &accounts)>;
    // 0 may broadcast, 1 must verify the identity first, 2 must bind a phone.
    using AuthSuccess = std::function<void(int auth)>;

    static void getBlackListWithSuccess(BlackListSuccess success, Failure failure);
    // A missing face or nickname is sent as the empty text; an empty open id
    // is refused.
    static void bindThirdPartyAccountWithOpenid(const QString &openid, int opentype,
        const QString &face, const QString &nickname, Done success, Failure failure);
    static void getThirdPartyAccountWithSuccess(AccountsSuccess success, Failure failure);
    // An empty password sends nothing and calls neither callback: the screen
    // checks its fields before it calls.
    static void changePasswordWithOldPwd(
        const QString &oldPwd, const QString &newPwd, Done success, Failure failure);
    // imageData holds the two ID photos, front then back; they are sent from
    // memory and never written anywhere.
    static void verifyUserInfoWithRealName(const QString &realName, const QString &idNumber,
        const QList<QByteArray> &imageData, Done success, Failure failure);
    static void checkAuthWithSuccess(AuthSuccess success, Failure failure);
};
