#pragma once

#include "SqlStatement.h"

#include <QMap>
#include <QStringList>

#include <functional>

// The shapes the storage layer passes around.
using LQSqlStatement = platform::SqlStatement;
using LQSqlStatements = QList<platform::SqlStatement>;
using LQRows = platform::SqlRows;
// Table name -> its column names, in order.
using LQTableStructDict = QMap<QString, QStringList>;

using LQDBSuccess = std::function<void()>;
using LQDBFailure = std::function<void()>;
using LQDBRowsSuccess = std::function<void(const LQRows &rows)>;
// One row of a query as its texts in column order (a null QString for NULL),
// with the result's column names.
using LQDBRowReader = std::function<void(const QStringList &columns, const QStringList &texts)>;
