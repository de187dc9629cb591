/*
 * Stacks headers, rows and footers from top to bottom with a running cursor, then answers where
 * each lies and what lies at a given height. Building has a fixed order: reset(), one addSection()
 * per section, then finish(), which sets the footer position and the content height. Row tops and
 * heights sit in two flat arrays shared by the sections, and each section remembers where its rows
 * begin in them. Heights are raised to zero where they enter, which keeps the tops sorted as the
 * binary searches need.
 */
#include "TableGeometry.h"

#include <algorithm>

namespace ui
{

// Clearing the vectors keeps their storage, so a geometry that is rebuilt again and again seldom
// allocates.
void TableGeometry::reset(qreal width, qreal tableHeaderHeight)
{
    m_width = width;
    m_cursor = std::max(0.0, tableHeaderHeight);
    m_sections.clear();
    m_rowTops.clear();
    m_rowHeights.clear();
}

void TableGeometry::addSection(
    qreal headerHeight, const std::vector<qreal> &rowHeights, qreal footerHeight)
{
    addSection(headerHeight, KeptRows {}, rowHeights, footerHeight);
}

// The kept spans must have equal lengths and must belong to another geometry, because growing this
// one's arrays would invalidate views into them.
void TableGeometry::addSection(
    qreal headerHeight, KeptRows kept, const std::vector<qreal> &rowHeights, qreal footerHeight)
{
    Section section;
    section.top = m_cursor;
    section.headerHeight = std::max(0.0, headerHeight);
    section.firstRow = int(m_rowTops.size());
    section.rowCount = int(kept.heights.size() + rowHeights.size());
    // Filled through plain pointers with the running top in a local: a table
    // of 10,000 rows is rebuilt on every update.
    qreal cursor = m_cursor + section.headerHeight;
    size_t r = 0;
    // Only the first top needs comparing: if it is unchanged, so are the tops summed from it. A
    // header with a new height moves it, and the kept rows are then summed again below.
    const bool inPlace = !kept.heights.empty() && kept.tops.front() == cursor;
    if (inPlace) {
        // Kept rows that start where they did lie where they did: an arrival
        // at the end of a long list copies the rows before it at once (not
        // cleared first).
        m_rowTops.insert(m_rowTops.end(), kept.tops.begin(), kept.tops.end());
        m_rowHeights.insert(m_rowHeights.end(), kept.heights.begin(), kept.heights.end());
        // The next row starts where the last kept one ends: with kept tops 28 and 72 and heights
        // of 44, that is 116.
        cursor = kept.tops.back() + kept.heights.back();
        r = kept.heights.size();
    }
    // Where this section's rows start in the flat arrays, not counting the r rows just copied. The
    // pointers are taken after both resizes, which may move the storage.
    const size_t first = m_rowTops.size() - r;
    m_rowTops.resize(first + size_t(section.rowCount));
    m_rowHeights.resize(first + size_t(section.rowCount));
    qreal *tops = m_rowTops.data() + first;
    qreal *heights = m_rowHeights.data() + first;
    if (!inPlace) {
        for (; r < kept.heights.size(); ++r) {
            tops[r] = cursor;
            heights[r] = kept.heights[r];
            cursor += heights[r];
        }
    }
    for (const qreal height : rowHeights) {
        tops[r] = cursor;
        heights[r] = std::max(0.0, height);
        cursor += heights[r];
        ++r;
    }
    m_cursor = cursor;
    section.footerTop = m_cursor;
    section.footerHeight = std::max(0.0, footerHeight);
    m_cursor += section.footerHeight;
    m_sections.push_back(section);
}

void TableGeometry::finish(qreal tableFooterHeight)
{
    m_tableFooterTop = m_cursor;
    m_contentHeight = m_cursor + std::max(0.0, tableFooterHeight);
}

// An unknown section counts as having no rows, and isValid() relies on this to refuse paths with a
// bad section.
int TableGeometry::numberOfRows(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].rowCount : 0;
}

bool TableGeometry::isValid(const IndexPath &path) const
{
    return path.row >= 0 && path.row < numberOfRows(path.section);
}

int TableGeometry::flatIndex(const IndexPath &path) const
{
    return isValid(path) ? m_sections[path.section].firstRow + path.row : -1;
}

IndexPath TableGeometry::indexPath(int flat) const
{
    // The last section whose first row is at or before flat (empty sections
    // share a first row with the next one, so take the one that holds rows).
    auto it = std::upper_bound(m_sections.begin(), m_sections.end(), flat,
        [](int f, const Section &s) { return f < s.firstRow; });
    // With first rows 0, 3, 3 and counts 3, 0, 2, flat row 3 belongs to section 2, row 0. A number
    // past the last row matches no section and gives a default path.
    while (it != m_sections.begin()) {
        --it;
        if (flat < it->firstRow + it->rowCount)
            return { int(it - m_sections.begin()), flat - it->firstRow };
    }
    return {};
}

QRectF TableGeometry::rectForRow(const IndexPath &path) const
{
    const int flat = flatIndex(path);
    if (flat < 0)
        return {};
    return { 0, m_rowTops[flat], m_width, m_rowHeights[flat] };
}

QRectF TableGeometry::rectForHeader(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[section];
    return { 0, s.top, m_width, s.headerHeight };
}

QRectF TableGeometry::rectForFooter(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[section];
    return { 0, s.footerTop, m_width, s.footerHeight };
}

QRectF TableGeometry::rectForSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[section];
    return { 0, s.top, m_width, s.footerTop + s.footerHeight - s.top };
}

// The span looks into this geometry's own array, so it holds only until the next reset() or
// addSection().
std::span<const qreal> TableGeometry::rowHeights(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[section];
    return std::span<const qreal>(m_rowHeights).subspan(size_t(s.firstRow), size_t(s.rowCount));
}

std::span<const qreal> TableGeometry::rowTops(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[section];
    return std::span<const qreal>(m_rowTops).subspan(size_t(s.firstRow), size_t(s.rowCount));
}

// Finds the last row that starts at or before y, then checks that it reaches past y. A height
// inside a header or footer therefore gives none, and a row of zero height is passed over for the
// next row with the same top.
std::optional<IndexPath> TableGeometry::rowAt(qreal y) const
{
    const auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y);
    if (it == m_rowTops.begin())
        return std::nullopt;
    const int flat = int(it - m_rowTops.begin()) - 1;
    if (y >= m_rowTops[flat] + m_rowHeights[flat])
        return std::nullopt;
    return indexPath(flat);
}

// For rows of 44 from 0, the range 50 to 100 gives {1, 3}: row 1 ends at 88, below 50, and row 3
// starts at 132.
std::pair<int, int> TableGeometry::rowsBetween(qreal top, qreal bottom) const
{
    // First row whose bottom lies below top; rows are sorted by top and by bottom.
    auto first = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), top);
    int begin = int(first - m_rowTops.begin());
    if (begin > 0 && m_rowTops[begin - 1] + m_rowHeights[begin - 1] > top)
        --begin;
    while (begin < totalRows() && m_rowHeights[begin] <= 0 && m_rowTops[begin] <= top)
        ++begin;
    // Searching from begin keeps the end from falling before the start. A row that starts exactly
    // at bottom is left out.
    const auto last = std::lower_bound(m_rowTops.begin() + begin, m_rowTops.end(), bottom);
    return { begin, int(last - m_rowTops.begin()) };
}

std::pair<int, int> TableGeometry::sectionsBetween(qreal top, qreal bottom) const
{
    int begin = int(std::upper_bound(m_sections.begin(), m_sections.end(), top,
                        [](qreal y, const Section &s) { return y < s.top; })
        - m_sections.begin());
    // Sections follow one another without gaps, so the one that began at or before top is the one
    // that spans it. With tops 0, 200 and 500, the range 250 to 500 gives {1, 2}.
    if (begin > 0)
        --begin;
    const int end = int(std::lower_bound(m_sections.begin() + begin, m_sections.end(), bottom,
                            [](const Section &s, qreal y) { return s.top < y; })
        - m_sections.begin());
    return { begin, end };
}

} // namespace ui
