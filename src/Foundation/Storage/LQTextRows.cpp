/*
 * Packs rows into three flat arrays: the bytes of the texts, an entry per set column, and the
 * index where each row's entries begin.
 */
#include "LQTextRows.h"

void LQTextRows::take(QByteArrayList &row)
{
    // Recorded before the entries, so a row that sets nothing still counts in size().
    m_starts.push_back(m_entries.size());
    for (qsizetype column = 0; column < row.size(); ++column) {
        const QByteArray &text = row.at(column);
        if (text.isNull())
            continue;
        m_entries.push_back({ column, qsizetype(m_bytes.size()), text.size() });
        m_bytes.append(text.constData(), size_t(text.size()));
        row[column] = QByteArray();
    }
}

void LQTextRows::take(const QStringList &row)
{
    QByteArrayList utf8(row.size());
    toUtf8(row, utf8);
    take(utf8);
}

void LQTextRows::toUtf8(const QStringList &texts, QByteArrayList &utf8)
{
    utf8.resize(texts.size());
    for (qsizetype at = 0; at < texts.size(); ++at) {
        // The slot of a null text is not touched, so a reused utf8 must come in with its slots
        // null.
        if (texts.at(at).isNull())
            continue;
        const QByteArray text = texts.at(at).toUtf8();
        utf8[at] = text.isNull() ? QByteArray("") : text;
    }
}

QByteArrayView LQTextRows::text(qsizetype row, qsizetype column) const
{
    QByteArrayView found;
    forEach(row, [&](qsizetype at, QByteArrayView text) {
        if (at == column)
            found = text;
    });
    return found;
}
