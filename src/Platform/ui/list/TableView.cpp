/*
 * Shows a long list with cells only for the rows in sight. Layout measures the table through the
 * data source and delegate when needed, then tile() recycles cells that have left and makes those
 * that arrive; scrolling only tiles. Row and section changes gather in a pending plan, and
 * applyUpdates() turns it into new geometry, re-keyed cells and animations, or reloads if the
 * counts disagree. m_cells is keyed by current index path and must match m_geometry whenever
 * tile() runs. Touches drive selection, and a sideways pan reveals one row's buttons at a time.
 */
#include "TableView.h"

#include "Log.h"
#include "PanGestureRecognizer.h"
#include "TableSectionTitleView.h"
#include "Touch.h"
#include "ViewAnimation.h"

#include <algorithm>

namespace ui
{

namespace
{
constexpr qreal kPlainTitleHeight = 28;
constexpr qreal kGroupedTitleHeight = 38;
constexpr qreal kGroupedGapHeight = 18;
constexpr qreal kDefaultSectionViewHeight = 28;
constexpr qint64 kSwipeAnimationMs = 200;
constexpr qreal kSwipeFlickVelocity = 0.3; // points per ms
constexpr int kReuseQueueLimit = 32;
const QColor kGroupedBackground(0xEF, 0xEF, 0xF4);
} // namespace

// What a batch has gathered so far. There is one animation for the whole batch, so the last call's
// choice applies to the earlier ones as well.
struct TableView::Pending {
    TableUpdatePlan plan;
    RowAnimation animation = RowAnimation::Automatic;
};

TableView::TableView(const QRectF &frame, Style style)
    : ScrollView(frame)
    , m_style(style)
{
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white));
    setAlwaysBounceVertical(true);
    m_swipePan
        = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &) { handleSwipe(); });
    m_swipePan->setDelegate(this);
    addGestureRecognizer(m_swipePan);
}

TableView::~TableView()
{
    // The recognizer is shared and could outlive the table, so its pointer back to the table is
    // cleared.
    m_swipePan->setDelegate(nullptr);
}

// Nothing is asked of the new source here. Clearing m_loaded makes the next layout pass measure
// everything again.
void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate = delegate;
    // The same object also receives the scroll view's own callbacks, so both pointers have to
    // change together.
    ScrollView::setDelegate(delegate);
    m_loaded = false;
    setNeedsLayout();
}

// ---- look ----

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    // Cells on screen are updated at once; others get the new look from configure() when they are
    // next tiled.
    m_separatorStyle = style;
    for (auto &[path, cell] : m_cells)
        configure(*cell, path);
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    for (auto &[path, cell] : m_cells)
        configure(*cell, path);
}

void TableView::setSeparatorInset(const EdgeInsets &inset)
{
    m_separatorInset = inset;
    for (auto &[path, cell] : m_cells)
        configure(*cell, path);
}

void TableView::setTableHeaderView(View::Ptr view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // The header's height offsets everything below it, so the positions are rebuilt and not just
    // the header's frame. Before the first load there is nothing to rebuild.
    if (m_loaded) {
        rebuildGeometry();
        tile();
    }
}

void TableView::setTableFooterView(View::Ptr view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (m_loaded) {
        rebuildGeometry();
        tile();
    }
}

void TableView::setBackgroundView(View::Ptr view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    placeFixedViews();
}

// ---- reuse ----

void TableView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    m_factories[reuseIdentifier] = std::move(factory);
}

// Takes the most recently queued cell. Null means that none is waiting and the caller has to make
// one; the overload that takes a path never returns null for that reason.
TableViewCell::Ptr TableView::dequeueReusableCell(const QString &reuseIdentifier)
{
    auto it = m_reuseQueues.find(reuseIdentifier);
    if (it == m_reuseQueues.end() || it->second.empty())
        return nullptr;
    TableViewCell::Ptr cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// The queued cell that last showed the row's record, when there is one: it
// needs no new content, and a cell drawn from a picture keeps its picture.
TableViewCell::Ptr TableView::dequeueReusableCell(
    const QString &reuseIdentifier, const IndexPath &path)
{
    const QString identity
        = m_dataSource ? m_dataSource->identityForRowAtIndexPath(*this, path) : QString();
    if (auto queue = m_reuseQueues.find(reuseIdentifier);
        !identity.isEmpty() && queue != m_reuseQueues.end()) {
        auto &cells = queue->second;
        // Searches from the newest cell backwards, so if several cells showed the same record the
        // latest one is used.
        const auto shown = std::find_if(cells.rbegin(), cells.rend(), [&](const auto &cell) {
            const auto known = m_shownIdentities.find(cell.get());
            return known != m_shownIdentities.end() && known->second == identity;
        });
        if (shown != cells.rend()) {
            TableViewCell::Ptr cell = std::move(*shown);
            // Erasing needs a forward iterator, and base() of a reverse iterator points one
            // element further on. In a, b, c with b found, stepping once more before base() gives
            // b itself.
            cells.erase(std::next(shown).base());
            cell->prepareForReuse();
            return cell;
        }
    }
    // Without a match, any waiting cell will do. Only when the queue is empty is a cell counted as
    // created and the factory asked, with a plain cell as the last resort.
    if (auto cell = dequeueReusableCell(reuseIdentifier))
        return cell;
    ++m_createdCells;
    const auto factory = m_factories.find(reuseIdentifier);
    if (factory != m_factories.end() && factory->second) {
        if (auto cell = factory->second(reuseIdentifier))
            return cell;
    }
    LQLog(QStringLiteral("no cell registered for \"%1\"; using a plain cell").arg(reuseIdentifier));
    return std::make_shared<TableViewCell>(TableViewCell::Style::Default, reuseIdentifier);
}

// Brings a cell back to a neutral state for its next row. Its animation is cancelled first, and
// its alpha is restored because a fade may have left it at 0.
void TableView::enqueue(const TableViewCell::Ptr &cell)
{
    m_animator.cancel(cell.get());
    cell->removeFromSuperview();
    cell->setAlpha(1);
    if (cell->reuseIdentifier().isEmpty()) {
        // Identities are keyed by the cell's address. An entry left behind for a dropped cell
        // could be taken for that of a new cell at the same address.
        m_shownIdentities.erase(cell.get());
        return;
    }
    auto &queue = m_reuseQueues[cell->reuseIdentifier()];
    // The limit applies to each reuse identifier separately. A cell over the limit is let go along
    // with its identity.
    if (int(queue.size()) < kReuseQueueLimit)
        queue.push_back(cell);
    else
        m_shownIdentities.erase(cell.get());
}

void TableView::recycle(const IndexPath &path, const TableViewCell::Ptr &cell)
{
    // The delegate hears of it before the cell leaves its superview and joins the queue, from
    // where it could be handed out again.
    if (m_tableDelegate)
        m_tableDelegate->didEndDisplayingCell(*this, *cell, path);
    enqueue(cell);
}

// ---- geometry ----

qreal TableView::headerHeight(int section)
{
    // Zero or more is a final answer, and with 0 the header isn't shown at all. A negative value
    // means no opinion, and the height then follows from the section's content.
    const qreal asked = m_tableDelegate ? m_tableDelegate->heightForHeaderInSection(*this, section)
                                        : m_sectionHeaderHeight;
    if (asked >= 0)
        return asked;
    if (View *view = sectionView(section, true))
        return view->bounds().height() > 0 ? view->bounds().height() : kDefaultSectionViewHeight;
    if (!m_dataSource->titleForHeaderInSection(*this, section).isEmpty())
        return m_style == Style::Grouped ? kGroupedTitleHeight : kPlainTitleHeight;
    return m_style == Style::Grouped ? kGroupedGapHeight : 0;
}

qreal TableView::footerHeight(int section)
{
    // Same order of choice as for headers: an explicit height first, then the footer's own view.
    const qreal asked = m_tableDelegate ? m_tableDelegate->heightForFooterInSection(*this, section)
                                        : m_sectionFooterHeight;
    if (asked >= 0)
        return asked;
    if (View *view = sectionView(section, false))
        return view->bounds().height() > 0 ? view->bounds().height() : kDefaultSectionViewHeight;
    if (!m_dataSource->titleForFooterInSection(*this, section).isEmpty())
        return m_style == Style::Grouped ? kGroupedTitleHeight : kPlainTitleHeight;
    return m_style == Style::Grouped ? kGroupedGapHeight : 0;
}

// Looks up a section's header or footer view, creating it on first use. The delegate's view comes
// before one made from the data source's title.
View *TableView::sectionView(int section, bool header)
{
    SectionView &entry = (header ? m_headers : m_footers)[section];
    if (!entry.asked) {
        // Set even if no view results, so a section without one isn't asked again on every scroll
        // step. Clearing the maps is what makes the table ask anew.
        entry.asked = true;
        if (m_tableDelegate)
            entry.view = header ? m_tableDelegate->viewForHeaderInSection(*this, section)
                                : m_tableDelegate->viewForFooterInSection(*this, section);
        if (!entry.view && m_dataSource) {
            const QString title = header ? m_dataSource->titleForHeaderInSection(*this, section)
                                         : m_dataSource->titleForFooterInSection(*this, section);
            if (!title.isEmpty())
                entry.view
                    = std::make_shared<TableSectionTitleView>(title, m_style == Style::Grouped);
        }
    }
    return entry.view.get();
}

qreal TableView::askRowHeight(const IndexPath &path)
{
    const qreal h
        = m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(*this, path) : m_rowHeight;
    // Row heights are never negative after this, which lets measureRows() use -1 as its mark for a
    // height still to be asked.
    return h >= 0 ? h : kDefaultRowHeight;
}

// Splits a section into leading rows that an update left alone, returned as views into the old
// geometry, and the rest, written to heights. The old geometry must therefore stay alive and
// unchanged until addSection() has copied them. Only rows that are new or reloaded cost a call to
// the delegate.
TableGeometry::KeptRows TableView::measureRows(int section, int rows, const TableUpdatePlan *plan,
    const TableGeometry *kept, std::vector<qreal> &heights)
{
    constexpr qreal unknown = -1; // kept heights are never negative
    const int oldSection = plan && kept ? plan->oldSectionOf(section) : -1;
    // A full rebuild or an inserted section has no earlier heights to use, so each row is asked.
    if (oldSection < 0) {
        heights.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            heights[size_t(r)] = askRowHeight({ section, r });
        return {};
    }
    const std::span<const qreal> oldHeights = kept->rowHeights(oldSection);
    const std::vector<TableUpdatePlan::Run> runs = plan->survivorRuns(section);
    const std::vector<int> reloaded = plan->reloadedRowsIn(oldSection);
    // The rows before the first one the update names stay as they were.
    int lead = 0;
    if (!runs.empty() && runs.front().newRow == 0 && runs.front().oldRow == 0)
        lead = std::min({ runs.front().count, int(oldHeights.size()), rows });
    if (!reloaded.empty())
        lead = std::min(lead, reloaded.front());
    // Holds only the rows after the lead, so row r is at index r - lead. For 5 old rows with row 2
    // reloaded, the lead is 2 and heights has 3 entries: rows 3 and 4 are copied, and row 2 is
    // asked again.
    heights.assign(size_t(rows - lead), unknown);
    // Copied a run at a time: an arrival in a long list names one row.
    for (const TableUpdatePlan::Run &run : runs) {
        // Skips the part of the first run that the lead already covers. If the lead covers the
        // whole run, the count comes to 0 and nothing is copied.
        const int skip = std::max(0, lead - run.newRow);
        const int count = std::min({ run.count - skip, int(oldHeights.size()) - run.oldRow - skip,
            rows - run.newRow - skip });
        if (count > 0)
            std::copy_n(oldHeights.begin() + run.oldRow + skip, count,
                heights.begin() + (run.newRow + skip - lead));
    }
    // Reloads name old rows, while heights is ordered by new ones, so each is translated first. A
    // row that was also deleted has no new place and is passed over.
    for (const int old : reloaded) {
        const auto moved = plan->newPath({ oldSection, old });
        if (moved && moved->section == section && moved->row >= lead && moved->row < rows)
            heights[size_t(moved->row - lead)] = unknown;
    }
    for (int r = lead; r < rows; ++r) {
        if (heights[size_t(r - lead)] == unknown)
            heights[size_t(r - lead)] = askRowHeight({ section, r });
    }
    return { kept->rowTops(oldSection).first(size_t(lead)), oldHeights.first(size_t(lead)) };
}

// Builds the geometry from scratch, or, given a plan and the earlier geometry, reuses the heights
// of rows the plan left alone. Callers that pass a plan must have resolved it.
void TableView::rebuildGeometry(const TableUpdatePlan *plan, const TableGeometry *kept)
{
    const qreal width = bounds().width();
    // Heights measured at another width, or the table's own row height, are asked again.
    if (!kept || kept->width() != width || !m_tableDelegate)
        plan = nullptr;
    m_geometry.reset(width, m_tableHeaderView ? m_tableHeaderView->bounds().height() : 0);
    if (m_dataSource) {
        const int sections = std::max(0, m_dataSource->numberOfSectionsInTableView(*this));
        // The buffer is borrowed from a member and given back after the loop, so its storage
        // serves all sections and later rebuilds too.
        std::vector<qreal> heights = std::move(m_spareHeights);
        for (int s = 0; s < sections; ++s) {
            const TableGeometry::KeptRows lead = measureRows(
                s, std::max(0, m_dataSource->numberOfRowsInSection(*this, s)), plan, kept, heights);
            m_geometry.addSection(headerHeight(s), lead, heights, footerHeight(s));
        }
        m_spareHeights = std::move(heights);
    }
    m_geometry.finish(m_tableFooterView ? m_tableFooterView->bounds().height() : 0);
    m_loaded = true;
    setContentSize(QSizeF(width, m_geometry.contentHeight()));
}

// The counts as last laid out. While updates are being applied these are the old counts, since the
// data source already reports the new ones.
std::vector<int> TableView::rowCounts() const
{
    std::vector<int> counts;
    for (int s = 0; s < m_geometry.numberOfSections(); ++s)
        counts.push_back(m_geometry.numberOfRows(s));
    return counts;
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &path) const
{
    return m_geometry.rectForRow(path);
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    return m_geometry.rectForHeader(section);
}

QRectF TableView::rectForFooterInSection(int section) const
{
    return m_geometry.rectForFooter(section);
}

QRectF TableView::rectForSection(int section) const
{
    return m_geometry.rectForSection(section);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &point) const
{
    // The point is in content coordinates, so y includes the scroll offset. A point beside the
    // table belongs to no row.
    if (point.x() < 0 || point.x() >= bounds().width())
        return std::nullopt;
    return m_geometry.rowAt(point.y());
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell &cell) const
{
    // Searches only the cells now tied to a row. One that is animating out after a deletion is no
    // longer among them and gives none.
    for (const auto &[path, c] : m_cells) {
        if (c.get() == &cell)
            return path;
    }
    return std::nullopt;
}

TableViewCell::Ptr TableView::cellForRowAtIndexPath(const IndexPath &path) const
{
    const auto it = m_cells.find(path);
    return it == m_cells.end() ? nullptr : it->second;
}

std::vector<TableViewCell::Ptr> TableView::visibleCells() const
{
    std::vector<TableViewCell::Ptr> cells;
    for (const auto &[path, cell] : m_cells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto &[path, cell] : m_cells)
        paths.push_back(path);
    return paths;
}

View *TableView::headerViewForSection(int section) const
{
    // Returns only what tiling or measuring has already made; the delegate isn't asked from here.
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second.view.get();
}

View *TableView::footerViewForSection(int section) const
{
    const auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second.view.get();
}

void TableView::scrollToRowAtIndexPath(
    const IndexPath &path, ScrollPosition position, bool animated)
{
    // A call before the first layout would find no rows, so layout is forced first.
    if (!m_loaded)
        layoutIfNeeded();
    if (!m_geometry.isValid(path))
        return;
    const QRectF row = m_geometry.rectForRow(path);
    const EdgeInsets inset = contentInset();
    const qreal visibleHeight = bounds().height() - inset.top - inset.bottom;
    // Take a row from 440 to 484, a top inset of 64 and a visible height of 400. Top gives 440 -
    // 64 = 376, Middle 462 - 64 - 200 = 198, and Bottom 484 - 64 - 400 = 20.
    qreal y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - inset.top;
        break;
    case ScrollPosition::Middle:
        y = row.center().y() - inset.top - visibleHeight / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - inset.top - visibleHeight;
        break;
    case ScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    }
    // Rows near either end can't reach the wanted position, so the offset stops at the limits of
    // the content.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// ---- tiling ----

void TableView::layoutSubviews()
{
    if (!m_dataSource)
        return;
    // Row heights may depend on the width, so a change of width measures every row again. A mere
    // change of height only needs tiling.
    if (!m_loaded || m_geometry.width() != bounds().width()) {
        rebuildGeometry();
    }
    tile();
}

void TableView::contentOffsetDidChange()
{
    if (m_loaded)
        tile();
}

// Brings the subviews in line with the visible range; bounds() moves with the scroll offset, so
// its top is the first visible height. Rows come before section views so that headers added now
// lie over them, and the background is put at the back last.
void TableView::tile()
{
    if (!m_dataSource || !m_loaded)
        return;
    const QRectF b = bounds();
    tileRows(b.top(), b.bottom());
    tileSectionViews(b.top(), b.bottom());
    placeFixedViews();
}

TableViewCell::Ptr TableView::makeCell(const IndexPath &path)
{
    TableViewCell::Ptr cell = m_dataSource->cellForRowAtIndexPath(*this, path);
    if (!cell) {
        LQLog(QStringLiteral("no cell for row %1 of section %2").arg(path.row).arg(path.section));
        cell = std::make_shared<TableViewCell>();
    }
    // Recorded so that dequeueReusableCell() can later find the cell that showed this record.
    // Without an identity, an old entry has to go, or a reused cell would be matched to its former
    // record.
    if (QString identity = m_dataSource->identityForRowAtIndexPath(*this, path);
        !identity.isEmpty())
        m_shownIdentities[cell.get()] = std::move(identity);
    else
        m_shownIdentities.erase(cell.get());
    return cell;
}

// Applies what depends on the row and the table but not on the cell's content. It undoes what a
// reused cell may carry over, such as selection or an open swipe.
void TableView::configure(TableViewCell &cell, const IndexPath &path)
{
    cell.setSeparator(m_separatorColor, m_separatorInset, m_separatorStyle != SeparatorStyle::None);
    cell.setSelected(m_selected == path);
    if (m_swipeRow != path)
        cell.setSwipeOffset(0);
}

// Runs in two passes: cells out of sight are recycled first, so that the second pass can reuse
// them for rows coming in. The second pass then creates, places and, during an update, animates
// the missing ones.
void TableView::tileRows(qreal top, qreal bottom)
{
    const auto [first, last] = m_geometry.rowsBetween(top, bottom);
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        const int flat = m_geometry.flatIndex(it->first);
        const bool inSight = flat >= first && flat < last;
        // A cell in the middle of an animation or with its buttons open stays even out of sight. A
        // path that no longer exists has flat index -1, which is below any first row, so its cell
        // goes.
        if (inSight || m_animator.isAnimating(it->second.get()) || it->first == m_swipeRow) {
            ++it;
            continue;
        }
        // Copied out of the map, because erasing the entry would destroy the path and perhaps the
        // cell before recycle() has used them.
        const auto [path, cell] = *it;
        it = m_cells.erase(it);
        recycle(path, cell);
    }
    bool added = false;
    for (int flat = first; flat < last; ++flat) {
        const IndexPath path = m_geometry.indexPath(flat);
        const QRectF rect = m_geometry.rectForRow(path);
        if (const auto it = m_cells.find(path); it != m_cells.end()) {
            // While a cell is animating its frame belongs to the animator, and setting it here
            // would make the cell jump to its end position.
            if (!m_animator.isAnimating(it->second.get()))
                it->second->setFrame(rect);
            continue;
        }
        // A row coming into sight (a reused cell, too) appears in place with
        // its content, even when the list scrolls inside an animation block.
        TableViewCell::Ptr cell;
        ViewAnimation::performWithoutAnimation([&] {
            cell = makeCell(path);
            configure(*cell, path);
            cell->setFrame(rect);
        });
        m_cells[path] = cell;
        if (cell->superview() != this)
            addSubview(cell);
        added = true;
        // Only during applyUpdates(): a row that enters the visible range because of the update
        // should be seen arriving.
        if (m_applying && m_applyAnimation != RowAnimation::None) {
            const auto old = m_applying->oldPath(path);
            if (!old || m_applying->isReloaded(*old)) {
                // An arrival is a departure played backwards: the place and alpha where the row
                // would leave are where it starts.
                const FrameAnimator::Move out = offscreenMove(cell, rect, m_applyAnimation);
                m_animator.add({ cell, out.to, rect, out.toAlpha, 1, {} });
            } else if (const QRectF from
                       = m_oldGeometry->rectForRow(*old).translated(0, m_applyShift);
                       from != rect) {
                // A surviving row that had no cell slides in from its old position. The shift
                // allows for the scroll offset having changed, so the start is right on screen.
                m_animator.add({ cell, from, rect, 1, 1, {} });
            }
        }
        if (m_tableDelegate)
            m_tableDelegate->willDisplayCell(*this, *cell, path);
    }
    // New cells were added on top of everything, so section views already present are raised
    // again, or rows would cover a pinned header.
    if (added) {
        for (auto *views : { &m_headers, &m_footers })
            for (auto &[section, entry] : *views)
                if (entry.view && entry.view->superview() == this)
                    bringSubviewToFront(entry.view.get());
    }
}

void TableView::tileSectionViews(qreal top, qreal bottom)
{
    const auto [first, last] = m_geometry.sectionsBetween(top, bottom);
    const qreal pinTop = top + contentInset().top;
    for (int s = first; s < last; ++s) {
        for (const bool header : { true, false }) {
            QRectF rect = header ? m_geometry.rectForHeader(s) : m_geometry.rectForFooter(s);
            // The call also fills the section's map entry, which the next line reads.
            if (rect.height() <= 0 || !sectionView(s, header))
                continue;
            const auto &view = (header ? m_headers : m_footers)[s].view;
            if (header && m_style == Style::Plain) {
                // A plain header sticks to the top of the visible area until its section runs out.
                // For a header at 500, 28 high, with the footer at 900, a pin line at 700 puts it
                // at 700, while one at 890 leaves it at 872, pushed up by the section's end.
                const qreal lowest = m_geometry.rectForFooter(s).top() - rect.height();
                rect.moveTop(std::max(rect.top(), std::min(pinTop, lowest)));
            }
            view->setFrame(rect);
            if (view->superview() != this) {
                addSubview(view);
            }
        }
    }
    // Views of sections out of range leave the screen but stay in the maps, so scrolling back
    // shows the same view without asking again.
    for (auto *views : { &m_headers, &m_footers }) {
        for (auto &[section, entry] : *views) {
            if (entry.view && entry.view->superview() == this
                && (section < first || section >= last))
                entry.view->removeFromSuperview();
        }
    }
}

void TableView::placeFixedViews()
{
    const qreal width = bounds().width();
    if (m_backgroundView) {
        // The frame follows bounds(), which moves with the offset, so the background stands still
        // while the rows scroll over it.
        m_backgroundView->setFrame(bounds());
        if (subviews().front() != m_backgroundView)
            sendSubviewToBack(m_backgroundView.get());
    }
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame(QRectF(0, 0, width, m_tableHeaderView->bounds().height()));
    if (m_tableFooterView)
        m_tableFooterView->setFrame(
            QRectF(0, m_geometry.tableFooterTop(), width, m_tableFooterView->bounds().height()));
}

// ---- data ----

void TableView::reloadData()
{
    // Queued changes are dropped because everything is about to be read afresh. An endUpdates()
    // that follows finds nothing pending and does nothing.
    m_pending.reset();
    endSwipe();
    m_animator.finishAll();
    // The map is emptied before the delegate is called, so a callback that queries the table can't
    // meet old cells or alter the map being walked.
    auto cells = std::move(m_cells);
    m_cells.clear();
    for (auto &[path, cell] : cells)
        recycle(path, cell);
    for (auto *views : { &m_headers, &m_footers }) {
        for (auto &[section, entry] : *views)
            if (entry.view)
                entry.view->removeFromSuperview();
        views->clear();
    }
    m_selected.reset();
    if (!m_dataSource)
        return;
    rebuildGeometry();
    tile();
}

void TableView::beginUpdates()
{
    ++m_updateDepth;
}

void TableView::endUpdates()
{
    // Only the outermost end applies the batch. An end without a begin is ignored, so the depth
    // can't go below zero.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        applyUpdates();
}

// The shared path of all row and section changes. Inside a batch it only records; outside one, a
// single call is a complete batch and must match the data source's counts right away.
void TableView::queueUpdate(
    const std::function<void(TableUpdatePlan &)> &op, RowAnimation animation)
{
    if (!m_pending)
        m_pending = std::make_unique<Pending>();
    op(m_pending->plan);
    m_pending->animation = animation;
    if (m_updateDepth == 0)
        applyUpdates();
}

void TableView::insertRows(const std::vector<IndexPath> &paths, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            for (const auto &p : paths)
                plan.insertRow(p);
        },
        animation);
}

void TableView::deleteRows(const std::vector<IndexPath> &paths, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            for (const auto &p : paths)
                plan.deleteRow(p);
        },
        animation);
}

void TableView::reloadRows(const std::vector<IndexPath> &paths, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            for (const auto &p : paths)
                plan.reloadRow(p);
        },
        animation);
}

void TableView::insertSections(const std::vector<int> &sections, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            for (int s : sections)
                plan.insertSection(s);
        },
        animation);
}

void TableView::deleteSections(const std::vector<int> &sections, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            for (int s : sections)
                plan.deleteSection(s);
        },
        animation);
}

void TableView::reloadSections(const std::vector<int> &sections, RowAnimation animation)
{
    queueUpdate(
        [&](TableUpdatePlan &plan) {
            // Deletion names the old section and insertion the new one, so the same number in both
            // replaces that section entirely. Reloading section 2 leaves the other sections paired
            // with themselves, while the rows of section 2 count as gone and new, with heights and
            // cells made again.
            for (int s : sections) {
                plan.deleteSection(s);
                plan.insertSection(s);
            }
        },
        animation);
}

// Describes a row leaving from its place. Left and Right move it by its full width and keep it
// opaque, so a row 320 wide goes to x = -320 or 320; Top and Bottom move it by its height while it
// fades. tileRows() reads the result backwards for arrivals.
FrameAnimator::Move TableView::offscreenMove(
    const TableViewCell::Ptr &cell, const QRectF &rect, RowAnimation animation) const
{
    FrameAnimator::Move move { cell, rect, rect, 1, 1, {} };
    switch (animation) {
    case RowAnimation::Right:
        move.to = rect.translated(rect.width(), 0);
        break;
    case RowAnimation::Left:
        move.to = rect.translated(-rect.width(), 0);
        break;
    case RowAnimation::Top:
        move.to = rect.translated(0, -rect.height());
        move.toAlpha = 0;
        break;
    case RowAnimation::Bottom:
        move.to = rect.translated(0, rect.height());
        move.toAlpha = 0;
        break;
    case RowAnimation::None:
        break;
    case RowAnimation::Fade:
    case RowAnimation::Middle:
    case RowAnimation::Automatic:
        move.toAlpha = 0;
        break;
    }
    return move;
}

// Takes over a cell that has lost its row and queues it for reuse once it is out of view. It uses
// enqueue() and not recycle(), as the caller has already told the delegate.
void TableView::animateOut(
    const TableViewCell::Ptr &cell, const QRectF &from, RowAnimation animation)
{
    if (animation == RowAnimation::None) {
        enqueue(cell);
        return;
    }
    FrameAnimator::Move move = offscreenMove(cell, from, animation);
    // A weak pointer, so the completion itself doesn't keep the cell alive.
    std::weak_ptr<TableViewCell> weak = cell;
    move.completion = [this, weak] {
        if (auto c = weak.lock())
            enqueue(c);
    };
    m_animator.add(std::move(move));
}

// Carries out a batch: check the counts, build new geometry from the old, re-key the surviving
// cells, then tile for the rest. The data source must already hold the new data when this runs.
void TableView::applyUpdates()
{
    // Taken out of the member first, so that a change queued from a callback starts a batch of its
    // own. A batch that arrives before the first load is dropped, as the first load reads the new
    // data anyway.
    const std::unique_ptr<Pending> pending = std::move(m_pending);
    if (!pending || pending->plan.isEmpty() || !m_loaded || !m_dataSource)
        return;
    endSwipe();
    m_animator.finishAll();
    const TableUpdatePlan &plan = pending->plan;
    std::vector<int> newCounts(
        size_t(std::max(0, m_dataSource->numberOfSectionsInTableView(*this))));
    for (int s = 0; s < int(newCounts.size()); ++s)
        newCounts[size_t(s)] = std::max(0, m_dataSource->numberOfRowsInSection(*this, s));
    // Must come before the geometry is replaced, since rowCounts() reads the old counts from it.
    if (!pending->plan.resolve(rowCounts(), newCounts)) {
        LQLog(QStringLiteral("row updates do not match the data source's counts; reloading"));
        reloadData();
        return;
    }

    // The old geometry is kept in a local until the end: kept heights are views into it, and
    // tiling looks up where rows came from. The new one takes over the spare's storage.
    TableGeometry oldGeometry = std::move(m_geometry);
    m_geometry = std::move(m_spareGeometry);
    const qreal oldOffsetY = contentOffset().y();
    std::optional<IndexPath> anchor;
    qreal anchorScreenY = 0;
    if (m_keepsVisibleRowsInPlace) {
        const auto [first, last] = oldGeometry.rowsBetween(oldOffsetY, bounds().bottom());
        // The anchor is the first visible row that survives, or the next survivor after it. Its
        // distance from the top of the screen is what must not change.
        if (first < last)
            anchor = plan.firstSurvivorFrom(oldGeometry.indexPath(first));
        if (anchor)
            anchorScreenY = oldGeometry.rectForRow(*anchor).top() - oldOffsetY;
    }

    // Section numbers may have changed, so the views made for the old ones are dropped. This has
    // to precede the rebuild, which would otherwise measure the old headers under new numbers.
    for (auto *views : { &m_headers, &m_footers }) {
        for (auto &[section, entry] : *views)
            if (entry.view)
                entry.view->removeFromSuperview();
        views->clear();
    }
    rebuildGeometry(&plan, &oldGeometry);
    // Say the anchor was at 440 with the offset at 400, so 40 down the screen. Two rows of 44
    // inserted above put it at 528, and the shift is 528 - 40 - 400 = 88. A surviving anchor has a
    // new path, so it can be read directly.
    const qreal shift = anchor
        ? m_geometry.rectForRow(*plan.newPath(*anchor)).top() - anchorScreenY - oldOffsetY
        : 0;
    const RowAnimation animation = pending->animation;

    std::map<IndexPath, TableViewCell::Ptr> kept;
    for (const auto &[oldPath, cell] : m_cells) {
        const auto newPath = plan.newPath(oldPath);
        // The offset will move by the shift further down, so starting points are moved by the same
        // amount and the cells appear to start where they were.
        const QRectF from = cell->frame().translated(0, shift);
        // A reloaded row has a place to go to, but its cell is replaced: the old one animates out
        // here and tile() makes another.
        if (!newPath || plan.isReloaded(oldPath)) {
            if (m_tableDelegate)
                m_tableDelegate->didEndDisplayingCell(*this, *cell, oldPath);
            animateOut(cell, from, animation);
            continue;
        }
        kept[*newPath] = cell;
        configure(*cell, *newPath);
        const QRectF to = m_geometry.rectForRow(*newPath);
        if (animation != RowAnimation::None && from != to)
            m_animator.add({ cell, from, to, 1, 1, {} });
        else
            cell->setFrame(to);
    }
    m_cells = std::move(kept);
    if (m_selected)
        m_selected = plan.newPath(*m_selected);

    // These tell tileRows() that rows are arriving through an update. They are set before the
    // offset changes, because an offset change tiles too.
    m_applying = &plan;
    m_oldGeometry = &oldGeometry;
    m_applyShift = shift;
    m_applyAnimation = animation;
    if (shift != 0)
        setContentOffset(contentOffset() + QPointF(0, shift));
    tile();
    // Both pointers refer to objects that end with this call, so they have to be cleared; tiling
    // then treats new rows as ordinary scrolling.
    m_applying = nullptr;
    m_oldGeometry = nullptr;
    m_applyShift = 0;
    m_spareGeometry = std::move(oldGeometry);
}

// ---- selection ----

void TableView::selectRowAtIndexPath(const IndexPath &path, bool animated, ScrollPosition position)
{
    if (m_selected && *m_selected != path) {
        if (auto cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, animated);
    }
    // Selection by code doesn't call the delegate. The path is remembered even if the row has no
    // cell yet, and configure() marks the cell when it comes into sight.
    m_selected = path;
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &path, bool animated)
{
    if (m_selected == path)
        m_selected.reset();
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
}

void TableView::selectByUser(const IndexPath &path)
{
    // The delegate may choose another row or refuse with none. Its answer is checked against the
    // geometry, since it needn't name an existing row.
    const std::optional<IndexPath> target
        = m_tableDelegate ? m_tableDelegate->willSelectRowAtIndexPath(*this, path) : path;
    if (!target || !m_geometry.isValid(*target))
        return;
    if (m_selected && *m_selected != *target) {
        // Copied because deselecting clears m_selected. Tapping the row already selected skips
        // this block but still reports a selection.
        const IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, false);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRowAtIndexPath(*this, previous);
    }
    m_selected = target;
    if (auto cell = cellForRowAtIndexPath(*target))
        cell->setSelected(true);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(*this, *target);
}

void TableView::touchesBegan(const TouchSet &touches, const Event &event)
{
    m_touchRow.reset();
    m_touchClosedSwipe = false;
    // While a row's buttons are open, a touch on the table only closes them and highlights
    // nothing.
    if (m_swipeRow) {
        closeSwipe();
        m_touchClosedSwipe = true;
    } else if (m_allowsSelection && !touchStoppedMotion()) {
        const auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
        if (path
            && (!m_tableDelegate || m_tableDelegate->shouldHighlightRowAtIndexPath(*this, *path))) {
            m_touchRow = path;
            if (auto cell = cellForRowAtIndexPath(*path))
                cell->setHighlighted(true);
        }
    }
    ScrollView::touchesBegan(touches, event);
}

void TableView::touchesEnded(const TouchSet &touches, const Event &event)
{
    // The row is taken out of the member before any callback, so the touch is handled once.
    // Selection needs the finger to lift over the row where it came down.
    if (const auto path = std::exchange(m_touchRow, std::nullopt)) {
        if (auto cell = cellForRowAtIndexPath(*path))
            cell->setHighlighted(false);
        if (indexPathForRowAtPoint(touches.front()->locationInView(this)) == path)
            selectByUser(*path);
    }
    ScrollView::touchesEnded(touches, event);
}

void TableView::touchesCancelled(const TouchSet &touches, const Event &event)
{
    if (const auto path = std::exchange(m_touchRow, std::nullopt)) {
        if (auto cell = cellForRowAtIndexPath(*path))
            cell->setHighlighted(false);
    }
    ScrollView::touchesCancelled(touches, event);
}

// ---- swipe buttons ----

std::vector<TableViewRowAction> TableView::swipeActions(const IndexPath &path)
{
    // The first source with an answer wins: the cell's own actions, then the delegate's, then a
    // single delete button if the data source allows editing and the style is Delete.
    if (const auto cell = cellForRowAtIndexPath(path); cell && !cell->ownSwipeActions().empty())
        return cell->ownSwipeActions();
    std::vector<TableViewRowAction> actions;
    if (m_tableDelegate)
        actions = m_tableDelegate->editActionsForRowAtIndexPath(*this, path);
    if (!actions.empty() || !m_dataSource || !m_dataSource->canEditRowAtIndexPath(*this, path))
        return actions;
    const auto style = m_tableDelegate ? m_tableDelegate->editingStyleForRowAtIndexPath(*this, path)
                                       : TableViewCell::EditingStyle::Delete;
    if (style != TableViewCell::EditingStyle::Delete)
        return actions;
    TableViewRowAction remove;
    remove.title = m_tableDelegate
        ? m_tableDelegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path)
        : QStringLiteral("删除");
    remove.handler = [this](const TableViewRowAction &, const IndexPath &p) {
        // The data source is checked when the button is tapped, because it may have changed since
        // the button was made.
        if (m_dataSource)
            m_dataSource->commitEditingStyle(*this, TableViewCell::EditingStyle::Delete, p);
    };
    actions.push_back(std::move(remove));
    return actions;
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer &recognizer)
{
    if (&recognizer != m_swipePan.get())
        return ScrollView::gestureRecognizerShouldBegin(recognizer);
    const QPointF t = m_swipePan->translationInView(this);
    // Only a mainly horizontal pan is a swipe; the rest is left to vertical scrolling.
    if (std::abs(t.x()) <= std::abs(t.y()))
        return false;
    // Subtracting the translation gives the point where the finger came down: at (180, 100) after
    // moving (-20, 5), that is (200, 95). The row is judged there, not where the finger has
    // drifted.
    const auto path = indexPathForRowAtPoint(m_swipePan->locationInView(this) - t);
    if (!path)
        return false;
    // An open row can be dragged either way, while a closed one only opens leftwards and only if
    // it has buttons.
    if (m_swipeRow == path)
        return true;
    return t.x() < 0 && !swipeActions(*path).empty();
}

void TableView::handleSwipe()
{
    switch (m_swipePan->state()) {
    case GestureRecognizer::State::Began: {
        const QPointF t = m_swipePan->translationInView(this);
        const auto path = indexPathForRowAtPoint(m_swipePan->locationInView(this) - t);
        if (!path)
            return;
        if (m_swipeRow && *m_swipeRow != *path)
            endSwipe();
        auto cell = cellForRowAtIndexPath(*path);
        if (!cell)
            return;
        // Stops a swipe that is still settling, so the ticker and the finger don't both move the
        // cell.
        m_swipeTicker.cancel();
        // Skipped when the open row is grabbed again, so its actions are kept and the delegate
        // hears of the editing only once.
        if (!m_swipeRow) {
            m_swipeRow = path;
            m_swipeActions = swipeActions(*path);
            cell->setSwipeActions(m_swipeActions);
            // The cell stores this handler, so a shared pointer in it would make the cell keep
            // itself alive.
            TableViewCell *raw = cell.get();
            cell->setSwipeButtonTapHandler(
                [this, raw](int index) { swipeButtonTapped(*raw, index); });
            if (m_tableDelegate)
                m_tableDelegate->willBeginEditingRowAtIndexPath(*this, *path);
            cell->swipeWillBegin();
        }
        // The drag continues from where the cell is now. Zeroing the translation drops the
        // distance used to recognise the pan, so the cell doesn't jump.
        m_swipeStartOffset = cell->swipeOffset();
        m_swipePan->setTranslation({}, this);
        break;
    }
    case GestureRecognizer::State::Changed:
        if (m_swipeRow) {
            if (auto cell = cellForRowAtIndexPath(*m_swipeRow)) {
                const qreal offset = m_swipeStartOffset + m_swipePan->translationInView(this).x();
                // With buttons 160 wide, a drag of -200 from closed stops at -160, and a drag to
                // the right stops at 0.
                cell->setSwipeOffset(std::clamp(offset, -cell->swipeButtonsWidth(), 0.0));
            }
        }
        break;
    case GestureRecognizer::State::Ended:
        // Divided by 1000 because the flick threshold is in points per ms. A cancelled pan passes
        // 0, so position alone decides.
        openOrCloseSwipe(m_swipePan->velocityInView(this).x() / 1000.0);
        break;
    case GestureRecognizer::State::Cancelled:
        openOrCloseSwipe(0);
        break;
    default:
        break;
    }
}

void TableView::openOrCloseSwipe(qreal velocity)
{
    const auto cell = m_swipeRow ? cellForRowAtIndexPath(*m_swipeRow) : nullptr;
    if (!cell)
        return;
    const qreal width = cell->swipeButtonsWidth();
    // A flick decides by direction, otherwise the halfway mark does. With buttons 160 wide, a
    // speed of -0.5 opens, 0.5 closes, and 0.1 opens only if the cell is already beyond -80.
    const bool open = velocity < -kSwipeFlickVelocity
        || (velocity <= kSwipeFlickVelocity && cell->swipeOffset() < -width / 2);
    animateSwipe(open ? -width : 0);
}

void TableView::animateSwipe(qreal to)
{
    const auto cell = m_swipeRow ? cellForRowAtIndexPath(*m_swipeRow) : nullptr;
    if (!cell)
        return;
    // Starts from the present offset, so reversing in mid-movement has no jump. Positions come
    // from elapsed time, so late ticks don't slow it down.
    m_swipeMotion = ScrollMotion::eased(cell->swipeOffset(), to, kSwipeAnimationMs);
    m_swipeMotionStartMs = platform::RunLoop::main().nowMs();
    m_swipeTicker = platform::RunLoop::main().every(16, [this, to] {
        // Looked up again at each tick, since the row may have lost its cell in the meantime.
        const auto c = m_swipeRow ? cellForRowAtIndexPath(*m_swipeRow) : nullptr;
        const qreal t = qreal(platform::RunLoop::main().nowMs() - m_swipeMotionStartMs);
        if (!c) {
            m_swipeTicker.cancel();
            return;
        }
        c->setSwipeOffset(m_swipeMotion.position(t));
        if (m_swipeMotion.isFinished(t)) {
            m_swipeTicker.cancel();
            // The swipe ends only once the cell has closed. After opening, m_swipeRow stays set,
            // and tileRows() goes on keeping that cell.
            if (to == 0)
                endSwipe();
        }
    });
}

void TableView::closeSwipe(bool animated)
{
    if (!m_swipeRow)
        return;
    if (animated)
        animateSwipe(0);
    else
        endSwipe();
}

void TableView::endSwipe()
{
    m_swipeTicker.cancel();
    // Cleared before the delegate is told, so a call back into this method finds no open row and
    // does nothing.
    const auto path = std::exchange(m_swipeRow, std::nullopt);
    if (!path)
        return;
    if (auto cell = cellForRowAtIndexPath(*path))
        cell->setSwipeOffset(0);
    if (m_tableDelegate)
        m_tableDelegate->didEndEditingRowAtIndexPath(*this, *path);
}

void TableView::swipeButtonTapped(TableViewCell &cell, int index)
{
    const auto path = indexPathForCell(cell);
    if (!path || index < 0 || index >= int(m_swipeActions.size()))
        return;
    // Copied, because the handler may change the table and with it the stored actions. The path is
    // found before closing, and the handler runs last since it may delete the row.
    const TableViewRowAction action = m_swipeActions[size_t(index)];
    closeSwipe();
    if (action.handler)
        action.handler(action, *path);
}

void TableView::dragDidBegin()
{
    // Scrolling closes an open row, so its buttons don't travel along with the list.
    closeSwipe();
}

} // namespace ui
