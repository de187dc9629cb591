/*
 * Keeps a map from account name to entry in memory and mirrors it to an archive file. The first
 * call of shareStore loads the file. Reads are then served from a list sorted by lastTime, while
 * an add or remove changes the map, rebuilds that list and rewrites the whole file, in that order.
 * The list is derived from the map, so a change to the map must be followed by
 * updateSortAccountArray.
 */
#include "LQAccountStore.h"

#include "KeyedArchive.h"
#include "Log.h"
#include "Settings.h"

#include <algorithm>

namespace
{

const QString kPasswordKey = QStringLiteral("password");

std::unique_ptr<LQAccountStore> &instance()
{
    static std::unique_ptr<LQAccountStore> store;
    return store;
}

// What an entry keeps: the account and when it was last used.
QVariantMap entryOf(const LQAccountModel &model)
{
    QVariantMap entry = model.getDictionary();
    entry.remove(kPasswordKey);
    return entry;
}

} // namespace

LQAccountStore &LQAccountStore::shareStore()
{
    // The constructor is private, so std::make_unique could not call it.
    if (!instance())
        instance().reset(new LQAccountStore());
    return *instance();
}

void LQAccountStore::resetShareStore()
{
    // References handed out earlier by shareStore dangle from here on.
    instance().reset();
}

LQAccountStore::LQAccountStore()
    : m_path(platform::Settings::shared().dataDir() + QStringLiteral("/AccountInfo.arc"))
{
    unarchiveAcountsFile();
}

void LQAccountStore::unarchiveAcountsFile()
{
    m_accountDic.clear();
    const std::optional<QVariant> root = platform::KeyedArchive::read(m_path);
    bool droppedPasswords = false;
    // If the read gives no map, the store starts empty and the file is left as it is.
    if (root && root->canConvert<QVariantMap>()) {
        const QVariantMap stored = root->toMap();
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
            QVariantMap entry = it.value().toMap();
            // The remove runs for every entry because |= does not short-circuit; with || the
            // passwords after the first hit would stay in the map.
            droppedPasswords |= entry.remove(kPasswordKey) > 0;
            m_accountDic.insert(it.key(), entry);
        }
    }
    updateSortAccountArray();
    if (droppedPasswords)
        archiveAcountsFile();
}

bool LQAccountStore::archiveAcountsFile()
{
    QString error;
    if (platform::KeyedArchive::write(m_path, m_accountDic, &error))
        return true;
    LQLog(QStringLiteral("--->存储账号信息失败: %1").arg(error));
    return false;
}

void LQAccountStore::updateSortAccountArray()
{
    // values() comes in key order and the sort is stable, so accounts with equal times stay
    // ordered by name.
    m_accountArray = m_accountDic.values();
    std::stable_sort(
        m_accountArray.begin(), m_accountArray.end(), [](const QVariant &a, const QVariant &b) {
            return a.toMap().value("lastTime").toDateTime()
                > b.toMap().value("lastTime").toDateTime();
        });
}

void LQAccountStore::addAccountWithAccount(const QString &account, const QString &password)
{
    if (account.isEmpty() || password.isEmpty()) {
        LQLog(QStringLiteral("--->添加存储账号信息失败，账号或密码为空"));
        return;
    }
    addAccountWithModel(LQAccountModel::initWithAccount(account, QString()));
}

void LQAccountStore::addAccountWithModel(const AccountPtr &model)
{
    if (LQBaseModel::isNullWithModel(model) || model->account.isEmpty()) {
        LQLog(QStringLiteral("--->添加存储账号信息失败，LQAccountModel对象为空"));
        return;
    }
    // The account is the key, so adding a known one replaces its entry instead of making a second.
    m_accountDic.insert(model->account, entryOf(*model));
    updateSortAccountArray();
    archiveAcountsFile();
}

void LQAccountStore::removeAccountWithMoel(const AccountPtr &model)
{
    if (LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("--->移除账户信息失败，LQAccountModel对象为空"));
        return;
    }
    removeAccountWithAccount(model->account);
}

void LQAccountStore::removeAccountWithAccount(const QString &account)
{
    if (account.isEmpty()) {
        LQLog(QStringLiteral("--->移除账户信息失败，登录账号为空"));
        return;
    }
    // An unknown account changes nothing, so the file is not rewritten.
    if (m_accountDic.remove(account) == 0)
        return;
    updateSortAccountArray();
    archiveAcountsFile();
}

LQAccountStore::AccountPtr LQAccountStore::lastAccount() const
{
    return m_accountArray.isEmpty() ? nullptr
                                    : LQAccountModel::initWithJsonDict(m_accountArray.first());
}

QList<LQAccountStore::AccountPtr> LQAccountStore::allAccount() const
{
    QList<AccountPtr> accounts;
    for (const QVariant &entry : m_accountArray)
        accounts << LQAccountModel::initWithJsonDict(entry);
    return accounts;
}
