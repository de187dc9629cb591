#pragma once

#include "IndexPath.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace ui
{

// Works out where each row of a list goes in a batch of updates, as the
// platform defines them: deletions and reloads name rows and sections as
// they were, insertions as they will be. A batch that does not add up to the
// new counts is refused (the list then reloads everything). Its work grows
// with the rows named, not with the rows of the list: a row's new place is
// counted from the deletions and insertions before it.
class TableUpdatePlan
{
public:
    void deleteSection(int section) { m_deletedSections.insert(section); }
    void insertSection(int section) { m_insertedSections.insert(section); }
    void deleteRow(const IndexPath &path) { m_deletedRows[path.section].insert(path.row); }
    void insertRow(const IndexPath &path) { m_insertedRows[path.section].insert(path.row); }
    void reloadRow(const IndexPath &path) { m_reloadedRows.insert(path); }
    bool isEmpty() const;

    // Maps old to new; false when the batch contradicts the counts.
    bool resolve(const std::vector<int> &oldRowCounts, const std::vector<int> &newRowCounts);

    // Where an old row went; none when it was deleted.
    std::optional<IndexPath> newPath(const IndexPath &oldPath) const;
    // Where a new row came from; none when it was inserted.
    std::optional<IndexPath> oldPath(const IndexPath &newPath) const;
    bool isInserted(const IndexPath &newPath) const { return !oldPath(newPath); }
    bool isReloaded(const IndexPath &oldPath) const { return m_reloadedRows.count(oldPath) > 0; }
    // The old section a new one was; -1 when inserted.
    int oldSectionOf(int newSection) const;
    // Rows that survive side by side: `count` old rows from `oldRow` on are
    // the new section's rows from `newRow` on.
    struct Run {
        int newRow = 0;
        int oldRow = 0;
        int count = 0;
    };
    // The survivors of a new section from its old section, in order (none for
    // an inserted section), in as many runs as the rows named split them.
    std::vector<Run> survivorRuns(int newSection) const;
    // The reloaded rows of an old section, in order.
    std::vector<int> reloadedRowsIn(int oldSection) const;
    // The first old row (in order) that survives at or after `from`.
    std::optional<IndexPath> firstSurvivorFrom(const IndexPath &from) const;

private:
    using Rows = std::set<int>; // by section
    static const Rows &rowsIn(const std::map<int, Rows> &rows, int section);

    std::set<int> m_deletedSections;
    std::set<int> m_insertedSections;
    std::map<int, Rows> m_deletedRows; // old rows by old section
    std::map<int, Rows> m_insertedRows; // new rows by new section
    std::set<IndexPath> m_reloadedRows;
    std::vector<int> m_oldCounts;
    std::vector<int> m_newCounts;
    std::vector<int> m_newSectionOf; // -1: deleted
    std::vector<int> m_oldSectionOf; // -1: inserted
};

} // namespace ui
