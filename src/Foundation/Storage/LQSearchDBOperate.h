#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQLikeVevOzevModel.h"
#include "LQSearchSingleChatModel.h"

#include <QList>

#include <memory>

// The local search of the user's own database while the user types. The
// keyword is a bound value and matches literally ("%" and "_" included);
// ASCII letters match without regard to case. An empty keyword finds nothing.
class LQSearchDBOperate
{
public:
    // Followed rooms whose name contains the keyword.
    static QList<std::shared_ptr<LQLikeVevOzevModel>> searchLikeVevOzevWithKeyword(
        const QString &keyword);
    // Stored profiles whose nickname, remark or uid contains it, without the service account.
    static QList<std::shared_ptr<LQFriendInfosTableModel>> searchFriendsWithKeyword(
        const QString &keyword);
    // Per stored profile, the newest message of its conversation containing it.
    static QList<std::shared_ptr<LQSearchSingleChatModel>> searchSingleChatMessageWithKeyword(
        const QString &keyword);

    // "%<keyword>%" with "\", "%" and "_" escaped for LIKE ... ESCAPE '\'.
    static QString likePattern(const QString &keyword);
};
