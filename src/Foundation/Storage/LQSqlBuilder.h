#pragma once

#include "LQDBTypes.h"

#include <QVariantMap>

#include <optional>

// The statements of the generic table layer. Every value is a bound value,
// every name is checked and bracketed; nothing here runs a statement. INSERT
// and UPDATE keep only the registered columns of a registered table.
class LQSqlBuilder
{
public:
    static std::optional<LQSqlStatement> spliceCreateTableSQLWithName(
        const QString &table, const QStringList &columns);
    static std::optional<LQSqlStatement> spliceAddColumnSQL(
        const QString &table, const QString &column);
    static std::optional<LQSqlStatement> spliceInsertSQLWithName(
        const QString &table, const QVariantMap &row);
    // INSERT of the given columns the table has (the values are the columns'
    // in order), run only when lookup, given the key value, finds no row.
    struct InsertIfAbsent {
        QString text;
        QStringList columns;
        QString lookup;
        // The table's and the columns' names as the statements write them.
        QString quotedTable;
        QStringList quotedColumns;
    };
    static std::optional<InsertIfAbsent> spliceInsertIfAbsentSQLWithName(
        const QString &table, const QStringList &columns, const QString &keyName);
    static std::optional<LQSqlStatement> spliceDeleteSQLWithName(
        const QString &table, const QVariantMap &where);
    static std::optional<LQSqlStatement> spliceUpdateSQLWithName(
        const QString &table, const QVariantMap &fields, const QVariantMap &where);
    static std::optional<LQSqlStatement> spliceSelectSQLWithName(const QString &table,
        const QStringList &columns, const QVariantMap &where, const QVariantMap &order,
        bool isDistinct);
    static std::optional<LQSqlStatement> spliceCountSQLWithName(
        const QString &table, const QVariantMap &where, bool isDistinct);
    // A caller's own text whose "?" placeholders take the parameters as bound
    // values (so a LIKE pattern is written "LIKE ?" with the pattern as value).
    static std::optional<LQSqlStatement> convertSelectSQLWithSql(
        const QString &sql, const QVariantList &params);

    // The row without the columns its table lacks; nullopt for an unregistered table.
    static std::optional<QVariantMap> verifyTableDataWithTableName(
        const QString &table, const QVariantMap &row);
    // The condition that names this row by its key columns. A row lacking
    // every key value gets none: its DELETE or UPDATE would hit every row.
    static std::optional<QVariantMap> convertWhereDictWithDictionary(
        const QVariantMap &row, const QStringList &keys);

    // DELETE by the row's key, then INSERT, per row in order.
    static LQSqlStatements convertWriteSQLArrayWithTableName(
        const QString &table, const QVariantList &rows, const QStringList &keys);
    // DELETE of every row, then INSERT of each given row.
    static LQSqlStatements convertAllWriteSQLArrayWithTableName(
        const QString &table, const QVariantList &rows);
    static LQSqlStatements convertInsertSQLArrayWithTableName(
        const QString &table, const QVariantList &rows);
    // One DELETE per table of {table: condition dictionary}.
    static LQSqlStatements convertDeleteSQLArrayWithTableDict(const QVariantMap &tables);
    // One UPDATE per row, setting all its columns where its key columns match.
    static LQSqlStatements convertUpdateSQLArrayWithTableName(
        const QString &table, const QVariantList &rows, const QStringList &keys);
    // Per table: "CREATE TABLE IF NOT EXISTS"; refused entries are left out.
    static LQSqlStatements convertCreateTableSQLArrayWithDictionary(
        const LQTableStructDict &tables);
};
