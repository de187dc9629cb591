#pragma once

#include "LQBaseModel.h"
#include "LQColumnRecordFill.h"
#include "LQDBTypes.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The generic table layer: rows are dictionaries of text (or records, whose
// field names are the columns), conditions are dictionaries (LQSqlClause),
// writes are delete-then-insert by key, and every call's statements run in
// one transaction on the database queue. The forms with callbacks return at
// once and answer on the main thread.
class LQDBHelper
{
public:
    // --- pass-throughs -------------------------------------------------------
    static bool initDataBaseWithName(const QString &name);
    static bool deleteDataBaseWithName(const QString &name);
    static LQTableStructDict getDBStructDict();
    static QStringList getTableStructWithTableName(const QString &table);
    static bool addColumnToTableWithTableName(const QString &table, const QString &column);

    // The class name without "LQ" and "Model", with "Table": LQVevOzevAnchorModel ->
    // VevOzevAnchorTable.
    static QString getTableNameWithClass(const LQBaseModel &model);
    static QString getTableNameWithClassName(QString className);
    template <class M>
    static QVariantList convertDictArrayWithModeArray(const QList<std::shared_ptr<M>> &models)
    {
        QVariantList rows;
        for (const auto &model : models) {
            const QVariantMap row = model ? model->getDictionary() : QVariantMap();
            if (!row.isEmpty())
                rows << row;
        }
        return rows;
    }

    // --- writes: delete-then-insert by key ------------------------------------
    static bool writeModeToTableWithMode(const LQBaseModel &model, const QString &keyName);
    static bool writeModeToTableWithMode(
        const LQBaseModel &model, const QString &table, const QString &keyName);
    static bool writeDictToTableWithName(
        const QString &table, const QVariantMap &row, const QString &keyName);
    static bool writeDictToTableWithName(
        const QString &table, const QVariantMap &row, const QVariantMap &where);
    static bool writeMultiDictToTableWithName(
        const QString &table, const QVariantList &rows, const QString &keyName);
    static bool writeMultiDictToTableWithName(
        const QString &table, const QVariantList &rows, const QStringList &keyArray);
    static void writeMultiDictToTableWithName(const QString &table, const QVariantList &rows,
        const QString &keyName, LQDBSuccess success, LQDBFailure failure);
    template <class M>
    static bool writeMultiModeToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models, const QString &keyName)
    {
        return writeMultiDictToTableWithName(table, convertDictArrayWithModeArray(models), keyName);
    }
    template <class M>
    static bool writeMultiModeToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models, const QStringList &keyArray)
    {
        return writeMultiDictToTableWithName(
            table, convertDictArrayWithModeArray(models), keyArray);
    }
    template <class M>
    static void writeMultiModeToTableWithName(const QString &table,
        const QList<std::shared_ptr<M>> &models, const QString &keyName, LQDBSuccess success,
        LQDBFailure failure)
    {
        writeMultiDictToTableWithName(table, convertDictArrayWithModeArray(models), keyName,
            std::move(success), std::move(failure));
    }
    // The table then holds exactly the given rows.
    static bool writeAllDictToTableWithName(const QString &table, const QVariantList &rows);
    static void writeAllDictToTableWithName(
        const QString &table, const QVariantList &rows, LQDBSuccess success, LQDBFailure failure);
    template <class M>
    static bool writeAllModeToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models)
    {
        return writeAllDictToTableWithName(table, convertDictArrayWithModeArray(models));
    }
    template <class M>
    static void writeAllModeToTableWithName(const QString &table,
        const QList<std::shared_ptr<M>> &models, LQDBSuccess success, LQDBFailure failure)
    {
        writeAllDictToTableWithName(
            table, convertDictArrayWithModeArray(models), std::move(success), std::move(failure));
    }

    // --- inserts ----------------------------------------------------------------
    // Inserts each record whose key value the table does not hold yet (nor an
    // earlier record of the call): a stored row is never replaced. One
    // statement per table, prepared once and kept; absent fields bind NULL.
    template <class M>
    static bool insertMultiModeIfAbsentToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models, const QString &keyName)
    {
        QList<const LQBaseModel *> records;
        records.reserve(models.size());
        for (const auto &model : models) {
            if (model)
                records << model.get();
        }
        return insertRecordsIfAbsent(table, records, keyName);
    }

    // The same for rows of text already in the order of columns (a null text
    // is NULL): no record and no QVariant per value.
    static bool insertTextRowsIfAbsentToTableWithName(const QString &table,
        const QStringList &columns, const QList<QStringList> &rows, const QString &keyName);

    // Plain inserts: nothing stored is deleted first; a table this run has not
    // registered takes nothing.
    static bool insertModeToTableWithMode(const LQBaseModel &model);
    static bool insertModeToTableWithName(const QString &table, const LQBaseModel &model);
    static bool insertDictToTableWithName(const QString &table, const QVariantMap &row);
    static bool insertMultiDictToTableWithName(const QString &table, const QVariantList &rows);
    static void insertMultiDictToTableWithName(
        const QString &table, const QVariantList &rows, LQDBSuccess success, LQDBFailure failure);
    template <class M>
    static bool insertMultiModeToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models)
    {
        return insertMultiDictToTableWithName(table, convertDictArrayWithModeArray(models));
    }
    template <class M>
    static void insertMultiModeToTableWithName(const QString &table,
        const QList<std::shared_ptr<M>> &models, LQDBSuccess success, LQDBFailure failure)
    {
        insertMultiDictToTableWithName(
            table, convertDictArrayWithModeArray(models), std::move(success), std::move(failure));
    }

    // --- deletes (no condition: every row) ---------------------------------------
    static bool deleteAllDataFromTableWithName(const QString &table);
    static bool deleteDataFromTableWithName(const QString &table, const QVariantMap &where);
    static void deleteAllDataFromTableWithName(
        const QString &table, LQDBSuccess success, LQDBFailure failure);
    static void deleteDataFromTableWithName(
        const QString &table, const QVariantMap &where, LQDBSuccess success, LQDBFailure failure);
    // {table: condition dictionary}; every table's delete in one transaction.
    static bool deleteMultiTableDataWithTableDict(const QVariantMap &tables);
    static void deleteMultiTableDataWithTableDict(
        const QVariantMap &tables, LQDBSuccess success, LQDBFailure failure);

    // --- updates: set the given columns of the matching rows -----------------------
    static bool updateModeToTableWithMode(const LQBaseModel &model, const QString &keyName);
    static bool updateModeToTableWithName(
        const QString &table, const LQBaseModel &model, const QString &keyName);
    static bool updateDictToTableWithName(
        const QString &table, const QVariantMap &row, const QString &keyName);
    static bool updateDictToTableWithName(
        const QString &table, const QVariantMap &fields, const QVariantMap &where);
    static bool updateMultiDataToTableWithName(
        const QString &table, const QVariantList &rows, const QStringList &keyArray);
    static void updateMultiDataToTableWithName(const QString &table, const QVariantList &rows,
        const QString &keyName, LQDBSuccess success, LQDBFailure failure);
    template <class M>
    static bool updateMultiDataToTableWithName(
        const QString &table, const QList<std::shared_ptr<M>> &models, const QString &keyName)
    {
        return updateMultiDataToTableWithName(
            table, convertDictArrayWithModeArray(models), QStringList { keyName });
    }

    // --- selects: rows, or nullopt when the query could not run ----------------------
    static std::optional<LQRows> selectDataWithName(
        const QString &table, const QVariantMap &where = {}, bool isDistinct = true);
    static std::optional<LQRows> selectDataWithName(
        const QString &table, const QVariantMap &where, const QVariantMap &order, bool isDistinct);
    static std::optional<LQRows> selectDataWithName(const QString &table,
        const QStringList &columns, const QVariantMap &where, const QVariantMap &order,
        bool isDistinct);
    static void selectDataWithName(const QString &table, const QStringList &columns,
        const QVariantMap &where, const QVariantMap &order, bool isDistinct,
        LQDBRowsSuccess success, LQDBFailure failure);
    // The caller's own text; its "?" placeholders take params as bound values.
    static std::optional<LQRows> selectDataWithSql(const QString &sql, const QVariantList &params);
    static void selectDataWithSql(const QString &sql, const QVariantList &params,
        LQDBRowsSuccess success, LQDBFailure failure);

    // The same rows as records, each filled as initWithJsonDict fills it from
    // the row's dictionary but read by column, without one; adjust, when
    // given, then sees each record with its row (on the database's thread
    // while the caller waits: it touches nothing but the record). nullopt
    // when the query could not run.
    template <class M> using LQRowAdjust = std::function<void(M &record, const LQColumnRow &row)>;
    template <class M>
    static std::optional<QList<std::shared_ptr<M>>> selectModelsWithName(const QString &table,
        const QVariantMap &where = {}, const QVariantMap &order = {}, bool isDistinct = true)
    {
        return selectModels<M>(selectStatement(table, {}, where, order, isDistinct), {});
    }
    template <class M>
    static std::optional<QList<std::shared_ptr<M>>> selectModelsWithSql(
        const QString &sql, const QVariantList &params, const LQRowAdjust<M> &adjust = {})
    {
        return selectModels<M>(sqlStatement(sql, params), adjust);
    }

    // 0 when the query fails.
    static int selectDataCountWithName(
        const QString &table, const QVariantMap &where, bool isDistinct = false);
    // The column's text in the first matching row; a null QString when none.
    static QString selectDataStringWithName(
        const QString &table, const QString &column, const QVariantMap &where);

private:
    template <class M>
    static std::optional<QList<std::shared_ptr<M>>> selectModels(
        const std::optional<LQSqlStatement> &statement, const LQRowAdjust<M> &adjust)
    {
        QList<std::shared_ptr<M>> models;
        const auto next
            = [&models]() -> LQBaseModel & { return *models.emplace_back(std::make_shared<M>()); };
        const auto adjustLast = [&](const LQColumnRow &row) { adjust(*models.last(), row); };
        if (!selectRecords(statement, LQBaseModel::allPropertyNames<M>(), next,
                adjust ? RowSeen(adjustLast) : RowSeen()))
            return std::nullopt;
        return models;
    }
    using RowSeen = std::function<void(const LQColumnRow &row)>;
    // One record from next per row, filled by column; seen after each.
    static bool selectRecords(const std::optional<LQSqlStatement> &statement,
        const QStringList &fieldNames, const std::function<LQBaseModel &()> &next,
        const RowSeen &seen);
    // nullopt (logged) for an empty table name or a condition that is refused.
    static std::optional<LQSqlStatement> selectStatement(const QString &table,
        const QStringList &columns, const QVariantMap &where, const QVariantMap &order,
        bool isDistinct);
    static std::optional<LQSqlStatement> sqlStatement(
        const QString &sql, const QVariantList &params);
    static bool insertRecordsIfAbsent(
        const QString &table, const QList<const LQBaseModel *> &records, const QString &keyName);
    static bool runSync(const LQSqlStatements &statements, const QString &emptyMessage);
    static void runAsync(const LQSqlStatements &statements, const QString &emptyMessage,
        LQDBSuccess success, LQDBFailure failure);
};
