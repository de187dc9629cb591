#include "LQSessionStores.h"

#include "LQAccountStore.h"
#include "LQCacheDataShare.h"
#include "LQHistoryLoginStore.h"
#include "LQHttpHelper.h"
#include "LQLoginRecords.h"

void LQSessionStores::install()
{
    LQHttpHelper::setVerifyInfoSource([] {
        const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
        return qMakePair(verify->uid, verify->token);
    });
    LQLoginRecords::install(
        [](const std::shared_ptr<LQUserVerifyModel> &verify) {
            LQHistoryLoginStore::addHistoryLoginVerifyWithModel(verify);
        },
        [](const QString &account, const QString &password) {
            LQAccountStore::shareStore().addAccountWithAccount(account, password);
        });
}
