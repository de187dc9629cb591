/*
 * Puts checks for empty keys in front of the platform's user defaults, and moves the blocked users
 * between there and the shared store.
 */
#include "LQUserDefaultsStore.h"

#include "LQCacheDataShare.h"
#include "Log.h"
#include "UserDefaults.h"

void LQUserDefaultsStore::addUserDefaultsWithKey(const QString &key, const QVariant &value)
{
    // An invalid value is refused rather than taken as a removal; that is what
    // removeUserDefaultsWithKey is for.
    if (key.isEmpty() || !value.isValid()) {
        LQLog(QStringLiteral("--->添加UserDefaults信息失败，key或value为空"));
        return;
    }
    platform::UserDefaults::standard().setValue(key, value);
}

void LQUserDefaultsStore::removeUserDefaultsWithKey(const QString &key)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("--->移除UserDefaults信息失败，key为空"));
        return;
    }
    platform::UserDefaults::standard().remove(key);
}

QVariant LQUserDefaultsStore::readUserDefaultsWithKey(const QString &key)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("--->读取UserDefaults信息失败，key为空"));
        return {};
    }
    return platform::UserDefaults::standard().value(key);
}

QString LQUserDefaultsStore::blockedUsersKey(const QString &uid)
{
    return QStringLiteral("BlockedUsersList") + uid;
}

void LQUserDefaultsStore::loadBlockedUsersWithUid(const QString &uid)
{
    const QVariant saved
        = uid.isEmpty() ? QVariant() : readUserDefaultsWithKey(blockedUsersKey(uid));
    // Without a uid or a saved list the variant is invalid and toMap() gives an empty map, so the
    // previous user's blocks are cleared instead of staying in place.
    LQCacheDataShare::shareStore()->setBlockedListDict(saved.toMap());
}

void LQUserDefaultsStore::saveBlockedUsersWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->保存屏蔽用户失败，uid为空"));
        return;
    }
    addUserDefaultsWithKey(blockedUsersKey(uid), LQCacheDataShare::shareStore()->blockedListDict());
}
