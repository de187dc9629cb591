/*
 * Collects the named deletions, insertions and reloads, checks them against the row counts before
 * and after, and then translates row positions in both directions. resolve() must succeed before
 * the translations are used, since it stores the counts and pairs surviving sections in order.
 * Rows are not stored as a map: each lookup counts the named rows before the one asked about. Both
 * directions use the same idea, ranking a row among the survivors on one side and finding that
 * rank on the other.
 */
#include "TableUpdatePlan.h"

#include <algorithm>
#include <limits>

namespace ui
{

namespace
{

// The index'th number in [0, count) that is not in taken, or none.
std::optional<int> nthFree(int index, const std::set<int> &taken, int count)
{
    // Each taken number at or below the candidate pushes it up by one, which works because the set
    // is sorted. For index 2 with 0 and 3 taken out of 5, the candidate goes 2, 3, 4.
    int at = index;
    for (const int t : taken) {
        if (t > at)
            break;
        ++at;
    }
    return at < count ? std::optional<int>(at) : std::nullopt;
}

// How many numbers of taken lie below at.
int countBelow(const std::set<int> &taken, int at)
{
    return int(std::distance(taken.begin(), taken.lower_bound(at)));
}

} // namespace

// Sections with no named rows share one empty set, so callers can hold the reference and the maps
// gain no entries from lookups.
const TableUpdatePlan::Rows &TableUpdatePlan::rowsIn(const std::map<int, Rows> &rows, int section)
{
    static const Rows none;
    const auto it = rows.find(section);
    return it == rows.end() ? none : it->second;
}

bool TableUpdatePlan::isEmpty() const
{
    return m_deletedSections.empty() && m_insertedSections.empty() && m_deletedRows.empty()
        && m_insertedRows.empty() && m_reloadedRows.empty();
}

// Checks sections first, because the row checks need the pairing of old and new sections. After a
// false result the mappings may be half filled and mustn't be used.
bool TableUpdatePlan::resolve(
    const std::vector<int> &oldRowCounts, const std::vector<int> &newRowCounts)
{
    m_oldCounts = oldRowCounts;
    m_newCounts = newRowCounts;
    const int oldSections = int(oldRowCounts.size());
    const int newSections = int(newRowCounts.size());
    for (int s : m_deletedSections)
        if (s < 0 || s >= oldSections)
            return false;
    for (int s : m_insertedSections)
        if (s < 0 || s >= newSections)
            return false;

    // Surviving old sections fill the new places that were not inserted.
    m_newSectionOf.assign(size_t(oldSections), -1);
    m_oldSectionOf.assign(size_t(newSections), -1);
    int next = 0;
    for (int s = 0; s < oldSections; ++s) {
        if (m_deletedSections.count(s))
            continue;
        while (next < newSections && m_insertedSections.count(next))
            ++next;
        if (next >= newSections)
            return false;
        m_newSectionOf[size_t(s)] = next;
        m_oldSectionOf[size_t(next)] = s;
        ++next;
    }
    // Inserted sections at the end are skipped here. A place still left over is a new section that
    // the batch never mentioned, so the batch is refused.
    while (next < newSections && m_insertedSections.count(next))
        ++next;
    if (next != newSections)
        return false;

    // A row set exists only once a row was put in it, so its first and last members can be read.
    // As it is sorted, checking those two covers the rest.
    for (const auto &[section, rows] : m_deletedRows)
        if (section < 0 || section >= oldSections || *rows.begin() < 0
            || *rows.rbegin() >= oldRowCounts[size_t(section)])
            return false;
    for (const auto &[section, rows] : m_insertedRows)
        if (section < 0 || section >= newSections || *rows.begin() < 0
            || *rows.rbegin() >= newRowCounts[size_t(section)]
            || m_insertedSections.count(section)) // rows of a new section come with it
            return false;

    // Each surviving section: its rows less the deleted ones, with the
    // inserted ones, make exactly the new count.
    for (int s = 0; s < oldSections; ++s) {
        const int to = m_newSectionOf[size_t(s)];
        if (to < 0)
            continue;
        // A section of 5 rows with 2 deleted and 1 inserted must now have 4.
        const int survivors = oldRowCounts[size_t(s)] - int(rowsIn(m_deletedRows, s).size());
        if (survivors + int(rowsIn(m_insertedRows, to).size()) != newRowCounts[size_t(to)])
            return false;
    }
    return true;
}

std::optional<IndexPath> TableUpdatePlan::newPath(const IndexPath &oldPath) const
{
    if (oldPath.section < 0 || oldPath.section >= int(m_newSectionOf.size()) || oldPath.row < 0
        || oldPath.row >= m_oldCounts[size_t(oldPath.section)])
        return std::nullopt;
    const int to = m_newSectionOf[size_t(oldPath.section)];
    const Rows &deleted = rowsIn(m_deletedRows, oldPath.section);
    if (to < 0 || deleted.count(oldPath.row))
        return std::nullopt;
    // With old row 1 deleted and new row 0 inserted, old row 3 is survivor number 2 and lands on
    // new row 3, the third place that no insertion took.
    const int survivor = oldPath.row - countBelow(deleted, oldPath.row);
    const auto row = nthFree(survivor, rowsIn(m_insertedRows, to), m_newCounts[size_t(to)]);
    return row ? std::optional<IndexPath>(IndexPath { to, *row }) : std::nullopt;
}

std::optional<IndexPath> TableUpdatePlan::oldPath(const IndexPath &newPath) const
{
    if (newPath.section < 0 || newPath.section >= int(m_oldSectionOf.size()) || newPath.row < 0
        || newPath.row >= m_newCounts[size_t(newPath.section)])
        return std::nullopt;
    const int from = m_oldSectionOf[size_t(newPath.section)];
    const Rows &inserted = rowsIn(m_insertedRows, newPath.section);
    if (from < 0 || inserted.count(newPath.row))
        return std::nullopt;
    // The same steps with the roles exchanged: rank among the rows not inserted, then find that
    // rank among the old rows not deleted.
    const int survivor = newPath.row - countBelow(inserted, newPath.row);
    const auto row = nthFree(survivor, rowsIn(m_deletedRows, from), m_oldCounts[size_t(from)]);
    return row ? std::optional<IndexPath>(IndexPath { from, *row }) : std::nullopt;
}

int TableUpdatePlan::oldSectionOf(int newSection) const
{
    return newSection >= 0 && newSection < int(m_oldSectionOf.size())
        ? m_oldSectionOf[size_t(newSection)]
        : -1;
}

// Walks old and new rows side by side, stepping over a named row on its own side only. With 5 old
// rows, old row 1 deleted and new row 3 inserted, the runs (new, old, count) are (0, 0, 1), (1, 2,
// 2) and (4, 4, 1).
std::vector<TableUpdatePlan::Run> TableUpdatePlan::survivorRuns(int newSection) const
{
    std::vector<Run> runs;
    const int from = oldSectionOf(newSection);
    if (from < 0)
        return runs;
    // The survivors pair up in order; a run ends at the next row named.
    const Rows &inserted = rowsIn(m_insertedRows, newSection);
    const Rows &deleted = rowsIn(m_deletedRows, from);
    auto nextInserted = inserted.begin();
    auto nextDeleted = deleted.begin();
    const int newCount = m_newCounts[size_t(newSection)];
    const int oldCount = m_oldCounts[size_t(from)];
    int row = 0;
    int old = 0;
    while (row < newCount && old < oldCount) {
        if (nextInserted != inserted.end() && *nextInserted == row) {
            ++nextInserted;
            ++row;
            continue;
        }
        if (nextDeleted != deleted.end() && *nextDeleted == old) {
            ++nextDeleted;
            ++old;
            continue;
        }
        // Both next named rows lie ahead at this point, so the count is at least 1 and the loop
        // moves on.
        int count = std::min(newCount - row, oldCount - old);
        if (nextInserted != inserted.end())
            count = std::min(count, *nextInserted - row);
        if (nextDeleted != deleted.end())
            count = std::min(count, *nextDeleted - old);
        runs.push_back({ row, old, count });
        row += count;
        old += count;
    }
    return runs;
}

std::vector<int> TableUpdatePlan::reloadedRowsIn(int oldSection) const
{
    std::vector<int> rows;
    // Starting from the smallest possible row finds the section's first entry. This needs
    // IndexPath to sort by section and then by row.
    for (auto it = m_reloadedRows.lower_bound({ oldSection, std::numeric_limits<int>::min() });
         it != m_reloadedRows.end() && it->section == oldSection; ++it)
        rows.push_back(it->row);
    return rows;
}

std::optional<IndexPath> TableUpdatePlan::firstSurvivorFrom(const IndexPath &from) const
{
    for (int s = std::max(0, from.section); s < int(m_newSectionOf.size()); ++s) {
        if (m_newSectionOf[size_t(s)] < 0)
            continue;
        const Rows &deleted = rowsIn(m_deletedRows, s);
        int row = s == from.section ? std::max(0, from.row) : 0;
        // Steps over a block of deleted rows: from row 2 with 2 and 3 deleted, it stops at 4. If
        // that is past the section's end, the search goes on at row 0 of the next surviving
        // section.
        for (auto it = deleted.lower_bound(row); it != deleted.end() && *it == row; ++it)
            ++row;
        if (row < m_oldCounts[size_t(s)])
            return IndexPath { s, row };
    }
    return std::nullopt;
}

} // namespace ui
