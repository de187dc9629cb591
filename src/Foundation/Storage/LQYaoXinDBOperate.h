#pragma once

#include "LQYaoXinModel.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

using LQYaoXinPtr = std::shared_ptr<LQYaoXinModel>;
using LQYaoXinList = QList<LQYaoXinPtr>;

// The conversation list ("YaoXinInfosTable"), one row per typeId.
class LQYaoXinDBOperate
{
public:
    static inline const QString kSingleChatPrefix = QStringLiteral("singleChat");

    // At login: the indexes the list's reads and writes walk.
    static bool prepareFile();
    // Visible rows (isdelete empty or "0"), newest first, `limit` of them
    // (all when negative) from `offset`; one-to-one rows carry the unread
    // count of their chat table.
    static LQYaoXinList selectYaoXinInfosTable(int offset = 0, int limit = -1);
    // The unread of the visible one-to-one rows by their chats' counts,
    // counted up to `cap`: a badge shows no more than that.
    static qint64 selectChatUnreadTotal(qint64 cap);
    // The visible rows whose typeId starts with one of the prefixes, for
    // kinds of a few rows (not chats).
    static LQYaoXinList selectYaoXinInfosOfKinds(const QStringList &prefixes);
    // An empty record when no row has the typeId; null for an empty typeId.
    static LQYaoXinPtr selectYaoXinInfosWithTypeId(const QString &typeId);
    static bool updateYaoXinInfosTableWithTypeId(
        const QString &typeId, const QVariantMap &dataDict);
    static bool updateUnreadToYaoXinInfosTableWithTypeId(const QString &typeId, int unread);
    static bool updateDeleteStatusToYaoXinInfosTableWithTypeId(
        const QString &typeId, bool isDelete);
    static bool deleteYaoXinInfosWithWhereDict(const QVariantMap &whereDict);
    static bool writeMultiDataToYaoXinInfosTableWithModelArray(
        const LQYaoXinList &models, const QStringList &keyArray);
    static bool writeDataToYaoXinInfosTableWithModel(
        const LQYaoXinPtr &model, const QStringList &keyArray);
    // A room row whose newest message is unchanged keeps its stored fields
    // (unread, isdelete) and only takes the new live flag.
    static bool writeMultiVevOzevDataToYaoXinInfosTableWithModelArray(const LQYaoXinList &models);
};
