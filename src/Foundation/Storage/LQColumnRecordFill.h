#pragma once

#include "LQFieldNameIndex.h"

#include <QList>
#include <QStringList>

class LQBaseModel;

// One row of a query: its texts in column order, a null QString for NULL.
struct LQColumnRow {
    const QStringList &columns;
    const QStringList &texts;
    // The last column of that name; a null QString for NULL or no such column.
    QString value(const QString &column) const;
};

// Fills records from a query's rows by column index, as
// LQBaseModel::setValueWithDict fills them from the row's dictionary (NULL
// columns absent): per field, of the non-NULL columns naming it, the greatest
// name wins, of equal names the last. Made once per query from the record's
// field names and the result's columns, so no row needs a dictionary.
class LQColumnRecordFill
{
public:
    LQColumnRecordFill(const QStringList &fieldNames, const QStringList &columns);
    void fill(LQBaseModel &record, const QStringList &texts) const;

private:
    struct Field {
        QString name;
        QList<qsizetype> columns; // the columns naming it, best first
    };
    QList<Field> m_fields;
};
