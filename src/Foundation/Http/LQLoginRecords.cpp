/*
 * Hands sign-in records to two installed writer functions, which install sets together and which
 * are looked up again at each write.
 */
#include "LQLoginRecords.h"

#include "Log.h"

namespace
{

// A function-local static is built on first use, so installing works whatever the order of static
// initialisation. An empty writer counts as not installed.
LQLoginRecords::HistoryWriter &historyWriter()
{
    static LQLoginRecords::HistoryWriter writer;
    return writer;
}

LQLoginRecords::AccountWriter &accountWriter()
{
    static LQLoginRecords::AccountWriter writer;
    return writer;
}

} // namespace

void LQLoginRecords::install(HistoryWriter history, AccountWriter accounts)
{
    historyWriter() = std::move(history);
    accountWriter() = std::move(accounts);
}

void LQLoginRecords::addHistoryLoginVerify(const std::shared_ptr<LQUserVerifyModel> &verify)
{
    if (!historyWriter()) {
        LQLog(QStringLiteral("--->登录历史未安装, 登录验证信息未保存"));
        return;
    }
    historyWriter()(verify);
}

void LQLoginRecords::addAccount(const QString &account, const QString &password)
{
    if (!accountWriter()) {
        LQLog(QStringLiteral("--->账号存储未安装, 账号未保存"));
        return;
    }
    accountWriter()(account, password);
}
