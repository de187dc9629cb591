#include "LQSessionStores.h"

#include "LQAccountStore.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginRecords.h"

void LQSessionStores::install()
{
    LQLoginRecords::install(
        [](const std::shared_ptr<LQUserVerifyModel> &verify) {
            LQHistoryLoginStore::addHistoryLoginVerifyWithModel(verify);
        },
        [](const QString &account, const QString &password) {
            LQAccountStore::shareStore().addAccountWithAccount(account, password);
        });
}
