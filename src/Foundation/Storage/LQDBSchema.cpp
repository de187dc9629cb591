/*
 * Creates tables and repairs the open file until it holds the tables and columns asked for.
 * Creation turns a dictionary of tables and columns into SQL, registers it in the shared registry
 * and runs it through the database manager. The checks compare the wanted structure with the
 * file's, add what is missing and look again: only a pass that finds nothing to add counts as
 * success.
 */
#include "LQDBSchema.h"

#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQSqlBuilder.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

namespace
{

// The present structure's entry for a table, found without letter case.
std::optional<QStringList> presentColumns(const LQTableStructDict &present, const QString &table)
{
    // A scan rather than a key lookup, since QMap compares keys with letter case: a wanted "Users"
    // must match a stored "users".
    for (auto it = present.begin(); it != present.end(); ++it) {
        if (it.key().compare(table, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

// Reads only the given tables, one query each. A table the file lacks comes back with no columns
// and is left out, which repairPass takes as missing.
LQTableStructDict presentStructOf(const LQTableStructDict &tables)
{
    LQTableStructDict present;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const QStringList columns = LQDBManager::getTableStructWithTableName(it.key());
        if (!columns.isEmpty())
            present.insert(it.key(), columns);
    }
    return present;
}

} // namespace

bool LQDBSchema::createMultiTableWithDictionary(const LQTableStructDict &tables, bool isVerify)
{
    if (tables.isEmpty()) {
        LQLog(QStringLiteral("--->同步创建多表失败，表信息字典为空"));
        return false;
    }
    const LQSqlStatements statements
        = LQSqlBuilder::convertCreateTableSQLArrayWithDictionary(tables);
    // Registered before the write, so a later verifyBatabaseStruct wants these tables even when
    // creating them fails here.
    LQTableStructRegistry::shared().registerTables(tables);
    bool ok = !statements.isEmpty() && LQDBManager::executeSyncMultiUpdate(statements);
    // The check's answer replaces the write's: it adds what is missing itself, so a failed
    // creation can still end in true.
    if (isVerify)
        ok = verifyTableStructWithStructDict(tables);
    return ok;
}

void LQDBSchema::createMultiTableWithDictionary(
    const LQTableStructDict &tables, bool isVerify, LQDBSuccess success, LQDBFailure failure)
{
    const LQSqlStatements statements
        = LQSqlBuilder::convertCreateTableSQLArrayWithDictionary(tables);
    if (statements.isEmpty()) {
        LQLog(QStringLiteral("--->异步创建多表失败，表信息字典为空"));
        if (failure)
            failure();
        return;
    }
    LQTableStructRegistry::shared().registerTables(tables);
    // The lambda holds copies, since it runs after this call has returned.
    LQDBManager::executeAsyncMultiUpdate(
        statements,
        [tables, isVerify, success, failure] {
            // Back on the main thread: the check waits on the queue like any caller.
            if (!isVerify || verifyTableStructWithStructDict(tables)) {
                if (success)
                    success();
                return;
            }
            LQLog(QStringLiteral("--->异步创建多表失败，校验数据库表结构失败"));
            if (failure)
                failure();
        },
        failure);
}

bool LQDBSchema::createTableWithName(
    const QString &table, const QStringList &columns, bool isVerify)
{
    if (table.isEmpty() || columns.isEmpty()) {
        LQLog(QStringLiteral("--->创建表失败，表名或字段列表为空"));
        return false;
    }
    return createMultiTableWithDictionary({ { table, columns } }, isVerify);
}

bool LQDBSchema::createTableWithName(const QString &table, const QVariantMap &fieldInfoDict)
{
    if (table.isEmpty() || fieldInfoDict.isEmpty()) {
        LQLog(QStringLiteral("--->创建表失败，，表名或字段信息字典为空"));
        return false;
    }
    return createTableWithName(table, fieldInfoDict.keys());
}

bool LQDBSchema::createTableWithMode(const LQBaseModel &model)
{
    return createTableWithMode(model, LQDBHelper::getTableNameWithClass(model));
}

bool LQDBSchema::createTableWithMode(const LQBaseModel &model, const QString &table, bool isVerify)
{
    return createTableWithName(table, model.getAllPropertyNames(), isVerify);
}

// True means something was missing, not that adding it worked; the next pass tells that. With
// columns a and b wanted and only a present, pass 1 adds b and returns true, and pass 2 finds
// nothing and returns false.
bool LQDBSchema::repairPass(
    int pass, const LQTableStructDict &wanted, const LQTableStructDict &present)
{
    bool repaired = false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const QString &table = it.key();
        QStringList columns = presentColumns(present, table).value_or(QStringList {});
        if (columns.isEmpty()) {
            // Created without isVerify, as that check would come back into repairPass. The columns
            // are then read again so that the loop below skips those just made.
            createTableWithName(table, it.value());
            columns = LQDBManager::getTableStructWithTableName(table);
            repaired = true;
            LQLog(QStringLiteral("--->第%1次校验表，增加表:%2").arg(pass).arg(table));
        }
        for (const QString &column : it.value()) {
            // An empty name would never be found in the file, so it would count as a repair in
            // every pass and the check could not succeed.
            if (column.isEmpty() || columns.contains(column, Qt::CaseInsensitive))
                continue;
            LQDBHelper::addColumnToTableWithTableName(table, column);
            repaired = true;
            LQLog(
                QStringLiteral("--->第%1次校验表，增加%2表中字段:%3").arg(pass).arg(table, column));
        }
    }
    return repaired;
}

bool LQDBSchema::verifyTableStructWithStructDict(const LQTableStructDict &tables)
{
    if (tables.isEmpty()) {
        LQLog(QStringLiteral("--->校验表结构失败，表结构字典为空"));
        return false;
    }
    // A repair made in the last pass still ends in false, as no pass follows to confirm it.
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        if (!repairPass(pass, tables, presentStructOf(tables)))
            return true;
    }
    LQLog(QStringLiteral("--->校验表失败"));
    return false;
}

bool LQDBSchema::verifyBatabaseStruct()
{
    LQTableStructRegistry &registry = LQTableStructRegistry::shared();
    if (registry.isEmpty()) {
        LQLog(QStringLiteral("--->校验修改数据库结构失败，数据库结构字典为空"));
        return false;
    }
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        // Read again in each pass, so that the previous one's repairs show.
        const LQTableStructDict present = LQDBManager::getDBStructDict();
        const LQTableStructDict wanted = registry.tables(); // creation registers while we walk
        if (!repairPass(pass, wanted, present)) {
            registry.registerTables(present);
            return true;
        }
    }
    LQLog(QStringLiteral("--->数据库校验表失败"));
    return false;
}
