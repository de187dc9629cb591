#pragma once

#include "IndexPath.h"

#include <QRectF>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace ui
{

// Where every header, row and footer of a table lies, built from the heights
// (a reload asks them all, an update keeps those of the rows it leaves alone);
// rows are found by binary search over their cached tops, so a 10,000-row
// table finds its visible rows in a few steps.
class TableGeometry
{
public:
    void reset(qreal width, qreal tableHeaderHeight);
    // The leading rows of a section as another geometry laid them out.
    struct KeptRows {
        std::span<const qreal> tops;
        std::span<const qreal> heights;
    };
    void addSection(qreal headerHeight, const std::vector<qreal> &rowHeights, qreal footerHeight);
    // A section whose first rows are `kept` (an update that left them alone:
    // where the section starts as before, their tops are copied, not summed
    // again), followed by `rowHeights`.
    void addSection(qreal headerHeight, KeptRows kept, const std::vector<qreal> &rowHeights,
        qreal footerHeight);
    void finish(qreal tableFooterHeight);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    int totalRows() const { return int(m_rowTops.size()); }
    qreal width() const { return m_width; }
    qreal contentHeight() const { return m_contentHeight; }
    qreal tableFooterTop() const { return m_tableFooterTop; }

    bool isValid(const IndexPath &path) const;
    QRectF rectForRow(const IndexPath &path) const;
    QRectF rectForHeader(int section) const;
    QRectF rectForFooter(int section) const;
    QRectF rectForSection(int section) const;
    // The heights of a section's rows, in order.
    std::span<const qreal> rowHeights(int section) const;
    std::span<const qreal> rowTops(int section) const;

    // Flat row numbers run over all sections in order.
    int flatIndex(const IndexPath &path) const;
    IndexPath indexPath(int flat) const;
    std::optional<IndexPath> rowAt(qreal y) const;
    // The flat rows that meet [top, bottom): first and one past the last.
    std::pair<int, int> rowsBetween(qreal top, qreal bottom) const;
    // The sections that meet [top, bottom).
    std::pair<int, int> sectionsBetween(qreal top, qreal bottom) const;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        qreal footerTop = 0;
        qreal footerHeight = 0;
        int firstRow = 0;
        int rowCount = 0;
    };

    qreal m_width = 0;
    qreal m_cursor = 0;
    qreal m_contentHeight = 0;
    qreal m_tableFooterTop = 0;
    std::vector<Section> m_sections;
    std::vector<qreal> m_rowTops;
    std::vector<qreal> m_rowHeights;
};

} // namespace ui
