#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class StandinApi;
class StandinStateStore;
class StandinUsers;

// The security settings of the seeded users (data/account.json): each user's
// blacklist and bound social-platform accounts, with the routes that read and
// change them, the password change and the identity verification. Changes
// are kept for the run; tests read them here.
class StandinAccountSecurity
{
public:
    StandinAccountSecurity(const QVariantMap &seed, StandinUsers &users);

    void install(StandinApi &api);
    // Blacklists, bound accounts and verifications outlive a restart.
    void keepIn(StandinStateStore &state);

    QVariantList blacklist(const QString &uid) const { return m_blacklists.value(uid); }
    // Whether uid's blacklist holds fid.
    bool hasBlocked(const QString &uid, const QString &fid) const;
    void setBlacklist(const QString &uid, const QVariantList &users)
    {
        m_blacklists.insert(uid, users);
    }
    QVariantList boundAccounts(const QString &uid) const { return m_accounts.value(uid); }
    // The legal name and ID number of a passed verification (photos are only counted).
    QVariantMap verification(const QString &uid) const { return m_verifications.value(uid); }

private:
    QVariantMap bind(const QString &uid, const QVariantMap &params);

    StandinUsers &m_users;
    QHash<QString, QVariantList> m_blacklists;
    QHash<QString, QVariantList> m_accounts;
    QHash<QString, QVariantMap> m_verifications;
};
