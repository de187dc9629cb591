#include "LQYaoXinRowKind.h"

#include "LQBadgeCounts.h"
#include "LQCacheDataShare.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinDBOperate.h"

#include <QRegularExpression>

namespace LQYaoXinRows
{

namespace
{

const struct {
    const char *prefix;
    LQYaoXinRowKind kind;
} kKinds[] = {
    { "singleChat", LQYaoXinRowKind::SingleChat },
    { "vevozevChat", LQYaoXinRowKind::VevOzevChat },
    { "GiftAward", LQYaoXinRowKind::GiftAward },
    { "FriendRequest", LQYaoXinRowKind::FriendRequest },
    { "OfficialMessage", LQYaoXinRowKind::OfficialMessage },
    { "NotificationMessage", LQYaoXinRowKind::NotificationMessage },
    { "RecommendAnchor", LQYaoXinRowKind::RecommendAnchor },
};

QString storedText(const QString &key)
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(key).toString();
}

} // namespace

QString signedInUid()
{
    return LQCacheDataShare::shareStore()->signedInUid();
}

LQYaoXinRowKind kindOf(const QString &typeId)
{
    for (const auto &entry : kKinds) {
        if (typeId.startsWith(QLatin1String(entry.prefix)))
            return entry.kind;
    }
    return LQYaoXinRowKind::Other;
}

QString reuseIdentifier(const LQYaoXinModel &row)
{
    switch (kindOf(row.typeId)) {
    case LQYaoXinRowKind::SingleChat:
        return row.uid == kServiceUid ? kSingleCell : kNewSingleCell;
    case LQYaoXinRowKind::VevOzevChat:
        return kVevOzevCell;
    case LQYaoXinRowKind::Other:
        return {};
    default:
        return kSingleCell;
    }
}

QString prefixOf(LQYaoXinRowKind kind)
{
    for (const auto &entry : kKinds) {
        if (entry.kind == kind)
            return QLatin1String(entry.prefix);
    }
    return {};
}

QString peerName(const LQYaoXinModel &row)
{
    if (!row.markname.isEmpty())
        return row.markname;
    return row.nickname.isEmpty() ? row.uid : row.nickname;
}

qint64 unreadValue(const QString &unread)
{
    static const QRegularExpression leadingDigits(QStringLiteral("^\\d+"));
    const QRegularExpressionMatch match = leadingDigits.match(unread);
    return match.hasMatch() ? match.captured().toLongLong() : 0;
}

QString giftAwardCount()
{
    return storedText(LQBadgeCounts::giftAwardCountKey(signedInUid()));
}

QString friendRequestCount()
{
    return storedText(LQBadgeCounts::friendRequestCountKey(signedInUid()));
}

QString notificationUnread()
{
    const LQYaoXinPtr stored
        = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(QStringLiteral("NotificationMessage"));
    return stored && unreadValue(stored->unread) >= 1 ? QStringLiteral("1") : QStringLiteral("0");
}

QString draftFor(const QString &uid)
{
    if (uid.isEmpty())
        return {};
    return LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("SingleChatDraftBox"))
        .toMap()
        .value(uid)
        .toString();
}

} // namespace LQYaoXinRows
