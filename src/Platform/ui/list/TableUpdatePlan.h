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
// new counts is refused (the list then reloads everything).
class TableUpdatePlan
{
public:
    void deleteSection(int section) { m_deletedSections.insert(section); }
    void insertSection(int section) { m_insertedSections.insert(section); }
    void deleteRow(const IndexPath &path) { m_deletedRows.insert(path); }
    void insertRow(const IndexPath &path) { m_insertedRows.insert(path); }
    void reloadRow(const IndexPath &path) { m_reloadedRows.insert(path); }
    bool isEmpty() const;

    // Maps old to new; false when the batch contradicts the counts.
    bool resolve(const std::vector<int> &oldRowCounts, const std::vector<int> &newRowCounts);

    // Where an old row went; none when it was deleted.
    std::optional<IndexPath> newPath(const IndexPath &oldPath) const;
    // Where a new row came from; none when it was inserted.
    std::optional<IndexPath> oldPath(const IndexPath &newPath) const;
    bool isInserted(const IndexPath &newPath) const;
    bool isReloaded(const IndexPath &oldPath) const { return m_reloadedRows.count(oldPath) > 0; }
    // The first old row (in order) that survives at or after `from`.
    std::optional<IndexPath> firstSurvivorFrom(const IndexPath &from) const;

private:
    std::set<int> m_deletedSections;
    std::set<int> m_insertedSections;
    std::set<IndexPath> m_deletedRows;
    std::set<IndexPath> m_insertedRows;
    std::set<IndexPath> m_reloadedRows;
    std::map<IndexPath, IndexPath> m_oldToNew;
    std::map<IndexPath, IndexPath> m_newToOld;
};

} // namespace ui
