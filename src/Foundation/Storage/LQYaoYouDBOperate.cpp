/*
 * Reads and writes the three friend tables through LQDBHelper. Groups are read with their members
 * by joining the link table to the details table. In the other direction one server list feeds two
 * writers, one for the groups and one for the links, while details are written separately by uid.
 * Removing a friend deletes no row: the link moves to the removed group, which the friendship test
 * leaves out.
 */
#include "LQYaoYouDBOperate.h"

#include "Conversions.h"
#include "LQDBHelper.h"
#include "LQRawSqlCondition.h"
#include "LQSetFriendTableModel.h"
#include "LQSetInfoTableModel.h"
#include "LQStorageTables.h"
#include "Log.h"

namespace
{

// Serves both as the column to filter on and as the key by which rows are replaced.
const QString kUid = QStringLiteral("uid");

} // namespace

LQFriendSetList LQYaoYouDBOperate::selectFriendSetList()
{
    LQFriendSetList sets;
    // The link's own uid comes along, so a member whose details are not in
    // the table yet is still one row of its own, named by its uid.
    const QString members = QStringLiteral(
        "SELECT DISTINCT [sf].[uid] AS [linkedUid], [fi].* FROM [%1] [sf] LEFT JOIN [%2] [fi] ON "
        "[sf].[uid] = [fi].[uid] WHERE [sf].[setId] = ?")
                                .arg(LQStorageTables::kSetFriend, LQStorageTables::kFriendInfos);
    // For a link without details the join leaves the [fi] columns NULL, its uid among them. The
    // alias keeps the link's uid apart from that column: a link to "42" without details still
    // gives a model with uid "42".
    const LQDBHelper::LQRowAdjust<LQFriendInfosTableModel> linkedUid
        = [](LQFriendInfosTableModel &model, const LQColumnRow &row) {
              if (model.uid.isEmpty())
                  model.uid = row.value(QStringLiteral("linkedUid"));
          };
    // A group query that yields no value is treated like an empty table, so the result is an empty
    // list.
    for (const auto &set :
        LQDBHelper::selectModelsWithName<LQFriendSetModel>(LQStorageTables::kSetInfo)
            .value_or(LQFriendSetList {})) {
        // One query per group, with the setId bound. A group whose member query yields nothing
        // stays in the list with no friends.
        set->friends = LQDBHelper::selectModelsWithSql<LQFriendInfosTableModel>(
            members, { set->setId }, linkedUid)
                           .value_or(LQFriendInfosList {});
        sets << set;
    }
    return sets;
}

LQFriendInfosPtr LQYaoYouDBOperate::selectFriendInfosWithUid(const QString &uid)
{
    // Checked here as well as in friendInfosIfFriendWithUid, so that the log tells an empty uid
    // from a missing row.
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->查询好友信息失败, uid为空"));
        return nullptr;
    }
    LQFriendInfosPtr found = friendInfosIfFriendWithUid(uid);
    if (!found)
        LQLog(QStringLiteral("--->查询好友信息失败, 好友数据为空"));
    return found;
}

LQFriendInfosPtr LQYaoYouDBOperate::friendInfosIfFriendWithUid(const QString &uid)
{
    if (uid.isEmpty())
        return nullptr;
    if (uid == kServiceUid) {
        // Built anew on each call with just a uid and a nickname, so a change to one returned
        // model does not show in the next.
        auto service = std::make_shared<LQFriendInfosTableModel>();
        service->uid = kServiceUid;
        service->nickname = QStringLiteral("我的客服");
        return service;
    }
    const LQFriendInfosList found = LQDBHelper::selectModelsWithName<LQFriendInfosTableModel>(
        LQStorageTables::kFriendInfos,
        { { kUid, uid } }).value_or(LQFriendInfosList {});
    return found.isEmpty() ? nullptr : found.first();
}

LQFriendInfosList LQYaoYouDBOperate::selectFriendInfosWithUidArray(const QStringList &uids)
{
    if (uids.isEmpty()) {
        LQLog(QStringLiteral("--->查询多个好友信息失败, uid数组为空"));
        return {};
    }
    // Bound values in one IN list instead of spliced texts.
    QStringList marks;
    QVariantList values;
    for (const QString &uid : uids) {
        // One mark per uid keeps marks and values in step: the uids "7" and "9" give IN (?, ?)
        // with "7" and "9" bound in that order.
        marks << QStringLiteral("?");
        values << uid;
    }
    const QString sql = QStringLiteral("SELECT DISTINCT * FROM [%1] WHERE [uid] IN (%2)")
                            .arg(LQStorageTables::kFriendInfos, marks.join(", "));
    // The query has no ORDER BY and skips unknown uids, so the result can be shorter than `uids`
    // and in another order. Match the models by uid, not by position.
    const LQFriendInfosList found
        = LQDBHelper::selectModelsWithSql<LQFriendInfosTableModel>(sql, values)
              .value_or(LQFriendInfosList {});
    if (found.isEmpty())
        LQLog(QStringLiteral("--->查询多个好友信息失败, 没有好友数据"));
    return found;
}

bool LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(const LQFriendInfosList &models)
{
    // Empty input leaves the stored details alone, unlike the two group writers below, where it
    // clears the table.
    if (models.isEmpty())
        return true;
    return LQDBHelper::writeMultiModeToTableWithName(LQStorageTables::kFriendInfos, models, kUid);
}

bool LQYaoYouDBOperate::updateMarknameWithUid(const QString &uid, const QString &markname)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->更新备注名称失败, uid为空"));
        return false;
    }
    // The change names the markname column alone, and the second map picks the row by uid.
    return LQDBHelper::updateDictToTableWithName(LQStorageTables::kFriendInfos,
        QVariantMap { { "markname", markname.isNull() ? QString("") : markname } },
        QVariantMap { { kUid, uid } });
}

bool LQYaoYouDBOperate::writeAllDataToSetInfoTable(const QVariantList &setList)
{
    QList<std::shared_ptr<LQSetInfoTableModel>> sets;
    for (const QVariant &set : setList) {
        auto model = LQBaseModel::initWithJsonDict<LQSetInfoTableModel>(set);
        // An entry that gives no usable model is left out; the rest are still written.
        if (!LQBaseModel::isNullWithModel(model))
            sets << model;
    }
    // No groups means the table must end up empty, so this case deletes the rows instead of
    // writing an empty list.
    if (sets.isEmpty())
        return LQDBHelper::deleteAllDataFromTableWithName(LQStorageTables::kSetInfo);
    return LQDBHelper::writeAllModeToTableWithName(LQStorageTables::kSetInfo, sets);
}

bool LQYaoYouDBOperate::writeAllDataToSetFriendTable(const QVariantList &setList)
{
    QList<std::shared_ptr<LQSetFriendTableModel>> links;
    for (const QVariant &value : setList) {
        const QVariantMap set = value.toMap();
        const QString setId = Conversions::stringWithObject(set.value(QStringLiteral("setId")));
        // Flattens groups into links: setId 2 with friends [10, 11] becomes the rows (2, 10) and
        // (2, 11). A group without friends adds no row.
        for (const QVariant &member : set.value(QStringLiteral("friends")).toList()) {
            auto link = std::make_shared<LQSetFriendTableModel>();
            link->setId = setId;
            link->uid = Conversions::stringWithObject(member);
            links << link;
        }
    }
    if (links.isEmpty())
        return LQDBHelper::deleteAllDataFromTableWithName(LQStorageTables::kSetFriend);
    return LQDBHelper::writeAllModeToTableWithName(LQStorageTables::kSetFriend, links);
}

bool LQYaoYouDBOperate::updateFriendSetWithUid(const QString &uid, const QString &setid)
{
    if (uid.isEmpty() || setid.isEmpty()) {
        LQLog(QStringLiteral("--->更新好友分组失败, uid或setid为空"));
        return false;
    }
    // With uid as the key, a new setid moves the user to another group instead of adding a second
    // link.
    return LQDBHelper::writeDictToTableWithName(
        LQStorageTables::kSetFriend, { { "setId", setid }, { kUid, uid } }, kUid);
}

bool LQYaoYouDBOperate::deleteFriendWithUid(const QString &uid)
{
    // The details row stays, so the user's nickname can still be looked up after the removal.
    return updateFriendSetWithUid(uid, kRemovedSet);
}

bool LQYaoYouDBOperate::selectIsFriendWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->根据uid查询是否为好友失败, uid为空"));
        return false;
    }
    // The limit needs a comparison, which a plain column and value pair cannot express. A link to
    // group 3 counts and one to 999 does not; kServiceUid gets no special treatment here.
    const QVariant condition
        = QVariant::fromValue(LQRawSqlCondition("[uid] = ? AND [setId] <= 5", { uid }));
    return LQDBHelper::selectDataCountWithName(
               LQStorageTables::kSetFriend, { { QString(), condition } }, true)
        != 0;
}
