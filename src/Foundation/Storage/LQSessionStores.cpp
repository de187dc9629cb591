#include "LQSessionStores.h"

#include "LQAccountStore.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginCacheOperate.h"
#include "LQLoginRecords.h"
#include "LQSingleChatHttpRequest.h"
#include "LQVevOzevChatHttpHelper.h"

void LQSessionStores::install()
{
    LQLoginRecords::install(
        [](const std::shared_ptr<LQUserVerifyModel> &verify) {
            LQHistoryLoginStore::addHistoryLoginVerifyWithModel(verify);
        },
        [](const QString &account, const QString &password) {
            LQAccountStore::shareStore().addAccountWithAccount(account, password);
        });
    // After a gift or a paid broadcast the balances come again from the server.
    LQVevOzevChatHttpHelper::setUserInfosRefresher(&LQLoginCacheOperate::refreshUserInfos);
    LQSingleChatHttpRequest::hooks().refreshUserInfos = &LQLoginCacheOperate::refreshUserInfos;
}
