#pragma once

#include "LQYaoXinModel.h"

#include <QString>

// The kinds of conversation row, told apart only by the start of typeId
// (first match in this order wins), and what the list does with each.
enum class LQYaoXinRowKind {
    SingleChat,
    VevOzevChat,
    GiftAward,
    FriendRequest,
    OfficialMessage,
    NotificationMessage,
    RecommendAnchor,
    Other,
};

namespace LQYaoXinRows
{

inline const QString kServiceUid = QStringLiteral("1000");
inline const QString kSingleCell = QStringLiteral("SingleCell");
inline const QString kNewSingleCell = QStringLiteral("newSingleCell");
inline const QString kVevOzevCell = QStringLiteral("VevOzevCell");

LQYaoXinRowKind kindOf(const QString &typeId);
// The cell's reuse identifier; empty for a kind drawn by a plain cell.
QString reuseIdentifier(const LQYaoXinModel &row);
// The typeId prefix of a kind; empty for Other.
QString prefixOf(LQYaoXinRowKind kind);
// Who a chat row is with: the remark, else the nickname, else (while the
// service is asked for it) the uid; never empty for a peer.
QString peerName(const LQYaoXinModel &row);
// The integer value of an unread text: leading digits, else 0.
qint64 unreadValue(const QString &unread);

// The uid the user's counters are kept under.
QString signedInUid();
// What the cells show beside the stored row: the signed-in user's counters
// and drafts, and the stored notification row.
QString giftAwardCount();
QString friendRequestCount();
// "1" when the stored notification row has any unread, else "0".
QString notificationUnread();
// The chat screen's kept draft for a peer; empty when none.
QString draftFor(const QString &uid);

} // namespace LQYaoXinRows
