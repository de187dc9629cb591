#pragma once

#include "LQUserInfosModel.h"
#include "LQUserVerifyModel.h"

#include <QList>
#include <QVariantMap>

#include <memory>

// The login history in the common-info archive: per uid the credentials of
// the last login with its time ("HistoryLoginVerifyDict") and the last known
// details ("HistoryLoginInfosDict"). Automatic login starts from the newest
// credentials. Main thread only; every write rewrites one whole entry.
class LQHistoryLoginStore
{
public:
    using VerifyPtr = std::shared_ptr<LQUserVerifyModel>;
    using InfosPtr = std::shared_ptr<LQUserInfosModel>;

    static void addHistoryLoginVerifyWithModel(const VerifyPtr &model);
    // Newest first; empty when there is no history.
    static QList<VerifyPtr> getAllHistoryLoginVerify();
    static VerifyPtr getLastHistoryLoginVerify();
    static VerifyPtr getHistoryLoginVerifyWithUid(const QString &uid);
    static void deleteHistoryLoginVerifyWithUid(const QString &uid);

    static void addHistoryLoginInfosWithModel(const InfosPtr &model);
    static InfosPtr getHistoryLoginInfosWithUid(const QString &uid);
    // The details stored for the shared store's current uid.
    static InfosPtr getCurrentUserInfos();
    static void deleteHistoryLoginInfosWithUid(const QString &uid);
    static void deleteHistoryLoginUserWithUid(const QString &uid);
    // {"UserVerify": verify model, "UserInfos": details model when known}, newest first.
    struct HistoryUser {
        VerifyPtr userVerify;
        InfosPtr userInfos;
    };
    static QList<HistoryUser> getAllHistoryLoginUser();
};
