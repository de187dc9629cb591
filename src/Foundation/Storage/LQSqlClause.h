#pragma once

#include "LQDBTypes.h"

#include <QVariantMap>

#include <optional>

// Condition and order clauses from dictionaries. Column names are checked
// (a registered column of the table or a plain name) and bracketed; values
// become bound text. Grammar of a condition dictionary, entries in key order:
//   "column": value                  [column] = ?          joined with AND
//   "andwhere": {column: value, ...}  each joined with AND
//   "orwhere":  {column: value, ...}  each joined with OR
//   "": LQRawSqlCondition            (raw text), joined with AND
// Anything refused refuses the whole clause (nullopt), never a wider one.
class LQSqlClause
{
public:
    static std::optional<LQSqlStatement> spliceSQLWhereWithDictionary(
        const QString &table, const QVariantMap &where);
    // "ORDER BY [a] ASC, [b] DESC"; entries that are not ASC/DESC are skipped.
    static QString spliceOrder(const QString &table, const QVariantMap &order);

    // A column name fit for this table's SQL, bracketed; empty when refused.
    static QString column(const QString &table, const QString &name);
    // A table name fit for SQL, bracketed; empty when refused.
    static QString table(const QString &name);
    // A value as the text that is bound (numbers as their decimal text).
    static QVariant boundText(const QVariant &value);
};
