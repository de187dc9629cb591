#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQFriendSetModel.h"

#include <QList>
#include <QVariantList>

#include <memory>

using LQFriendInfosPtr = std::shared_ptr<LQFriendInfosTableModel>;
using LQFriendInfosList = QList<LQFriendInfosPtr>;
using LQFriendSetList = QList<std::shared_ptr<LQFriendSetModel>>;

// The friend tables: the groups ("SetInfoTable"), each user's group
// ("SetFriendTable", by uid) and users' details ("FriendInfosTable", by uid).
// A user is a friend while linked to a group numbered 5 or less; "999" holds
// removed and blocked users. "1000" is the built-in customer-service friend.
class LQYaoYouDBOperate
{
public:
    static inline const QString kServiceUid = QStringLiteral("1000");
    static inline const QString kRemovedSet = QStringLiteral("999");

    // The groups in table order, each with its members.
    static LQFriendSetList selectFriendSetList();
    // Null when the uid is empty or has no row; "1000" without a query.
    static LQFriendInfosPtr selectFriendInfosWithUid(const QString &uid);
    // The same for a user who may well be no friend (the peer of any chat):
    // none is an answer, not a failure, and is not logged.
    static LQFriendInfosPtr friendInfosIfFriendWithUid(const QString &uid);
    static LQFriendInfosList selectFriendInfosWithUidArray(const QStringList &uids);
    // Replaces each model's row by uid; an empty list writes nothing and succeeds.
    static bool writeMultiDataToFriendInfosTable(const LQFriendInfosList &models);
    // A nil remark is written as the empty text.
    static bool updateMarknameWithUid(const QString &uid, const QString &markname);
    // From the server's group list ({setId, setName, friends: [uid...]}): each
    // table then holds exactly these groups / links.
    static bool writeAllDataToSetInfoTable(const QVariantList &setList);
    static bool writeAllDataToSetFriendTable(const QVariantList &setList);
    static bool updateFriendSetWithUid(const QString &uid, const QString &setid);
    static bool deleteFriendWithUid(const QString &uid);
    static bool selectIsFriendWithUid(const QString &uid);
};
