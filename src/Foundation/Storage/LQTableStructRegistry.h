#pragma once

#include "LQDBTypes.h"

#include <optional>

// The tables this login may write into, with their columns. Filled by table
// creation and by the whole-file check; emptied at every login so one user's
// tables never reach the next user's file.
class LQTableStructRegistry
{
public:
    static LQTableStructRegistry &shared();

    void reset();
    bool isEmpty() const { return !m_made; }
    void registerTable(const QString &table, const QStringList &columns);
    void registerTables(const LQTableStructDict &tables);

    const LQTableStructDict &tables() const { return m_tables; }
    std::optional<QStringList> columns(const QString &table) const;
    bool hasTable(const QString &table) const { return m_tables.contains(table); }
    // SQLite compares column names without letter case; so do we.
    bool hasColumn(const QString &table, const QString &column) const;

private:
    LQTableStructDict m_tables;
    bool m_made = false;
};
