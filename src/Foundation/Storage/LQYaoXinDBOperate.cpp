/*
 * Reads and writes the conversation table, where typeId names the conversation. Hiding a
 * conversation sets isdelete and keeps its row, so the list queries filter on that column. The
 * unread number of a one-to-one chat is taken from the chat counts when the list is read, while
 * other kinds show what their row stores. The row writes end in LQDBHelper calls on this one
 * table.
 */
#include "LQYaoXinDBOperate.h"

#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQStorageTables.h"
#include "Log.h"

namespace
{

const QString kTypeId = QStringLiteral("typeId");
// NULL is a row whose hidden mark was never set, '0' one that was shown again. The outer brackets
// keep the OR together when this is joined to other conditions with AND.
const QString kVisible = QStringLiteral("([isdelete] IS NULL OR [isdelete] = '0')");

LQYaoXinList rowsOf(const QVariantMap &where)
{
    return LQDBHelper::selectModelsWithName<LQYaoXinModel>(LQStorageTables::kYaoXinInfos, where)
        .value_or(LQYaoXinList {});
}

} // namespace

bool LQYaoXinDBOperate::prepareFile()
{
    // Every write finds its row by typeId, and the list reads its pages
    // newest first: neither reads the whole table. The unread total asks
    // whether a chat's row is visible of the typeId index alone.
    const QString table = LQStorageTables::kYaoXinInfos;
    // The time index has the same order as the list query, so SQLite can read a page from it
    // without sorting. An index that already exists under its name is left as it is, so changed
    // columns need a new index name to reach existing files.
    return LQDBManager::executeSyncMultiUpdate({
        { QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_typeId] ON [%1] ([typeId], [isdelete])")
                .arg(table),
            {} },
        { QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_time] ON [%1] ([time] DESC, [typeId])")
                .arg(table),
            {} },
    });
}

LQYaoXinList LQYaoXinDBOperate::selectYaoXinInfosTable(int offset, int limit)
{
    // Rows of one time keep one order from reload to reload.
    const QString sql = QStringLiteral("SELECT DISTINCT * FROM [%1] WHERE %2 ORDER BY [time] DESC, "
                                       "[typeId] ASC LIMIT ? OFFSET ?")
                            .arg(LQStorageTables::kYaoXinInfos, kVisible);
    // A negative limit becomes -1, which SQLite takes as no limit, and a negative offset becomes
    // 0. Offset 20 with limit 20 gives the 21st to the 40th visible row.
    LQYaoXinList rows = LQDBHelper::selectModelsWithSql<LQYaoXinModel>(
        sql, { limit < 0 ? -1 : limit, qMax(offset, 0) })
                            .value_or(LQYaoXinList {});
    // The peers are gathered first so that one call fetches the counts of the whole page.
    QStringList fids;
    for (const LQYaoXinPtr &row : rows) {
        if (row->typeId.startsWith(kSingleChatPrefix))
            fids << row->typeId.mid(kSingleChatPrefix.size());
    }
    const QHash<QString, int> unread
        = LQSingleChatDBOperate::selectUnreadCountsFromSingleChatTablesWithFids(fids);
    // Replaces whatever unread the row stores. A peer missing from the counts gets 0, the default
    // of QHash::value.
    for (const LQYaoXinPtr &row : rows) {
        if (row->typeId.startsWith(kSingleChatPrefix))
            row->unread = QString::number(unread.value(row->typeId.mid(kSingleChatPrefix.size())));
    }
    return rows;
}

qint64 LQYaoXinDBOperate::selectChatUnreadTotal(qint64 cap)
{
    // A chat's row has the prefix and the peer's uid as its typeId. Every
    // count read is at least 1, so reading stops after `cap` rows however
    // many conversations there are.
    if (cap < 1)
        return 0;
    qint64 total = 0;
    // Parameters bind in the order of the question marks: the prefix in the join, then the cap in
    // the LIMIT. The join drops counts that have no conversation row. The visibility test repeats
    // kVisible with the alias y, so the two must change together.
    LQDBManager::executeSyncQueryEach(
        { QStringLiteral("SELECT u.[unread] FROM [%1] AS u JOIN [%2] AS y ON y.[typeId] = ? || %3 "
                         "WHERE u.[unread] > 0 AND (y.[isdelete] IS NULL OR y.[isdelete] = '0') "
                         "LIMIT ?")
                .arg(LQSingleChatUnreadCounts::kTable, LQStorageTables::kYaoXinInfos,
                    LQSingleChatPlace::peerOfCountKeySql(QStringLiteral("u.[name]"))),
            { kSingleChatPrefix, cap } },
        [&total](
            const QStringList &, const QStringList &texts) { total += texts.at(0).toLongLong(); });
    // The rows read can add up to more than the cap: with cap 99, counts of 60 and 70 make 130 and
    // return 99.
    return qMin(total, cap);
}

LQYaoXinList LQYaoXinDBOperate::selectYaoXinInfosOfKinds(const QStringList &prefixes)
{
    // A prefix is a range of the typeId index: the few rows of these kinds
    // are found without reading the conversations. (A GLOB would do the same
    // but makes SQLite prepare the statement again at every binding.)
    QStringList kinds;
    QVariantList params;
    for (const QString &prefix : prefixes) {
        if (prefix.isEmpty())
            continue;
        QString after = prefix;
        // Raising the last character gives the first text past the prefix: "Gift" becomes the
        // range from "Gift" up to but not including "Gifu", which holds "GiftAward".
        after.back() = QChar(after.back().unicode() + 1);
        kinds << QStringLiteral("([typeId] >= ? AND [typeId] < ?)");
        // Two values per condition, added in step with kinds, so they match the question marks in
        // the joined text.
        params << prefix << after;
    }
    // No usable prefix would leave empty brackets in the WHERE, which is not valid SQL.
    if (kinds.isEmpty())
        return {};
    // The brackets around the joined ranges make the visibility test apply to each kind, as AND
    // binds tighter than OR.
    return LQDBHelper::selectModelsWithSql<LQYaoXinModel>(
        QStringLiteral("SELECT DISTINCT * FROM [%1] WHERE (%2) AND %3")
            .arg(LQStorageTables::kYaoXinInfos, kinds.join(QLatin1String(" OR ")), kVisible),
        params)
        .value_or(LQYaoXinList {});
}

LQYaoXinPtr LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(const QString &typeId)
{
    if (typeId.isEmpty()) {
        LQLog(QStringLiteral("--->查询单条耀信信息失败, typeId为空"));
        return nullptr;
    }
    // Not filtered by visibility, so a hidden conversation is found too.
    const LQYaoXinList rows = rowsOf({ { kTypeId, typeId } });
    // An unknown typeId gives an empty model, while null is kept for an empty typeId.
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
    // Stored as text, with negative numbers raised to 0. For a one-to-one chat
    // selectYaoXinInfosTable shows the chat count instead of this value.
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
    // The row stays in the table with its other columns, so showing the conversation again takes
    // just a "0".
    return updateYaoXinInfosTableWithTypeId(typeId, { { "isdelete", isDelete ? "1" : "0" } });
}

bool LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict(const QVariantMap &whereDict)
{
    // A delete without conditions is refused, so a forgotten filter does not reach the table.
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
        // The same typeId and time mean the room's newest message is the one already stored. If
        // the stored time is 100 and the server sends 100, the stored row is laid over the model;
        // if it sends 120, nothing matches and the model is written as it came.
        const LQYaoXinList stored = rowsOf({ { kTypeId, model->typeId }, { "time", model->time } });
        if (stored.isEmpty())
            continue;
        // Saved first because setValueWithModel takes over the stored values, while haveMC has to
        // stay as the server just sent it.
        const QString haveMC = model->haveMC;
        model->setValueWithModel(*stored.first());
        model->haveMC = haveMC;
    }
    return writeMultiDataToYaoXinInfosTableWithModelArray(models, { kTypeId });
}
