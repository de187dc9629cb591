#include "LQUnreadBadge.h"

#include "LQUserDefaultsStore.h"
#include "LQYaoXinDBOperate.h"

#include <QStringList>

namespace
{

// Besides the one-to-one chats.
const QStringList kCountedKinds { "GiftAward", "FriendRequest", "OfficialMessage",
    "NotificationMessage", "RecommendAnchor" };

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

qint64 LQUnreadBadge::rowsTotal()
{
    qint64 total = LQYaoXinDBOperate::selectChatUnreadTotal(kMostCounted);
    for (const auto &row : LQYaoXinDBOperate::selectYaoXinInfosOfKinds(kCountedKinds))
        total += row->unread.toLongLong();
    return qMin(total, kMostCounted);
}

qint64 LQUnreadBadge::unreadTotal(const QString &uid)
{
    return rowsTotal() + storedCount(QStringLiteral("FriendsApplyListUnhandleCount") + uid)
        + storedCount(QStringLiteral("GiftAwardCount") + uid);
}
