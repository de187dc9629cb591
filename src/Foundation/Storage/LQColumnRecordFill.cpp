/*
 * Works out once per query which columns can feed each field, so that filling a row only walks
 * short index lists.
 */
#include "LQColumnRecordFill.h"

#include "LQBaseModel.h"

#include <algorithm>

QString LQColumnRow::value(const QString &column) const
{
    const qsizetype at = columns.lastIndexOf(column);
    return at < 0 ? QString() : texts.at(at);
}

LQColumnRecordFill::LQColumnRecordFill(const QStringList &fieldNames, const QStringList &columns)
{
    const LQFieldNameIndex index(fieldNames);
    QList<QList<qsizetype>> named(fieldNames.size());
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns.at(c).isNull())
            continue;
        if (const qsizetype field = index.indexOf(columns.at(c)); field >= 0)
            named[field] << c;
    }
    for (qsizetype f = 0; f < fieldNames.size(); ++f) {
        QList<qsizetype> &order = named[f];
        if (order.isEmpty())
            continue;
        // The dictionary keeps the greatest key last in its walk, and a
        // repeated key holds its last column.
        std::stable_sort(order.begin(), order.end(), [&columns](qsizetype a, qsizetype b) {
            // Sorts descending by name, then by position: columns "Name", "name", "Name" naming
            // one field give the order 1, 2, 0.
            return columns.at(b) < columns.at(a) || (columns.at(a) == columns.at(b) && a > b);
        });
        m_fields << Field { fieldNames.at(f), order };
    }
}

void LQColumnRecordFill::fill(LQBaseModel &record, const QStringList &texts) const
{
    for (const Field &field : m_fields) {
        for (const qsizetype c : field.columns) {
            // A NULL passes the field on to its next best column; if all are NULL, the record's
            // field is not touched. texts must be as long as the columns given to the constructor.
            if (!texts.at(c).isNull()) {
                record.setValue(QVariant(texts.at(c)), field.name);
                break;
            }
        }
    }
}
