#pragma once

#include "StandinStateStore.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <deque>
#include <optional>
#include <utility>

// The seeded accounts (users.json) as the accounts server and the API server
// know them: phone and password, the accounts-server identity (uuid, ssid),
// the service user (uid, token) and the profile. Balances change in memory.
class StandinUsers
{
public:
    struct User {
        QString phone;
        QString password;
        QString uuid;
        QString ssid;
        QString uid;
        QString token;
        bool hasRole = true;
        QString sex;
        QVariantMap profile;
        // What the phone-binding check answers: 1 bound, 2 the client must bind.
        int auth = 1;
    };

    explicit StandinUsers(const QVariantMap &seed);

    const User *byPhone(const QString &phone) const;
    User *byUid(const QString &uid);
    User *byUuid(const QString &uuid);
    bool nicknameTaken(const QString &nickname) const;
    // Adds an account; the caller has checked that its phone is new.
    User &add(const User &user);
    // A uid no account has yet.
    QString freeUid() const;
    // A test switch: the next profile read ("sync/me.html") fails.
    void failNextProfileRead() { m_failProfileRead = true; }
    bool takeProfileReadFailure() { return std::exchange(m_failProfileRead, false); }
    // Accounts, passwords, profiles and balances outlive a restart.
    void keepIn(StandinStateStore &state);

private:
    std::deque<User> m_users; // stable addresses as accounts are added
    bool m_failProfileRead = false;
};
