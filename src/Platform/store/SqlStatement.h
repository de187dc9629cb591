#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace platform
{

// One SQL statement with its "?" placeholders and the values bound to them,
// in order. Values never become part of the text.
struct SqlStatement {
    QString text;
    QVariantList values;
};

using SqlRow = QVariantMap; // column name -> text; NULL columns are absent
using SqlRows = QList<SqlRow>;

} // namespace platform
