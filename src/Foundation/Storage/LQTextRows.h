#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QStringList>

#include <string>
#include <vector>

// Rows of UTF-8 texts held flat in one buffer, each row as the columns it
// sets (the others NULL): a burst of pushed messages without a list of every
// column nor an allocation per text, ready to be bound as they are.
class LQTextRows
{
public:
    // Appends a row of texts by column (a null text: not set), copying their
    // bytes, and leaves the row all null, ready for the next one.
    void take(QByteArrayList &row);
    // The same for a row of texts (an empty text stays apart from NULL).
    void take(const QStringList &row);
    // The texts as UTF-8 into utf8 (as long), NULL kept apart from empty.
    static void toUtf8(const QStringList &texts, QByteArrayList &utf8);
    qsizetype size() const { return qsizetype(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    // The text row sets in column; a null view when it sets none. Views stay
    // valid until the next take.
    QByteArrayView text(qsizetype row, qsizetype column) const;
    // Calls each(column, text) for every column the row sets, in column order.
    template <class Each> void forEach(qsizetype row, Each each) const
    {
        const size_t end = row + 1 < size() ? m_starts[size_t(row + 1)] : m_entries.size();
        for (size_t at = m_starts[size_t(row)]; at < end; ++at)
            each(m_entries[at].column, view(m_entries[at]));
    }

private:
    struct Entry {
        qsizetype column;
        qsizetype at; // in m_bytes
        qsizetype size;
    };
    // Never null: an empty text is set, not NULL.
    QByteArrayView view(const Entry &entry) const
    {
        return { m_bytes.data() + entry.at, entry.size };
    }

    std::vector<size_t> m_starts; // where each row's entries begin
    std::vector<Entry> m_entries;
    std::string m_bytes;
};
