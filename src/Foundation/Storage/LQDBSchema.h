#pragma once

#include "LQBaseModel.h"
#include "LQDBTypes.h"

// Table creation and the repair passes that bring a file up to the tables
// and columns this version writes. Columns are only ever added; names are
// compared without letter case, as SQLite does.
class LQDBSchema
{
public:
    // Registers the tables, then creates the missing ones in one transaction;
    // with isVerify the table check runs on them afterwards.
    static bool createMultiTableWithDictionary(
        const LQTableStructDict &tables, bool isVerify = false);
    static void createMultiTableWithDictionary(
        const LQTableStructDict &tables, bool isVerify, LQDBSuccess success, LQDBFailure failure);
    static void createMultiTableWithDictionary(
        const LQTableStructDict &tables, LQDBSuccess success, LQDBFailure failure)
    {
        createMultiTableWithDictionary(tables, false, std::move(success), std::move(failure));
    }
    static bool createTableWithName(
        const QString &table, const QStringList &columns, bool isVerify = false);
    // The dictionary's keys are the columns (in key order); its values play no part.
    static bool createTableWithName(const QString &table, const QVariantMap &fieldInfoDict);
    template <class M> static bool createTableWithMode(const QString &table, bool isVerify = false)
    {
        return createTableWithName(table, LQBaseModel::allPropertyNames<M>(), isVerify);
    }
    // The record's fields as columns; the table named by the record's class
    // (LQDBHelper::getTableNameWithClass) unless one is given.
    static bool createTableWithMode(const LQBaseModel &model);
    static bool createTableWithMode(
        const LQBaseModel &model, const QString &table, bool isVerify = false);

    // Up to three passes: add missing tables and columns of the given tables.
    static bool verifyTableStructWithStructDict(const LQTableStructDict &tables);
    // Up to three passes over every registered table; a clean pass registers
    // every table of the file (earlier conversations' tables included).
    static bool verifyBatabaseStruct();

private:
    static constexpr int kMaxPasses = 3;
    // One pass against the given present structure; true when it repaired something.
    static bool repairPass(
        int pass, const LQTableStructDict &wanted, const LQTableStructDict &present);
};
