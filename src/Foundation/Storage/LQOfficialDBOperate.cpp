/*
 * Translates between message models and table rows. The attached items are a list, which a column
 * cannot hold, so they are written as text and parsed again on reading. Both the select and the
 * delete pick their rows through one condition, so they agree on what belongs to a kind.
 */
#include "LQOfficialDBOperate.h"

#include "Conversions.h"
#include "LQDBHelper.h"
#include "LQRawSqlCondition.h"
#include "LQStorageTables.h"
#include "Log.h"

namespace
{

const QString kItems = QStringLiteral("items");

// IS NOT also matches rows whose msgtype is NULL, which <> would drop, so messages without a kind
// count as official. The argument is read as a number: "1" selects notifications, while "0" or
// text that is no number selects the rest.
QVariantMap kindCondition(const QString &msgType)
{
    const QVariant condition = msgType.toInt() == 1
        ? QVariant::fromValue(LQRawSqlCondition("[msgtype] IS '1'"))
        : QVariant::fromValue(LQRawSqlCondition("[msgtype] IS NOT '1'"));
    return { { QString(), condition } };
}

} // namespace

bool LQOfficialDBOperate::writeDataToOfficialMessageTableWithModelArray(
    const LQOfficialMessageList &models)
{
    if (models.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条数据到OfficialMessageTable失败, modelArray为空"));
        return false;
    }
    QVariantList rows;
    for (const LQOfficialMessagePtr &model : models) {
        // One unusable model does not stop the batch; the result is false only if no row is left
        // or the write itself fails.
        if (LQBaseModel::isNullWithModel(model) || model->msgid.isEmpty()) {
            LQLog(QStringLiteral("--->写入数据到OfficialMessageTable失败, model或msgid为空"));
            continue;
        }
        QVariantMap row = model->getDictionary();
        // The raw list must leave the row first. Items go back in as the text of a map, {"items":
        // [...]}, because the reader unwraps that same key; change both sides together. Without
        // items the row has no such column value.
        row.remove(kItems);
        if (!model->items.isEmpty())
            row.insert(
                kItems, Conversions::converToString(QVariantMap { { kItems, model->items } }));
        rows << row;
    }
    if (rows.isEmpty())
        return false;
    return LQDBHelper::writeMultiDictToTableWithName(
        LQStorageTables::kOfficialMessage, rows, QStringLiteral("msgid"));
}

bool LQOfficialDBOperate::writeDataToOfficialMessageTableWithModel(
    const LQOfficialMessagePtr &model)
{
    if (LQBaseModel::isNullWithModel(model) || model->msgid.isEmpty()) {
        LQLog(QStringLiteral("--->写入数据到OfficialMessageTable失败, model或msgid为空"));
        return false;
    }
    return writeDataToOfficialMessageTableWithModelArray({ model });
}

LQOfficialMessageList LQOfficialDBOperate::selectOfficialMessageTableWithMsgType(
    const QString &msgType)
{
    LQOfficialMessageList models;
    const auto rows = LQDBHelper::selectDataWithName(
        LQStorageTables::kOfficialMessage, kindCondition(msgType), true);
    // A failed select is treated like an empty table, so callers cannot tell the two apart.
    for (QVariantMap row : rows.value_or(LQRows {})) {
        // Taken out before either model is built: the time row carries no items, and the message
        // does not receive the stored text in place of a list.
        const QString items = row.take(kItems).toString();
        auto timeRow = LQBaseModel::initWithJsonDict<LQOfficialMessageModel>(row);
        // Both models come from the same row, so the time row keeps the message's other fields;
        // only this type marks it.
        timeRow->type = QStringLiteral("-1");
        auto message = LQBaseModel::initWithJsonDict<LQOfficialMessageModel>(row);
        if (!items.isEmpty())
            message->items = Conversions::converToDictionary(items).toMap().value(kItems).toList();
        models << timeRow << message;
    }
    return models;
}

bool LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType(const QString &msgType)
{
    return LQDBHelper::deleteDataFromTableWithName(
        LQStorageTables::kOfficialMessage, kindCondition(msgType));
}
