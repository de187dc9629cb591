/*
 * Keeps one map from table name to column list for the whole process, with a flag that tells a
 * registry nobody has filled from one filled with nothing.
 */
#include "LQTableStructRegistry.h"

LQTableStructRegistry &LQTableStructRegistry::shared()
{
    static LQTableStructRegistry registry;
    return registry;
}

void LQTableStructRegistry::reset()
{
    m_tables.clear();
    m_made = false;
}

void LQTableStructRegistry::registerTable(const QString &table, const QStringList &columns)
{
    m_made = true;
    m_tables.insert(table, columns);
}

void LQTableStructRegistry::registerTables(const LQTableStructDict &tables)
{
    // Set even for an empty dictionary, so isEmpty() turns false although tables() holds nothing.
    m_made = true;
    for (auto it = tables.begin(); it != tables.end(); ++it)
        m_tables.insert(it.key(), it.value());
}

std::optional<QStringList> LQTableStructRegistry::columns(const QString &table) const
{
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd())
        return std::nullopt;
    return *it;
}

bool LQTableStructRegistry::hasColumn(const QString &table, const QString &column) const
{
    // An unknown table yields an empty list, hence false.
    return m_tables.value(table).contains(column, Qt::CaseInsensitive);
}
