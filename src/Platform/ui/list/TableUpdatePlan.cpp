#include "TableUpdatePlan.h"

namespace ui
{

bool TableUpdatePlan::isEmpty() const
{
    return m_deletedSections.empty() && m_insertedSections.empty() && m_deletedRows.empty()
        && m_insertedRows.empty() && m_reloadedRows.empty();
}

bool TableUpdatePlan::resolve(
    const std::vector<int> &oldRowCounts, const std::vector<int> &newRowCounts)
{
    m_oldToNew.clear();
    m_newToOld.clear();
    const int oldSections = int(oldRowCounts.size());
    const int newSections = int(newRowCounts.size());
    for (int s : m_deletedSections)
        if (s < 0 || s >= oldSections)
            return false;
    for (int s : m_insertedSections)
        if (s < 0 || s >= newSections)
            return false;

    // Surviving old sections fill the new places that were not inserted.
    std::vector<int> sectionMap(oldSections, -1);
    int next = 0;
    for (int s = 0; s < oldSections; ++s) {
        if (m_deletedSections.count(s))
            continue;
        while (next < newSections && m_insertedSections.count(next))
            ++next;
        if (next >= newSections)
            return false;
        sectionMap[s] = next++;
    }
    while (next < newSections && m_insertedSections.count(next))
        ++next;
    if (next != newSections)
        return false;

    for (const IndexPath &p : m_deletedRows)
        if (p.section < 0 || p.section >= oldSections || p.row < 0
            || p.row >= oldRowCounts[p.section])
            return false;
    for (const IndexPath &p : m_insertedRows)
        if (p.section < 0 || p.section >= newSections || p.row < 0
            || p.row >= newRowCounts[p.section])
            return false;

    for (int s = 0; s < oldSections; ++s) {
        const int to = sectionMap[s];
        if (to < 0)
            continue;
        int row = 0;
        for (int r = 0; r < oldRowCounts[s]; ++r) {
            if (m_deletedRows.count({ s, r }))
                continue;
            while (m_insertedRows.count({ to, row }))
                ++row;
            if (row >= newRowCounts[to])
                return false;
            m_oldToNew[{ s, r }] = { to, row };
            m_newToOld[{ to, row }] = { s, r };
            ++row;
        }
        while (m_insertedRows.count({ to, row }))
            ++row;
        if (row != newRowCounts[to])
            return false;
    }
    for (const IndexPath &p : m_insertedRows)
        if (m_insertedSections.count(p.section))
            return false; // rows of a new section come with it
    return true;
}

std::optional<IndexPath> TableUpdatePlan::newPath(const IndexPath &oldPath) const
{
    const auto it = m_oldToNew.find(oldPath);
    if (it == m_oldToNew.end())
        return std::nullopt;
    return it->second;
}

std::optional<IndexPath> TableUpdatePlan::oldPath(const IndexPath &newPath) const
{
    const auto it = m_newToOld.find(newPath);
    if (it == m_newToOld.end())
        return std::nullopt;
    return it->second;
}

bool TableUpdatePlan::isInserted(const IndexPath &newPath) const
{
    return !m_newToOld.count(newPath);
}

std::optional<IndexPath> TableUpdatePlan::firstSurvivorFrom(const IndexPath &from) const
{
    const auto it = m_oldToNew.lower_bound(from);
    if (it == m_oldToNew.end())
        return std::nullopt;
    return it->first;
}

} // namespace ui
