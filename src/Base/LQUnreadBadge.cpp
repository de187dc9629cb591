#include "LQUnreadBadge.h"

#include "LQUserDefaultsStore.h"

#include <QStringList>

namespace
{

const QStringList kCountedKinds { "singleChat", "GiftAward", "FriendRequest", "OfficialMessage",
    "NotificationMessage", "RecommendAnchor" };

bool isCounted(const QString &typeId)
{
    for (const QString &kind : kCountedKinds) {
        if (typeId.startsWith(kind))
            return true;
    }
    return false;
}

qint64 storedCount(const QString &key)
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(key).toString().toLongLong();
}

} // namespace

LQUnreadBadge LQUnreadBadge::forTotal(qint64 total)
{
    if (total == 0)
        return {};
    if (total < 0 || total > 99)
        return { false, kOver99, QStringLiteral("99+"), 99 };
    const QString title = QString::number(total);
    return { false, total < 10 ? kCircle : kEllipse, title, int(total) };
}

qint64 LQUnreadBadge::rowsTotal(const QList<std::shared_ptr<LQYaoXinModel>> &rows)
{
    qint64 total = 0;
    for (const auto &row : rows) {
        if (row && isCounted(row->typeId))
            total += row->unread.toLongLong();
    }
    return total;
}

qint64 LQUnreadBadge::unreadTotal(
    const QList<std::shared_ptr<LQYaoXinModel>> &rows, const QString &uid)
{
    return rowsTotal(rows) + storedCount(QStringLiteral("FriendsApplyListUnhandleCount") + uid)
        + storedCount(QStringLiteral("GiftAwardCount") + uid);
}
