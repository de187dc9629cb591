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

    // Visible rows (isdelete empty or "0"), newest first; one-to-one rows carry
    // the unread count of their chat table.
    static LQYaoXinList selectYaoXinInfosTable();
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
