/*
 * Looks for the user's details level by level and returns at the first hit, copying what it finds
 * into the levels above so that a later call can stop sooner. Cache hits call back before the
 * method returns, while server answers arrive through the request's callbacks.
 */
#include "LQLoginCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginHttpRequest.h"
#include "LQNotificationCenter.h"

namespace
{

// Details without a uid count as missing, at the caches and in the server's answer alike.
bool found(const std::shared_ptr<LQUserInfosModel> &infos)
{
    return infos && !infos->uid.isEmpty();
}

} // namespace

void LQLoginCacheOperate::getUserInfosWithType(quint32 type, Success success, Failure failure)
{
    if (type > 3)
        return;
    auto *store = LQCacheDataShare::shareStore();
    if (type <= 1) {
        if (const auto infos = store->userDetailInfo(); found(infos)) {
            if (success)
                success(infos);
            return;
        }
    }
    if (type <= 2) {
        if (const auto infos = LQHistoryLoginStore::getCurrentUserInfos(); found(infos)) {
            // Puts the history's copy into memory, so the next call with type 0 or 1 ends there.
            store->setUserDetailInfo(infos);
            if (success)
                success(infos);
            return;
        }
    }
    LQLoginHttpRequest::getUserInfosWithSuccess(
        [success, failure](const std::shared_ptr<LQUserInfosModel> &infos, int) {
            // A request that succeeded but names no user is reported as a failure, and neither
            // cache is touched.
            if (!found(infos)) {
                if (failure)
                    failure(QStringLiteral("从服务器获取用户信息失败"));
                return;
            }
            LQCacheDataShare::shareStore()->setUserDetailInfo(infos);
            LQHistoryLoginStore::addHistoryLoginInfosWithModel(infos);
            if (success)
                success(infos);
        },
        [failure](const QString &msg, int) {
            if (failure)
                failure(msg);
        });
}

void LQLoginCacheOperate::refreshUserInfos()
{
    // Type 3 skips both caches, which may hold old balances. On failure no notification goes out
    // and the cached details stay.
    getUserInfosWithType(3,
        [](const auto &) {
            LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"));
        },
        {});
}
