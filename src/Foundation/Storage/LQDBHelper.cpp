/*
 * Turns table names, dictionaries and models into SQL statements through LQSqlBuilder and has
 * LQDBManager execute them. Models are reduced to dictionaries or value lists first, and the
 * simpler overloads forward to the more general ones. Many writes end in runSync or runAsync,
 * where an empty statement list means that the arguments gave nothing to run. Synchronous calls
 * return their result, while asynchronous ones report through the success and failure callbacks.
 * The functions keep no state of their own: the open database belongs to LQDBManager, so
 * initDataBaseWithName comes before reads and writes.
 */
#include "LQDBHelper.h"

#include "LQDBManager.h"
#include "LQSqlBuilder.h"
#include "LQSqlClause.h"
#include "LQSqlIdentifier.h"
#include "Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace
{

// Wraps an optional statement for runSync and runAsync: a refused statement becomes an empty list,
// which both treat as a failure.
LQSqlStatements one(const std::optional<LQSqlStatement> &statement)
{
    return statement ? LQSqlStatements { *statement } : LQSqlStatements {};
}

} // namespace

// Returns false for an empty list without reaching the database, so a caller can't mistake
// "nothing to write" for a completed write. emptyMessage is logged only in that case.
bool LQDBHelper::runSync(const LQSqlStatements &statements, const QString &emptyMessage)
{
    if (statements.isEmpty()) {
        LQLog(emptyMessage);
        return false;
    }
    return LQDBManager::executeSyncMultiUpdate(statements);
}

// With an empty list, failure runs inside this very call, before it returns, so a caller must have
// its own state ready beforehand. Either way the outcome arrives through the callbacks, as there
// is no return value.
void LQDBHelper::runAsync(const LQSqlStatements &statements, const QString &emptyMessage,
    LQDBSuccess success, LQDBFailure failure)
{
    if (statements.isEmpty()) {
        LQLog(emptyMessage);
        if (failure)
            failure();
        return;
    }
    LQDBManager::executeAsyncMultiUpdate(statements, std::move(success), std::move(failure));
}

bool LQDBHelper::initDataBaseWithName(const QString &name)
{
    return LQDBManager::initDataBaseWithName(name);
}

bool LQDBHelper::deleteDataBaseWithName(const QString &name)
{
    return LQDBManager::deleteDataBaseWithName(name);
}

LQTableStructDict LQDBHelper::getDBStructDict()
{
    return LQDBManager::getDBStructDict();
}

QStringList LQDBHelper::getTableStructWithTableName(const QString &table)
{
    return LQDBManager::getTableStructWithTableName(table);
}

// Only adds the column to the table; a registry of table structures kept elsewhere is not updated
// here.
bool LQDBHelper::addColumnToTableWithTableName(const QString &table, const QString &column)
{
    return runSync(one(LQSqlBuilder::spliceAddColumnSQL(table, column)),
        QStringLiteral("--->增加字段失败，表名或字段名不合规"));
}

// Derives the table name by trimming the class name. "LQFriendInfosTableModel" loses "LQ" and
// "Model" and gives "FriendInfosTable"; a name such as "LQGiftDataModel" becomes "GiftData" and
// then gets the suffix, "GiftDataTable". Renaming a model class therefore changes the table it is
// stored in.
QString LQDBHelper::getTableNameWithClassName(QString className)
{
    // Keeps the part after the last "::", so a namespace doesn't get into the table name.
    className = className.section(QStringLiteral("::"), -1);
    if (className.startsWith(QLatin1String("LQ")))
        className.remove(0, 2);
    if (className.endsWith(QLatin1String("Model")))
        className.chop(5);
    if (!className.endsWith(QLatin1String("Table")))
        className += QStringLiteral("Table");
    return className;
}

// typeid on a reference to a polymorphic class yields the object's own class, so a derived model
// passed as LQBaseModel finds its own table.
QString LQDBHelper::getTableNameWithClass(const LQBaseModel &model)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(model).name(), nullptr, nullptr, &status);
    // When demangling fails the raw type name is used. fromLatin1 copies the characters, so the
    // buffer, which __cxa_demangle allocates with malloc, can be freed right after; free accepts
    // null.
    const QString className = QString::fromLatin1(status == 0 ? demangled : typeid(model).name());
    std::free(demangled);
    return getTableNameWithClassName(className);
}

// --- writes ---------------------------------------------------------------------

bool LQDBHelper::writeModeToTableWithMode(const LQBaseModel &model, const QString &keyName)
{
    // The table comes from the model's class here; the overload with a table name is for models
    // kept under another one.
    return writeModeToTableWithMode(model, getTableNameWithClass(model), keyName);
}

bool LQDBHelper::writeModeToTableWithMode(
    const LQBaseModel &model, const QString &table, const QString &keyName)
{
    return writeDictToTableWithName(table, model.getDictionary(), keyName);
}

bool LQDBHelper::writeDictToTableWithName(
    const QString &table, const QVariantMap &row, const QString &keyName)
{
    // A single row takes the same path as many, so both follow the same key handling.
    return writeMultiDictToTableWithName(table, QVariantList { row }, QStringList { keyName });
}

bool LQDBHelper::writeDictToTableWithName(
    const QString &table, const QVariantMap &row, const QVariantMap &where)
{
    // An empty condition would replace every row of the table with this one.
    if (table.isEmpty() || row.isEmpty() || where.isEmpty()) {
        LQLog(QStringLiteral("写入字典数据失败，表名或者数据字典或条件为空"));
        return false;
    }
    // Replaces by deleting the rows that match where and then inserting row. The two maps are
    // independent: where need not name a field of row, and several matching rows give way to one.
    const auto remove = LQSqlBuilder::spliceDeleteSQLWithName(table, where);
    const auto insert = LQSqlBuilder::spliceInsertSQLWithName(table, row);
    // Both statements must exist before either runs; otherwise the old rows could go without a
    // replacement.
    if (!remove || !insert) {
        LQLog(QStringLiteral("转换写入SQL语句失败，拼接的删除或者插入SQL语句为空"));
        return false;
    }
    // The delete has to come first, or it would also remove the new row whenever that row matches
    // where.
    return LQDBManager::executeSyncMultiUpdate({ *remove, *insert });
}

bool LQDBHelper::writeMultiDictToTableWithName(
    const QString &table, const QVariantList &rows, const QString &keyName)
{
    return writeMultiDictToTableWithName(table, rows, QStringList { keyName });
}

// The key names may be several here; the overloads with one keyName wrap it in a list and end up
// with the same builder call.
bool LQDBHelper::writeMultiDictToTableWithName(
    const QString &table, const QVariantList &rows, const QStringList &keyArray)
{
    return runSync(LQSqlBuilder::convertWriteSQLArrayWithTableName(table, rows, keyArray),
        QStringLiteral("--->写入多条数据到表失败，表名或字典数组或主键名数组为空"));
}

// Builds the statements before returning, on the caller's thread; only their execution is handed
// over.
void LQDBHelper::writeMultiDictToTableWithName(const QString &table, const QVariantList &rows,
    const QString &keyName, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(LQSqlBuilder::convertWriteSQLArrayWithTableName(table, rows, QStringList { keyName }),
        QStringLiteral("--->异步写入多条数据到表失败，表名或字典数组或主键名为空"),
        std::move(success), std::move(failure));
}

// Takes no key name, unlike the keyed writes above, and uses a separate builder call for it.
bool LQDBHelper::writeAllDictToTableWithName(const QString &table, const QVariantList &rows)
{
    return runSync(LQSqlBuilder::convertAllWriteSQLArrayWithTableName(table, rows),
        QStringLiteral("--->同步写入所有数据到表失败，表名或字典数组为空"));
}

void LQDBHelper::writeAllDictToTableWithName(
    const QString &table, const QVariantList &rows, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(LQSqlBuilder::convertAllWriteSQLArrayWithTableName(table, rows),
        QStringLiteral("--->异步写入所有数据到表失败，表名或字典数组为空"), std::move(success),
        std::move(failure));
}

// --- inserts --------------------------------------------------------------------

bool LQDBHelper::insertRecordsIfAbsent(
    const QString &table, const QList<const LQBaseModel *> &records, const QString &keyName)
{
    if (records.isEmpty() || keyName.isEmpty()) {
        LQLog(QStringLiteral("--->插入多条数据失败，表名或数据或主键名为空"));
        return false;
    }
    // The first record's property names decide the columns for the whole batch, so the records
    // should be of one class.
    const auto statement = LQSqlBuilder::spliceInsertIfAbsentSQLWithName(
        table, records.first()->getAllPropertyNames(), keyName);
    if (!statement) {
        LQLog(QStringLiteral("--->插入多条数据失败，表名或主键名不合规"));
        return false;
    }
    QList<QVariantList> rows;
    rows.reserve(records.size());
    // The position is taken in the statement's column list, not in the record's properties,
    // because valuesForKeys is asked for the values in that order. keyName must be among those
    // columns.
    const qsizetype keyAt = statement->columns.indexOf(keyName);
    for (const LQBaseModel *record : records) {
        QVariantList values = record->valuesForKeys(statement->columns);
        const QVariant &key = values.at(keyAt);
        if (key.isNull() || key.toString().isEmpty())
            continue; // a row without its key could never be found again
        // Values other than strings are turned into text before binding, while invalid ones stay
        // as they are. The key was checked above, before this loop rewrites the values.
        for (QVariant &value : values) {
            if (value.isValid() && value.typeId() != QMetaType::QString)
                value = LQSqlClause::boundText(value);
        }
        rows << std::move(values);
    }
    // If each row was skipped for want of a key, nothing is executed and the result is still true.
    return rows.isEmpty()
        || LQDBManager::executeSyncInsertEachAbsent(
            statement->lookup, statement->text, rows, keyAt);
}

bool LQDBHelper::insertTextRowsIfAbsentToTableWithName(const QString &table,
    const QStringList &columns, const QList<QStringList> &rows, const QString &keyName)
{
    if (rows.isEmpty() || keyName.isEmpty()) {
        LQLog(QStringLiteral("--->插入多条数据失败，表名或数据或主键名为空"));
        return false;
    }
    const auto statement = LQSqlBuilder::spliceInsertIfAbsentSQLWithName(table, columns, keyName);
    if (!statement) {
        LQLog(QStringLiteral("--->插入多条数据失败，表名或主键名不合规"));
        return false;
    }
    // The table may lack some of the columns: the statement names those it has.
    QList<qsizetype> taken;
    // For each column of the statement, taken holds its position in the caller's rows. With
    // columns uid, nickname, face and a table without nickname, taken is 0, 2, and the row "7",
    // "Ann", "a.png" is bound as "7", "a.png".
    for (const QString &column : statement->columns)
        taken << columns.indexOf(column);
    // When no column was dropped, rows are bound as they come, which relies on the statement
    // naming the columns in the caller's order.
    const bool whole = taken.size() == columns.size();
    // An index into the statement's columns; taken.at(keyAt) leads back to the key's place in the
    // caller's row. In the example above, a key of face has keyAt 1 and row position 2.
    const qsizetype keyAt = statement->columns.indexOf(keyName);
    QList<QStringList> bound;
    bound.reserve(rows.size());
    for (const QStringList &row : rows) {
        // The length is tested first, since a shorter row could have no value at the key's
        // position. Rows of the wrong length are skipped without failing the batch.
        if (row.size() != columns.size() || row.at(taken.at(keyAt)).isEmpty())
            continue; // a row without its key could never be found again
        if (whole) {
            bound << row;
            continue;
        }
        QStringList values;
        values.reserve(taken.size());
        for (const qsizetype at : std::as_const(taken))
            values << row.at(at);
        bound << std::move(values);
    }
    // As with records, a batch left empty by the skipping counts as success.
    return bound.isEmpty()
        || LQDBManager::executeSyncInsertEachAbsent(
            statement->lookup, statement->text, bound, keyAt);
}

// A plain insert: no key is given, so no existing row is looked up or replaced as in the keyed
// writes.
bool LQDBHelper::insertModeToTableWithMode(const LQBaseModel &model)
{
    return insertDictToTableWithName(getTableNameWithClass(model), model.getDictionary());
}

bool LQDBHelper::insertModeToTableWithName(const QString &table, const LQBaseModel &model)
{
    return insertDictToTableWithName(table, model.getDictionary());
}

bool LQDBHelper::insertDictToTableWithName(const QString &table, const QVariantMap &row)
{
    return runSync(one(LQSqlBuilder::spliceInsertSQLWithName(table, row)),
        QStringLiteral("--->插入单条数据失败，表名或者数据字典为空"));
}

// Rows go in as one batch of statements, and the single result covers them together.
bool LQDBHelper::insertMultiDictToTableWithName(const QString &table, const QVariantList &rows)
{
    return runSync(LQSqlBuilder::convertInsertSQLArrayWithTableName(table, rows),
        QStringLiteral("--->同步插入多条数据失败，表名或者字典数组为空"));
}

void LQDBHelper::insertMultiDictToTableWithName(
    const QString &table, const QVariantList &rows, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(LQSqlBuilder::convertInsertSQLArrayWithTableName(table, rows),
        QStringLiteral("--->异步插入多条数据失败，表名或者字典数组为空"), std::move(success),
        std::move(failure));
}

// --- deletes --------------------------------------------------------------------

bool LQDBHelper::deleteAllDataFromTableWithName(const QString &table)
{
    // An empty condition means no condition, so the delete covers the whole table.
    return deleteDataFromTableWithName(table, {});
}

// An empty where clears the table, as deleteAllDataFromTableWithName relies on. A caller that
// builds its condition from optional values must check that something is left in it.
bool LQDBHelper::deleteDataFromTableWithName(const QString &table, const QVariantMap &where)
{
    return runSync(one(LQSqlBuilder::spliceDeleteSQLWithName(table, where)),
        QStringLiteral("--->删除表数据失败，表名为空"));
}

void LQDBHelper::deleteAllDataFromTableWithName(
    const QString &table, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(one(LQSqlBuilder::spliceDeleteSQLWithName(table, {})),
        QStringLiteral("--->异步清空表数据失败，表名为空"), std::move(success), std::move(failure));
}

void LQDBHelper::deleteDataFromTableWithName(
    const QString &table, const QVariantMap &where, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(one(LQSqlBuilder::spliceDeleteSQLWithName(table, where)),
        QStringLiteral("--->异步删除表数据失败，表名为空"), std::move(success), std::move(failure));
}

// Deletes from several tables in one batch; an empty map gives no statements and is reported as a
// failure.
bool LQDBHelper::deleteMultiTableDataWithTableDict(const QVariantMap &tables)
{
    return runSync(LQSqlBuilder::convertDeleteSQLArrayWithTableDict(tables),
        QStringLiteral("--->同步删除多表数据失败，表字典信息为空"));
}

void LQDBHelper::deleteMultiTableDataWithTableDict(
    const QVariantMap &tables, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(LQSqlBuilder::convertDeleteSQLArrayWithTableDict(tables),
        QStringLiteral("--->异步删除多表数据失败，表字典信息为空"), std::move(success),
        std::move(failure));
}

// --- updates --------------------------------------------------------------------

bool LQDBHelper::updateModeToTableWithMode(const LQBaseModel &model, const QString &keyName)
{
    // The whole dictionary of the model is handed over, not just changed fields, so a partly
    // filled model should be updated through the overload that takes fields and a condition.
    return updateDictToTableWithName(getTableNameWithClass(model), model.getDictionary(), keyName);
}

bool LQDBHelper::updateModeToTableWithName(
    const QString &table, const LQBaseModel &model, const QString &keyName)
{
    return updateDictToTableWithName(table, model.getDictionary(), keyName);
}

// The type of the third argument picks the overload: a QString names the key column of row, while
// a QVariantMap is a condition given apart from the values.
bool LQDBHelper::updateDictToTableWithName(
    const QString &table, const QVariantMap &row, const QString &keyName)
{
    return updateMultiDataToTableWithName(table, QVariantList { row }, QStringList { keyName });
}

bool LQDBHelper::updateDictToTableWithName(
    const QString &table, const QVariantMap &fields, const QVariantMap &where)
{
    return runSync(one(LQSqlBuilder::spliceUpdateSQLWithName(table, fields, where)),
        QStringLiteral("--->更新表数据失败，表名或者数据字典为空"));
}

// Returns whether the statements ran; no count of changed rows is reported, so true alone doesn't
// show that a row matched.
bool LQDBHelper::updateMultiDataToTableWithName(
    const QString &table, const QVariantList &rows, const QStringList &keyArray)
{
    return runSync(LQSqlBuilder::convertUpdateSQLArrayWithTableName(table, rows, keyArray),
        QStringLiteral("--->更新多条数据失败，表名或者字典数组或主键名数组为空"));
}

void LQDBHelper::updateMultiDataToTableWithName(const QString &table, const QVariantList &rows,
    const QString &keyName, LQDBSuccess success, LQDBFailure failure)
{
    runAsync(LQSqlBuilder::convertUpdateSQLArrayWithTableName(table, rows, QStringList { keyName }),
        QStringLiteral("--->异步更新多条数据失败，表名或者字典数组或主键名为空"),
        std::move(success), std::move(failure));
}

// --- selects --------------------------------------------------------------------

std::optional<LQRows> LQDBHelper::selectDataWithName(
    const QString &table, const QVariantMap &where, bool isDistinct)
{
    // Passes an empty column list and no order to the five-argument overload, where the
    // synchronous selects by table name meet.
    return selectDataWithName(table, QStringList {}, where, QVariantMap {}, isDistinct);
}

std::optional<LQRows> LQDBHelper::selectDataWithName(
    const QString &table, const QVariantMap &where, const QVariantMap &order, bool isDistinct)
{
    return selectDataWithName(table, QStringList {}, where, order, isDistinct);
}

// Gives the statement without running it, so that it can go either to executeSyncQuery or, row by
// row, to selectRecords.
std::optional<LQSqlStatement> LQDBHelper::selectStatement(const QString &table,
    const QStringList &columns, const QVariantMap &where, const QVariantMap &order, bool isDistinct)
{
    if (table.isEmpty()) {
        LQLog(QStringLiteral("同步查询数据失败，表名为空"));
        return std::nullopt;
    }
    return LQSqlBuilder::spliceSelectSQLWithName(table, columns, where, order, isDistinct);
}

std::optional<LQSqlStatement> LQDBHelper::sqlStatement(
    const QString &sql, const QVariantList &params)
{
    return LQSqlBuilder::convertSelectSQLWithSql(sql, params);
}

// Streams rows straight into records without building a map for each. next() is called once per
// row and must return the record to fill, which has to stay valid until seen has run. Without a
// statement the result is false and next() is not called.
bool LQDBHelper::selectRecords(const std::optional<LQSqlStatement> &statement,
    const QStringList &fieldNames, const std::function<LQBaseModel &()> &next, const RowSeen &seen)
{
    if (!statement)
        return false;
    // The plan is made from the first row's columns: every row has the same.
    std::optional<LQColumnRecordFill> plan;
    return LQDBManager::executeSyncQueryEach(
        *statement, [&](const QStringList &columns, const QStringList &texts) {
            if (!plan)
                plan.emplace(fieldNames, columns);
            plan->fill(next(), texts);
            // Called after the fill, so seen can rely on the record that next() just supplied
            // being complete.
            if (seen)
                seen(LQColumnRow { columns, texts });
        });
}

// Callers can tell two cases apart: nullopt means the statement was refused or the query failed,
// while an empty list means that no row matched.
std::optional<LQRows> LQDBHelper::selectDataWithName(const QString &table,
    const QStringList &columns, const QVariantMap &where, const QVariantMap &order, bool isDistinct)
{
    const auto statement = selectStatement(table, columns, where, order, isDistinct);
    return statement ? LQDBManager::executeSyncQuery(*statement) : std::nullopt;
}

void LQDBHelper::selectDataWithName(const QString &table, const QStringList &columns,
    const QVariantMap &where, const QVariantMap &order, bool isDistinct, LQDBRowsSuccess success,
    LQDBFailure failure)
{
    // The builder is called directly instead of through selectStatement, whose log line speaks of
    // a synchronous query.
    const auto statement = table.isEmpty()
        ? std::nullopt
        : LQSqlBuilder::spliceSelectSQLWithName(table, columns, where, order, isDistinct);
    if (!statement) {
        LQLog(QStringLiteral("异步查询数据失败，表名为空或条件不合规"));
        if (failure)
            failure();
        return;
    }
    LQDBManager::executeAsyncQuery(*statement, std::move(success), std::move(failure));
}

// For queries the builders can't express; params travel apart from the SQL text instead of being
// spliced in by the caller.
std::optional<LQRows> LQDBHelper::selectDataWithSql(const QString &sql, const QVariantList &params)
{
    const auto statement = sqlStatement(sql, params);
    return statement ? LQDBManager::executeSyncQuery(*statement) : std::nullopt;
}

void LQDBHelper::selectDataWithSql(
    const QString &sql, const QVariantList &params, LQDBRowsSuccess success, LQDBFailure failure)
{
    const auto statement = LQSqlBuilder::convertSelectSQLWithSql(sql, params);
    // A refused statement is reported only through failure; nothing is logged at this point.
    if (!statement) {
        if (failure)
            failure();
        return;
    }
    LQDBManager::executeAsyncQuery(*statement, std::move(success), std::move(failure));
}

int LQDBHelper::selectDataCountWithName(
    const QString &table, const QVariantMap &where, bool isDistinct)
{
    if (table.isEmpty()) {
        LQLog(QStringLiteral("查询统计记录数量失败，表名为空"));
        return 0;
    }
    const auto statement = LQSqlBuilder::spliceCountSQLWithName(table, where, isDistinct);
    const auto rows = statement ? LQDBManager::executeSyncQuery(*statement) : std::nullopt;
    // Zero stands for a failed query as well as for no matching rows, so the result can't serve as
    // proof that a table is empty. The "count" key must match the column name that the count
    // statement gives its result.
    return rows && !rows->isEmpty() ? rows->first().value("count").toInt() : 0;
}

QString LQDBHelper::selectDataStringWithName(
    const QString &table, const QString &column, const QVariantMap &where)
{
    if (table.isEmpty() || column.isEmpty()) {
        LQLog(QStringLiteral("查询字段值失败，表名为空或字段名为空"));
        return {};
    }
    // Asks for the one column, distinct and with no order. If where matches rows with different
    // values, which of them comes first is not fixed, so the condition should single out one
    // value.
    const auto rows = selectDataWithName(table, QStringList { column }, where, {}, true);
    if (!rows) {
        LQLog(QStringLiteral("查询字段值失败，返回结果为空"));
        return {};
    }
    // No match is an ordinary outcome and isn't logged, unlike the failure above, though both
    // return an empty string.
    if (rows->isEmpty())
        return {};
    // The row is read under the bare form of the identifier, since the caller's spelling of the
    // column may differ from the key in the result.
    return rows->first().value(LQSqlIdentifier::bare(column)).toString();
}
