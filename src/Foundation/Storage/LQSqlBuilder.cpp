/*
 * Turns table names, rows and condition dictionaries into SQL text with a matching list of bound
 * values. The splice functions build one statement and return nullopt when an input is refused;
 * the convert functions that take lists call them per row or table and collect the results in
 * order. Inserts and updates of rows first pass through verifyTableDataWithTableName, which drops
 * columns the table structure registry does not know, while conditions go through LQSqlClause. The
 * registry must be filled before rows can be written, since an empty one refuses them.
 */
#include "LQSqlBuilder.h"

#include "LQSqlClause.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

namespace
{

// Counts the "?" placeholders outside quoted texts and bracketed names.
int placeholderCount(const QString &sql)
{
    int count = 0;
    QChar closing;
    for (const QChar c : sql) {
        // While closing is set, everything up to that character is skipped. A doubled quote closes
        // and reopens at once, so 'it''s ?' counts 0, and [a] = ? AND [b] = '?' counts 1.
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
        } else if (c == '\'' || c == '"') {
            closing = c;
        } else if (c == '[') {
            closing = ']';
        } else if (c == '?') {
            ++count;
        }
    }
    return count;
}

QString trailing(const QString &clause)
{
    return clause.isEmpty() ? QString() : ' ' + clause;
}

} // namespace

// Gives every column the type TEXT, in line with the values, which are bound as text: columns a
// and b become ([a] TEXT, [b] TEXT). Blank column names are skipped, but one refused name cancels
// the whole statement, so no table is created without a column that was asked for.
std::optional<LQSqlStatement> LQSqlBuilder::spliceCreateTableSQLWithName(
    const QString &table, const QStringList &columns)
{
    if (table.trimmed().isEmpty() || columns.isEmpty()) {
        LQLog(QStringLiteral("--->拼接创建表SQL语句失败，表名或字段列表为空"));
        return std::nullopt;
    }
    const QString name = LQSqlClause::table(table);
    QStringList definitions;
    for (const QString &column : columns) {
        if (column.trimmed().isEmpty())
            continue;
        const QString quoted = LQSqlClause::column(table, column);
        if (quoted.isEmpty())
            return std::nullopt;
        definitions << quoted + QStringLiteral(" TEXT");
    }
    if (definitions.isEmpty()) {
        LQLog(QStringLiteral("--->拼接创建表SQL语句失败，字段列表为空"));
        return std::nullopt;
    }
    if (name.isEmpty())
        return std::nullopt;
    // Both markers are filled by one arg call, so a registered name that itself contains %2 is not
    // filled in again.
    return LQSqlStatement {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, definitions.join(", ")), {}
    };
}

// Unlike the create statement, this one fails when the column already exists, so the caller must
// know that it is missing.
std::optional<LQSqlStatement> LQSqlBuilder::spliceAddColumnSQL(
    const QString &table, const QString &column)
{
    const QString name = LQSqlClause::table(table);
    const QString quoted = LQSqlClause::column(table, column);
    if (name.isEmpty() || quoted.isEmpty())
        return std::nullopt;
    return LQSqlStatement { QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(name, quoted),
        {} };
}

std::optional<QVariantMap> LQSqlBuilder::verifyTableDataWithTableName(
    const QString &table, const QVariantMap &row)
{
    const LQTableStructRegistry &registry = LQTableStructRegistry::shared();
    if (table.isEmpty() || row.isEmpty()) {
        LQLog(QStringLiteral("--->校验表和字段失败，表名或数据字典为空"));
        return std::nullopt;
    }
    if (registry.isEmpty()) {
        LQLog(QStringLiteral("--->校验表和字段失败，数据库结构字典为空"));
        return std::nullopt;
    }
    if (!registry.hasTable(table)) {
        LQLog(QStringLiteral("--->校验表和字段失败，没有获取到【%1】表的相关字段信息").arg(table));
        return std::nullopt;
    }
    // The result can be empty when none of the row's columns is registered, so callers test for
    // that as well as for nullopt.
    QVariantMap kept;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (registry.hasColumn(table, it.key()))
            kept.insert(it.key(), it.value());
        else
            LQLog(QStringLiteral("--->校验表和字段警告, %1字段不存在，已过滤该字段数据")
                      .arg(it.key()));
    }
    return kept;
}

std::optional<LQSqlStatement> LQSqlBuilder::spliceInsertSQLWithName(
    const QString &table, const QVariantMap &row)
{
    const std::optional<QVariantMap> kept = verifyTableDataWithTableName(table, row);
    if (!kept || kept->isEmpty()) {
        LQLog(QStringLiteral("--->拼接插入SQL语句错误，表名或数据字典为空"));
        return std::nullopt;
    }
    LQSqlStatement statement;
    QStringList columns;
    QStringList marks;
    // The map iterates in key order, and columns, marks and values grow together, so the nth value
    // belongs to the nth mark: {b: 2, a: 1} gives ([a], [b]) VALUES (?, ?) with 1, 2.
    for (auto it = kept->begin(); it != kept->end(); ++it) {
        columns << LQSqlIdentifier::checkSquareBracketsWithString(it.key());
        marks << QStringLiteral("?");
        statement.values << LQSqlClause::boundText(it.value());
    }
    statement.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(LQSqlIdentifier::checkSquareBracketsWithString(table),
                             columns.join(", "), marks.join(", "));
    return statement;
}

std::optional<LQSqlBuilder::InsertIfAbsent> LQSqlBuilder::spliceInsertIfAbsentSQLWithName(
    const QString &table, const QStringList &columns, const QString &keyName)
{
    const LQTableStructRegistry &registry = LQTableStructRegistry::shared();
    const QString name = LQSqlClause::table(table);
    if (name.isEmpty() || !registry.hasTable(table) || !registry.hasColumn(table, keyName))
        return std::nullopt;
    InsertIfAbsent statement;
    QStringList quoted;
    // Columns the table lacks are dropped from both lists alike; the caller has to bind its values
    // by statement.columns, not by the list it passed in.
    for (const QString &column : columns) {
        if (!registry.hasColumn(table, column))
            continue;
        statement.columns << column;
        quoted << LQSqlIdentifier::checkSquareBracketsWithString(column);
    }
    // Without the key column a row inserted this way could not be found by lookup later, and the
    // same key would be inserted again.
    if (!statement.columns.contains(keyName))
        return std::nullopt;
    const QString marks = QStringList(quoted.size(), QStringLiteral("?")).join(", ");
    // Two statements, not one INSERT ... SELECT ... WHERE NOT EXISTS: an insert
    // whose SELECT reads its own table goes through a temporary table, which
    // costs more than the row itself.
    statement.text
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, quoted.join(", "), marks);
    statement.lookup = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                           .arg(name, LQSqlIdentifier::checkSquareBracketsWithString(keyName));
    statement.quotedTable = name;
    statement.quotedColumns = std::move(quoted);
    return statement;
}

// An empty condition dictionary yields a DELETE without WHERE, which empties the table;
// convertAllWriteSQLArrayWithTableName relies on that. A refused condition returns nullopt
// instead, so it cannot turn into that wider statement.
std::optional<LQSqlStatement> LQSqlBuilder::spliceDeleteSQLWithName(
    const QString &table, const QVariantMap &where)
{
    const QString name = LQSqlClause::table(table);
    if (name.isEmpty()) {
        LQLog(QStringLiteral("--->拼接删除语句失败, 表名为空"));
        return std::nullopt;
    }
    const auto clause = LQSqlClause::spliceSQLWhereWithDictionary(table, where);
    if (!clause)
        return std::nullopt;
    return LQSqlStatement { QStringLiteral("DELETE FROM ") + name + trailing(clause->text),
        clause->values };
}

std::optional<LQSqlStatement> LQSqlBuilder::spliceUpdateSQLWithName(
    const QString &table, const QVariantMap &fields, const QVariantMap &where)
{
    const std::optional<QVariantMap> kept = verifyTableDataWithTableName(table, fields);
    if (!kept || kept->isEmpty()) {
        LQLog(QStringLiteral("--->拼接更新SQL语句错误，表名或者字典数据为空。"));
        return std::nullopt;
    }
    const auto clause = LQSqlClause::spliceSQLWhereWithDictionary(table, where);
    if (!clause)
        return std::nullopt;
    LQSqlStatement statement;
    QStringList sets;
    for (auto it = kept->begin(); it != kept->end(); ++it) {
        sets << LQSqlIdentifier::checkSquareBracketsWithString(it.key()) + QStringLiteral(" = ?");
        statement.values << LQSqlClause::boundText(it.value());
    }
    statement.text
        = QStringLiteral("UPDATE %1 SET %2")
              .arg(LQSqlIdentifier::checkSquareBracketsWithString(table), sets.join(", "))
        + trailing(clause->text);
    // The WHERE values follow the SET values because the marks stand in that order in the text:
    // SET [a] = ?, [b] = ? WHERE [id] = ? binds a, b, id.
    statement.values += clause->values;
    return statement;
}

std::optional<LQSqlStatement> LQSqlBuilder::spliceSelectSQLWithName(const QString &table,
    const QStringList &columns, const QVariantMap &where, const QVariantMap &order, bool isDistinct)
{
    const QString name = LQSqlClause::table(table);
    if (name.isEmpty()) {
        LQLog(QStringLiteral("--->拼接SQL查询语句错误，表名为空"));
        return std::nullopt;
    }
    QStringList picked;
    for (const QString &column : columns) {
        // A blank entry is only skipped, while a refused name below ends the call. If nothing but
        // blanks came in, picked stays empty and the statement selects every column.
        if (column.trimmed().isEmpty()) {
            LQLog(QStringLiteral("--->拼接SQL查询语句错误，部分字段名为空"));
            continue;
        }
        const QString quoted = LQSqlClause::column(table, column);
        if (quoted.isEmpty())
            return std::nullopt;
        picked << quoted;
    }
    const auto clause = LQSqlClause::spliceSQLWhereWithDictionary(table, where);
    if (!clause)
        return std::nullopt;
    // ORDER BY adds no bound values, so the values of the condition are the complete list. A
    // refused order entry is left out and changes only the sorting, unlike a refused condition,
    // which ends the call.
    const QString text = QStringLiteral("SELECT %1%2 FROM %3")
                             .arg(isDistinct ? QStringLiteral("DISTINCT ") : QString(),
                                 picked.isEmpty() ? QStringLiteral("*") : picked.join(", "), name)
        + trailing(clause->text) + trailing(LQSqlClause::spliceOrder(table, order));
    return LQSqlStatement { text, clause->values };
}

std::optional<LQSqlStatement> LQSqlBuilder::spliceCountSQLWithName(
    const QString &table, const QVariantMap &where, bool isDistinct)
{
    const QString name = LQSqlClause::table(table);
    if (name.isEmpty())
        return std::nullopt;
    const auto clause = LQSqlClause::spliceSQLWhereWithDictionary(table, where);
    if (!clause)
        return std::nullopt;
    // Distinct counts distinct rows, which is what the flag is for.
    const QString from = isDistinct
        ? QStringLiteral("(SELECT DISTINCT * FROM %1%2)").arg(name, trailing(clause->text))
        : name + trailing(clause->text);
    // The alias gives the result column one fixed name to read it by in both forms. With two equal
    // rows and one other, the distinct form counts 2 and the plain one 3.
    return LQSqlStatement { QStringLiteral("SELECT COUNT(*) AS [count] FROM ") + from,
        clause->values };
}

std::optional<LQSqlStatement> LQSqlBuilder::convertSelectSQLWithSql(
    const QString &sql, const QVariantList &params)
{
    if (sql.trimmed().isEmpty()) {
        LQLog(QStringLiteral("--->转换查询语句失败，SQL语句为空"));
        return std::nullopt;
    }
    // The number of values must equal the number of marks: for two marks, one value is too few and
    // three are too many. A mark inside quotes, as in LIKE '?', is text and takes no value.
    const int placeholders = placeholderCount(sql);
    if (params.size() > placeholders) {
        LQLog(QStringLiteral("--->转换查询语句失败，参数值过多"));
        return std::nullopt;
    }
    if (params.size() < placeholders) {
        LQLog(QStringLiteral("--->转换查询语句失败，参数值过少"));
        return std::nullopt;
    }
    LQSqlStatement statement { sql, {} };
    for (const QVariant &param : params)
        statement.values << LQSqlClause::boundText(param);
    return statement;
}

std::optional<QVariantMap> LQSqlBuilder::convertWhereDictWithDictionary(
    const QVariantMap &row, const QStringList &keys)
{
    if (row.isEmpty() || keys.isEmpty()) {
        LQLog(QStringLiteral("--->转换条件字典错误，数据字典或主键数组为空"));
        return std::nullopt;
    }
    QVariantMap where;
    for (const QString &key : keys) {
        // A key that is missing or null in the row is left out, and the condition then rests on
        // the other keys alone: keys id and uid with only id present give {id: value}.
        const QVariant value = row.value(key);
        if (key.isEmpty() || !value.isValid() || value.isNull()) {
            LQLog(QStringLiteral("--->转换条件字典错误，获取条件值为空"));
            continue;
        }
        where.insert(key, value);
    }
    if (where.isEmpty()) {
        LQLog(QStringLiteral("--->转换条件字典错误，行数据没有任何主键值，已跳过"));
        return std::nullopt;
    }
    return where;
}

LQSqlStatements LQSqlBuilder::convertWriteSQLArrayWithTableName(
    const QString &table, const QVariantList &rows, const QStringList &keys)
{
    LQSqlStatements statements;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        // Each step runs only if the one before succeeded, and both statements are appended
        // together. A row whose INSERT is refused thus loses its DELETE too, and the stored row
        // stays.
        const auto where = convertWhereDictWithDictionary(row, keys);
        const auto remove = where ? spliceDeleteSQLWithName(table, *where) : std::nullopt;
        const auto insert = remove ? spliceInsertSQLWithName(table, row) : std::nullopt;
        if (!insert) {
            LQLog(QStringLiteral("转换写入SQL语句数组错误，SQL语句为空"));
            continue;
        }
        statements << *remove << *insert;
    }
    return statements;
}

LQSqlStatements LQSqlBuilder::convertAllWriteSQLArrayWithTableName(
    const QString &table, const QVariantList &rows)
{
    const auto remove = spliceDeleteSQLWithName(table, {});
    LQSqlStatements inserts = convertInsertSQLArrayWithTableName(table, rows);
    // Without a single usable INSERT the DELETE is withheld as well, so an empty list of rows does
    // not empty the table. If only some rows are refused, the table is still replaced by the
    // others.
    if (!remove || inserts.isEmpty()) {
        LQLog(QStringLiteral("--->转换写入所有数据SQL语句数组失败，生成的SQL语句为空"));
        return {};
    }
    // The DELETE must come first, or it would remove the rows just inserted.
    inserts.prepend(*remove);
    return inserts;
}

LQSqlStatements LQSqlBuilder::convertInsertSQLArrayWithTableName(
    const QString &table, const QVariantList &rows)
{
    LQSqlStatements statements;
    for (const QVariant &row : rows) {
        // A list entry that is not a map converts to an empty one, which is refused and logged;
        // the other rows are kept.
        if (const auto insert = spliceInsertSQLWithName(table, row.toMap()))
            statements << *insert;
        else
            LQLog(QStringLiteral("--->Dict数组转InsertSQL数组错误，字典拼接SQL语句为空"));
    }
    return statements;
}

LQSqlStatements LQSqlBuilder::convertDeleteSQLArrayWithTableDict(const QVariantMap &tables)
{
    LQSqlStatements statements;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        // An empty condition dictionary gives that table a DELETE without WHERE, so all its rows
        // go.
        if (const auto remove = spliceDeleteSQLWithName(it.key(), it.value().toMap()))
            statements << *remove;
        else
            LQLog(QStringLiteral("--->转表信息字典到DeleteSQL数组失败，拼接删除语句为空"));
    }
    return statements;
}

LQSqlStatements LQSqlBuilder::convertUpdateSQLArrayWithTableName(
    const QString &table, const QVariantList &rows, const QStringList &keys)
{
    LQSqlStatements statements;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        const auto where = convertWhereDictWithDictionary(row, keys);
        const auto update = where ? spliceUpdateSQLWithName(table, row, *where) : std::nullopt;
        if (update)
            statements << *update;
        else
            LQLog(QStringLiteral("--->转换UpdateSQL语句数组错误，拼接SQL语句为空"));
    }
    return statements;
}

LQSqlStatements LQSqlBuilder::convertCreateTableSQLArrayWithDictionary(
    const LQTableStructDict &tables)
{
    LQSqlStatements statements;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (const auto create = spliceCreateTableSQLWithName(it.key(), it.value()))
            statements << *create;
    }
    return statements;
}
