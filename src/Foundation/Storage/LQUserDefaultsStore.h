#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Settings, switches and small lists in the user defaults, saved at once.
class LQUserDefaultsStore
{
public:
    static void addUserDefaultsWithKey(const QString &key, const QVariant &value);
    static void removeUserDefaultsWithKey(const QString &key);
    static QVariant readUserDefaultsWithKey(const QString &key);

    // Blocked users are kept per user ("BlockedUsersList" followed by the uid),
    // so one user's blocks never hide rooms from the next user.
    static QString blockedUsersKey(const QString &uid);
    // Replaces the shared store's blocked users with this user's saved ones.
    static void loadBlockedUsersWithUid(const QString &uid);
    // Saves the shared store's blocked users for this user.
    static void saveBlockedUsersWithUid(const QString &uid);
};
