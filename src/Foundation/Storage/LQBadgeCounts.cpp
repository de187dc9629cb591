/*
 * Keeps counters as decimal text in the user defaults, under a fixed prefix joined with the uid.
 */
#include "LQBadgeCounts.h"

#include "LQUserDefaultsStore.h"

QString LQBadgeCounts::friendRequestCountKey(const QString &uid)
{
    return QStringLiteral("FriendsApplyListUnhandleCount") + uid;
}

QString LQBadgeCounts::giftAwardCountKey(const QString &uid)
{
    return QStringLiteral("GiftAwardCount") + uid;
}

void LQBadgeCounts::raise(const QString &key)
{
    // Text that is not a number reads as 0, so "4" becomes "5" and empty text "1".
    const qint64 count = LQUserDefaultsStore::readUserDefaultsWithKey(key).toString().toLongLong();
    LQUserDefaultsStore::addUserDefaultsWithKey(key, QString::number(count + 1));
}

void LQBadgeCounts::clear(const QString &key)
{
    LQUserDefaultsStore::addUserDefaultsWithKey(key, QStringLiteral("0"));
}
