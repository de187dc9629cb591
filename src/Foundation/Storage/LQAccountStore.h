#pragma once

#include "LQAccountModel.h"

#include <QList>
#include <QVariantMap>

#include <memory>

// The accounts typed at login and registration, newest first, in
// "AccountInfo.arc" (a keyed archive, owner-only). Passwords are never kept:
// the login screen fills in only the account, so a stored password would
// serve nobody but a thief; an older file's passwords are dropped on load.
class LQAccountStore
{
public:
    using AccountPtr = std::shared_ptr<LQAccountModel>;

    static LQAccountStore &shareStore();
    // The next use reads the file again (tests, a restart).
    static void resetShareStore();

    // The password only has to be present, as for a real sign-in.
    void addAccountWithAccount(const QString &account, const QString &password);
    void addAccountWithModel(const AccountPtr &model);
    void removeAccountWithMoel(const AccountPtr &model);
    void removeAccountWithAccount(const QString &account);

    AccountPtr lastAccount() const;
    QList<AccountPtr> allAccount() const;
    QString getAccountFilePath() const { return m_path; }

private:
    LQAccountStore();
    void unarchiveAcountsFile();
    bool archiveAcountsFile();
    void updateSortAccountArray();

    QString m_path;
    QVariantMap m_accountDic;
    QVariantList m_accountArray;
};
