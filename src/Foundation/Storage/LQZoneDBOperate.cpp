/*
 * Turns a personal-space record into one table row keyed by uid, and back. Writing starts from the
 * model's dictionary and replaces list and map values with text; reading fills the plain fields
 * from the row and unpacks the text columns separately. Both directions must agree on the key
 * names and the wrapping, or stored lists come back empty.
 */
#include "LQZoneDBOperate.h"

#include "Conversions.h"
#include "LQDBHelper.h"
#include "LQStorageTables.h"
#include "Log.h"

namespace
{

const QString kGifts = QStringLiteral("gifts");
const QString kImgs = QStringLiteral("imgs");
const QStringList kDictionaries { QStringLiteral("guard"), QStringLiteral("richGuard"),
    QStringLiteral("vehicle") };
const QStringList kCounts { QStringLiteral("follow"), QStringLiteral("like") };

// The list is wrapped in a map under its own key before it becomes text; the reader looks up that
// same key after parsed(). An empty list leaves no column.
void putList(QVariantMap &row, const QString &key, const QVariantList &list)
{
    row.remove(key);
    if (!list.isEmpty())
        row.insert(key, Conversions::converToString(QVariantMap { { key, list } }));
}

QVariantMap parsed(const QVariantMap &row, const QString &key)
{
    const QString text = row.value(key).toString();
    return text.isEmpty() ? QVariantMap() : Conversions::converToDictionary(text).toMap();
}

} // namespace

bool LQZoneDBOperate::writeDataToZoneInfosTableWithModel(
    const std::shared_ptr<LQZoneInfosModel> &model)
{
    if (LQBaseModel::isNullWithModel(model) || model->uid.isEmpty()) {
        LQLog(QStringLiteral("--->写入数据到ZoneInfosTable失败, 数据或Uid为空"));
        return false;
    }
    QVariantMap row = model->getDictionary();
    putList(row, kGifts, model->gifts);
    putList(row, kImgs, model->imgs);
    for (const QString &key : kDictionaries) {
        // take() removes the map itself, so an empty dictionary leaves no column behind.
        const QVariantMap dict = row.take(key).toMap();
        if (!dict.isEmpty())
            row.insert(key, Conversions::converToString(dict));
    }
    for (const QString &key : kCounts) {
        // A count of "-2" is stored as "0"; a missing count stays missing.
        if (row.contains(key) && row.value(key).toString().toLongLong() < 0)
            row.insert(key, QStringLiteral("0"));
    }
    return LQDBHelper::writeDictToTableWithName(
        LQStorageTables::kZoneInfos, row, QStringLiteral("uid"));
}

std::shared_ptr<LQZoneInfosModel> LQZoneDBOperate::selectZoneInfosTableWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->查询空间信息失败, uid为空"));
        return nullptr;
    }
    // A failed query ends like a missing row: an empty record, not null.
    const LQRows rows = LQDBHelper::selectDataWithName(LQStorageTables::kZoneInfos,
        { { QStringLiteral("uid"),
            uid } }).value_or(LQRows {});
    auto record = std::make_shared<LQZoneInfosModel>();
    if (rows.isEmpty())
        return record;
    QVariantMap row = rows.first();
    // Keeps the text forms away from the list and map fields; they are parsed below from the
    // untouched first row.
    for (const QString &key : kDictionaries + QStringList { kGifts, kImgs })
        row.remove(key);
    record->setValueWithDict(row);
    record->gifts = parsed(rows.first(), kGifts).value(kGifts).toList();
    record->imgs = parsed(rows.first(), kImgs).value(kImgs).toList();
    record->guard = parsed(rows.first(), QStringLiteral("guard"));
    record->richGuard = parsed(rows.first(), QStringLiteral("richGuard"));
    record->vehicle = parsed(rows.first(), QStringLiteral("vehicle"));
    return record;
}
