#include "LQYaoXinDBOperate.h"

#include "LQDBHelper.h"
#include "LQRawSqlCondition.h"
#include "LQSingleChatDBOperate.h"
#include "LQStorageTables.h"
#include "Log.h"

namespace
{

const QString kTypeId = QStringLiteral("typeId");

LQYaoXinList rowsOf(const QVariantMap &where, const QVariantMap &order = {})
{
    return LQDBHelper::selectModelsWithName<LQYaoXinModel>(
        LQStorageTables::kYaoXinInfos, where, order)
        .value_or(LQYaoXinList {});
}

} // namespace

LQYaoXinList LQYaoXinDBOperate::selectYaoXinInfosTable()
{
    const QVariant visible
        = QVariant::fromValue(LQRawSqlCondition("[isdelete] IS NULL OR [isdelete] = '0'"));
    // Rows of one time keep one order from reload to reload (the map's keys
    // order the terms: time, then typeId).
    LQYaoXinList rows
        = rowsOf({ { QString(), visible } }, { { "[time]", "DESC" }, { "[typeId]", "ASC" } });
    QStringList fids;
    for (const LQYaoXinPtr &row : rows) {
        if (row->typeId.startsWith(kSingleChatPrefix))
            fids << row->typeId.mid(kSingleChatPrefix.size());
    }
    const QHash<QString, int> unread
        = LQSingleChatDBOperate::selectUnreadCountsFromSingleChatTablesWithFids(fids);
    for (const LQYaoXinPtr &row : rows) {
        if (row->typeId.startsWith(kSingleChatPrefix))
            row->unread = QString::number(unread.value(row->typeId.mid(kSingleChatPrefix.size())));
    }
    return rows;
}

LQYaoXinPtr LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(const QString &typeId)
{
    if (typeId.isEmpty()) {
        LQLog(QStringLiteral("--->查询单条耀信信息失败, typeId为空"));
        return nullptr;
    }
    const LQYaoXinList rows = rowsOf({ { kTypeId, typeId } });
    return rows.isEmpty() ? std::make_shared<LQYaoXinModel>() : rows.first();
}

bool LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(
    const QString &typeId, const QVariantMap &dataDict)
{
    if (typeId.isEmpty() || dataDict.isEmpty()) {
        LQLog(QStringLiteral("--->更新耀信表信息失败, typeId或dataDict为空"));
        return false;
    }
    return LQDBHelper::updateDictToTableWithName(
        LQStorageTables::kYaoXinInfos, dataDict, QVariantMap { { kTypeId, typeId } });
}

bool LQYaoXinDBOperate::updateUnreadToYaoXinInfosTableWithTypeId(const QString &typeId, int unread)
{
    if (typeId.isEmpty()) {
        LQLog(QStringLiteral("--->更新耀信表信息失败, typeId为空"));
        return false;
    }
    return updateYaoXinInfosTableWithTypeId(
        typeId, { { "unread", QString::number(qMax(unread, 0)) } });
}

bool LQYaoXinDBOperate::updateDeleteStatusToYaoXinInfosTableWithTypeId(
    const QString &typeId, bool isDelete)
{
    if (typeId.isEmpty()) {
        LQLog(QStringLiteral("--->更新耀信删除状态失败, typeId为空"));
        return false;
    }
    return updateYaoXinInfosTableWithTypeId(typeId, { { "isdelete", isDelete ? "1" : "0" } });
}

bool LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict(const QVariantMap &whereDict)
{
    if (whereDict.isEmpty()) {
        LQLog(QStringLiteral("--->删除耀信信息失败, whereDict为空"));
        return false;
    }
    return LQDBHelper::deleteDataFromTableWithName(LQStorageTables::kYaoXinInfos, whereDict);
}

bool LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(
    const LQYaoXinList &models, const QStringList &keyArray)
{
    if (models.isEmpty() || keyArray.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条数据到耀信表失败, modelArray或keyArray为空"));
        return false;
    }
    return LQDBHelper::writeMultiModeToTableWithName(
        LQStorageTables::kYaoXinInfos, models, keyArray);
}

bool LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(
    const LQYaoXinPtr &model, const QStringList &keyArray)
{
    if (LQBaseModel::isNullWithModel(model) || keyArray.isEmpty()) {
        LQLog(QStringLiteral("--->写入数据到耀信表失败, yaoXinModel或keyArray为空"));
        return false;
    }
    return writeMultiDataToYaoXinInfosTableWithModelArray({ model }, keyArray);
}

bool LQYaoXinDBOperate::writeMultiVevOzevDataToYaoXinInfosTableWithModelArray(
    const LQYaoXinList &models)
{
    if (models.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条包房数据到耀信表失败, modelArray为空"));
        return false;
    }
    for (const LQYaoXinPtr &model : models) {
        const LQYaoXinList stored = rowsOf({ { kTypeId, model->typeId }, { "time", model->time } });
        if (stored.isEmpty())
            continue;
        const QString haveMC = model->haveMC;
        model->setValueWithModel(*stored.first());
        model->haveMC = haveMC;
    }
    return writeMultiDataToYaoXinInfosTableWithModelArray(models, { kTypeId });
}
