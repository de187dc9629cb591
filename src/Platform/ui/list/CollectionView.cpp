/*
 * Shows the cells and supplementary views the layout places in the visible bounds and recycles the
 * others. Data runs from loadCounts through prepareLayout to tile, which matches the live views
 * with the layout's attributes; layout passes, scrolling and reloads end there. Edits gather in
 * m_pending until applyUpdates resolves them into a mapping from old to new paths, which tile
 * reads through m_applying to animate new cells. Counts have to be loaded before the layout is
 * prepared, and the layout prepared before tiling.
 */
#include "CollectionView.h"

#include "Log.h"
#include "Touch.h"

#include <algorithm>

namespace ui
{

namespace
{
// The limit holds for each queue; a view that comes back to a full queue is let go.
constexpr int kReuseQueueLimit = 48;

// The prefix keeps a cell and a header with the same identifier in different queues of the one
// map: "photo" becomes "cell:photo".
QString cellQueueKey(const QString &identifier)
{
    return QStringLiteral("cell:") + identifier;
}

QString viewQueueKey(const QString &kind, const QString &identifier)
{
    return kind + QLatin1Char(':') + identifier;
}
} // namespace

// The layout must not be null: setCollectionViewLayout ignores null, and methods such as
// setDelegate and prepareLayout use m_layout unchecked.
CollectionView::CollectionView(const QRectF &frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame)
{
    setCollectionViewLayout(std::move(layout));
}

CollectionView::~CollectionView()
{
    // The layout is shared and can outlive the view, so its plain pointer back is cleared.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    if (!layout)
        return;
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    m_layout = std::move(layout);
    m_layout->m_collectionView = this;
    m_layout->invalidateLayout();
    setNeedsLayout();
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // Only marks the counts as stale; the next layout pass reads them from the new source, and
    // scrolling does no tiling until then.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_collectionDelegate = delegate;
    ScrollView::setDelegate(delegate);
    m_layout->invalidateLayout();
    setNeedsLayout();
}

// ---- reuse ----

void CollectionView::registerClass(const QString &reuseIdentifier, CellFactory factory)
{
    m_cellFactories[reuseIdentifier] = std::move(factory);
}

void CollectionView::registerSupplementaryClass(
    const QString &kind, const QString &reuseIdentifier, ViewFactory factory)
{
    m_viewFactories[viewQueueKey(kind, reuseIdentifier)] = std::move(factory);
}

CollectionViewCell::Ptr CollectionView::dequeueReusableCell(
    const QString &reuseIdentifier, const IndexPath &)
{
    auto &queue = m_reuseQueues[cellQueueKey(reuseIdentifier)];
    if (!queue.empty()) {
        // The unchecked cast relies on the key's prefix: nothing but cells may be queued under it.
        auto cell = std::static_pointer_cast<CollectionViewCell>(queue.back());
        queue.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    // Counts cells made here, not those taken from a queue.
    ++m_createdCells;
    CollectionViewCell::Ptr cell;
    if (const auto it = m_cellFactories.find(reuseIdentifier);
        it != m_cellFactories.end() && it->second)
        cell = it->second();
    if (!cell) {
        LQLog(QStringLiteral("no cell registered for \"%1\"; using a plain cell")
                  .arg(reuseIdentifier));
        cell = std::make_shared<CollectionViewCell>();
    }
    // The stored identifier is the whole queue key, because recycleView looks the queue up by it
    // directly. Changing it on a live cell would send the cell to another queue.
    cell->setReuseIdentifier(cellQueueKey(reuseIdentifier));
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const QString &kind, const QString &reuseIdentifier, const IndexPath &)
{
    const QString key = viewQueueKey(kind, reuseIdentifier);
    auto &queue = m_reuseQueues[key];
    if (!queue.empty()) {
        auto view = queue.back();
        queue.pop_back();
        view->prepareForReuse();
        return view;
    }
    std::shared_ptr<CollectionReusableView> view;
    if (const auto it = m_viewFactories.find(key); it != m_viewFactories.end() && it->second)
        view = it->second();
    if (!view)
        view = std::make_shared<CollectionReusableView>();
    view->setReuseIdentifier(key);
    return view;
}

void CollectionView::recycleView(const std::shared_ptr<CollectionReusableView> &view)
{
    // Cancelled first, so that the animator no longer moves a view that may soon be handed out for
    // another place.
    m_animator.cancel(view.get());
    view->removeFromSuperview();
    // A view that was not dequeued here has no key and is not kept, such as the plain cell tile
    // makes when the source returns none.
    if (view->reuseIdentifier().isEmpty())
        return;
    auto &queue = m_reuseQueues[view->reuseIdentifier()];
    if (int(queue.size()) < kReuseQueueLimit)
        queue.push_back(view);
}

void CollectionView::recycle(const IndexPath &path, const CollectionViewCell::Ptr &cell)
{
    // The delegate is told while the cell still has its content, before a reuse can reset it.
    if (m_collectionDelegate)
        m_collectionDelegate->didEndDisplayingCell(*this, *cell, path);
    recycleView(cell);
}

// ---- data and layout ----

int CollectionView::numberOfItemsInSection(int section) const
{
    // A section out of range has no items, which also covers the time before the counts are
    // loaded.
    return section >= 0 && section < int(m_counts.size()) ? m_counts[size_t(section)] : 0;
}

void CollectionView::loadCounts()
{
    m_counts.clear();
    if (!m_dataSource)
        return;
    // Negative answers from the source count as zero here and for the items below.
    const int sections = std::max(0, m_dataSource->numberOfSectionsInCollectionView(*this));
    for (int s = 0; s < sections; ++s)
        m_counts.push_back(std::max(0, m_dataSource->numberOfItemsInSection(*this, s)));
    m_loaded = true;
}

void CollectionView::prepareLayout()
{
    if (m_layout->shouldInvalidateLayoutForBoundsChange(bounds()))
        m_layout->invalidateLayout();
    // The content size is set only after a new preparation, so scrolling over a layout that stays
    // valid leaves it alone.
    if (!m_layout->isValid()) {
        m_layout->prepareIfNeeded();
        setContentSize(m_layout->collectionViewContentSize());
    }
}

void CollectionView::reloadData()
{
    // Waiting edits refer to the old counts and mean nothing once everything is read again.
    m_pending.reset();
    m_animator.finishAll();
    // The map is emptied before the loop, so a delegate that asks for cells during recycle does
    // not meet the map being walked.
    for (auto &[path, cell] : std::exchange(m_cells, {}))
        recycle(path, cell);
    for (auto &[key, view] : std::exchange(m_supplementary, {}))
        recycleView(view);
    m_selected.clear();
    loadCounts();
    m_layout->invalidateLayout();
    prepareLayout();
    tile();
}

void CollectionView::layoutSubviews()
{
    if (!m_dataSource)
        return;
    if (!m_loaded) {
        loadCounts();
        m_layout->invalidateLayout();
    }
    prepareLayout();
    tile();
}

void CollectionView::contentOffsetDidChange()
{
    if (!m_loaded)
        return;
    prepareLayout();
    tile();
}

void CollectionView::tile()
{
    if (!m_dataSource || !m_loaded)
        return;
    const auto attributes = m_layout->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> items;
    std::set<SupplementaryKey> supplementary;
    for (const auto &a : attributes) {
        if (a.category == CollectionViewLayoutAttributes::Category::Cell)
            items.insert(a.indexPath);
        else
            supplementary.insert({ a.kind, a.indexPath });
    }
    // A cell that is still animating stays although the layout no longer lists it, or its move
    // would break off halfway. A later tiling recycles it.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (items.count(it->first) || m_animator.isAnimating(it->second.get())) {
            ++it;
            continue;
        }
        // Path and cell are copied, because the erase destroys the map's entry before recycle
        // needs them.
        const auto [path, cell] = *it;
        it = m_cells.erase(it);
        recycle(path, cell);
    }
    for (auto it = m_supplementary.begin(); it != m_supplementary.end();) {
        if (supplementary.count(it->first)) {
            ++it;
            continue;
        }
        recycleView(it->second);
        it = m_supplementary.erase(it);
    }
    for (const auto &a : attributes) {
        if (a.category == CollectionViewLayoutAttributes::Category::SupplementaryView) {
            // The lookup makes an empty slot for a new key, which is filled from the source or
            // erased again if it has no view.
            auto &view = m_supplementary[{ a.kind, a.indexPath }];
            if (!view)
                view = m_dataSource->viewForSupplementaryElementOfKind(*this, a.kind, a.indexPath);
            if (!view) {
                m_supplementary.erase({ a.kind, a.indexPath });
                continue;
            }
            view->setFrame(a.frame);
            if (view->superview() != this)
                addSubview(view);
            continue;
        }
        if (const auto it = m_cells.find(a.indexPath); it != m_cells.end()) {
            // While a cell is animated the animator sets its frame; setting the target here would
            // make it jump.
            if (!m_animator.isAnimating(it->second.get()))
                it->second->setFrame(a.frame);
            continue;
        }
        CollectionViewCell::Ptr cell = m_dataSource->cellForItemAtIndexPath(*this, a.indexPath);
        if (!cell) {
            LQLog(QStringLiteral("no cell for item %1 of section %2")
                      .arg(a.indexPath.item())
                      .arg(a.indexPath.section));
            cell = std::make_shared<CollectionViewCell>();
        }
        cell->setFrame(a.frame);
        cell->setAlpha(a.alpha);
        cell->setSelected(m_selected.count(a.indexPath) > 0);
        m_cells[a.indexPath] = cell;
        // Cells go in at the bottom and supplementary views on top, so a header covers the cells
        // that pass under it.
        if (cell->superview() != this)
            insertSubview(cell, 0);
        // During an update, an inserted or reloaded item fades in at its place, and one whose old
        // frame is known slides from there. An item that had no live cell before simply appears.
        // After an insertion at item 0, the new item 0 has no old path and fades in.
        if (m_applying) {
            const auto old = m_applying->oldPath(a.indexPath);
            if (!old || m_applying->isReloaded(*old))
                m_animator.add({ cell, a.frame, a.frame, 0, a.alpha, {} });
            else if (const auto from = m_oldFrames.find(*old); from != m_oldFrames.end())
                m_animator.add({ cell, from->second, a.frame, a.alpha, a.alpha, {} });
        }
        if (m_collectionDelegate)
            m_collectionDelegate->willDisplayCell(*this, *cell, a.indexPath);
    }
}

// ---- updates ----

void CollectionView::queue(TableUpdatePlan &, bool applyNow)
{
    // Outside a batch each edit call is applied at once, so the data source must already report
    // its new counts when the call is made.
    if (applyNow)
        applyUpdates({});
}

void CollectionView::insertItems(const std::vector<IndexPath> &paths)
{
    if (!m_pending)
        m_pending = std::make_unique<TableUpdatePlan>();
    for (const auto &p : paths)
        m_pending->insertRow(p);
    queue(*m_pending, !m_batching);
}

void CollectionView::deleteItems(const std::vector<IndexPath> &paths)
{
    if (!m_pending)
        m_pending = std::make_unique<TableUpdatePlan>();
    for (const auto &p : paths)
        m_pending->deleteRow(p);
    queue(*m_pending, !m_batching);
}

void CollectionView::reloadItems(const std::vector<IndexPath> &paths)
{
    if (!m_pending)
        m_pending = std::make_unique<TableUpdatePlan>();
    for (const auto &p : paths)
        m_pending->reloadRow(p);
    queue(*m_pending, !m_batching);
}

void CollectionView::insertSections(const std::vector<int> &sections)
{
    if (!m_pending)
        m_pending = std::make_unique<TableUpdatePlan>();
    for (int s : sections)
        m_pending->insertSection(s);
    queue(*m_pending, !m_batching);
}

void CollectionView::deleteSections(const std::vector<int> &sections)
{
    if (!m_pending)
        m_pending = std::make_unique<TableUpdatePlan>();
    for (int s : sections)
        m_pending->deleteSection(s);
    queue(*m_pending, !m_batching);
}

void CollectionView::performBatchUpdates(
    const std::function<void()> &updates, std::function<void(bool)> completion)
{
    // Nested calls add to the same plan, and the outermost one applies it once.
    const bool outer = !m_batching;
    m_batching = true;
    if (updates)
        updates();
    if (!outer)
        return;
    m_batching = false;
    applyUpdates(std::move(completion));
}

void CollectionView::applyUpdates(std::function<void(bool)> completion)
{
    // Taken out of the member first, so that edits made by callbacks from here on start a plan of
    // their own.
    const std::unique_ptr<TableUpdatePlan> plan = std::move(m_pending);
    const auto finish = [&] {
        if (completion)
            completion(true);
    };
    // Before the first load there is nothing to animate, and the first layout pass reads the
    // current counts anyway, so the edits are dropped.
    if (!m_loaded || !m_dataSource) {
        finish();
        return;
    }
    m_animator.finishAll();
    // Copied before loadCounts overwrites them. The edits must lead from the old counts to the
    // new: 5 items with two inserted and one deleted need a source that reports 6. Otherwise
    // everything is reloaded.
    const std::vector<int> oldCounts = m_counts;
    loadCounts();
    TableUpdatePlan empty;
    TableUpdatePlan &resolved = plan ? *plan : empty;
    if (!resolved.resolve(oldCounts, m_counts)) {
        LQLog(QStringLiteral("item updates do not match the data source's counts; reloading"));
        reloadData();
        finish();
        return;
    }
    m_oldFrames.clear();
    std::map<IndexPath, CollectionViewCell::Ptr> kept;
    for (const auto &[oldPath, cell] : m_cells) {
        m_oldFrames[oldPath] = cell->frame();
        const auto newPath = resolved.newPath(oldPath);
        if (newPath && !resolved.isReloaded(oldPath)) {
            // The cell lives on under its new path: when item 0 is deleted, the cell of item 1 is
            // filed under item 0.
            kept[*newPath] = cell;
            continue;
        }
        if (m_collectionDelegate)
            m_collectionDelegate->didEndDisplayingCell(*this, *cell, oldPath);
        std::weak_ptr<CollectionViewCell> weak = cell;
        // A deleted or reloaded cell fades out where it stands and is queued when the fade ends.
        // The completion calls recycleView and not recycle, since the delegate has been told
        // already.
        m_animator.add({ cell, cell->frame(), cell->frame(), cell->alpha(), 0, [this, weak] {
                            if (auto c = weak.lock())
                                recycleView(c);
                        } });
    }
    // Supplementary views are not carried over to new paths; tile asks the source for them again.
    for (auto &[key, view] : std::exchange(m_supplementary, {}))
        recycleView(view);
    std::set<IndexPath> selected;
    // A selection follows its item to the new path and is dropped when there is none.
    for (const auto &path : m_selected)
        if (const auto moved = resolved.newPath(path))
            selected.insert(*moved);
    m_selected = std::move(selected);
    m_cells = std::move(kept);

    m_layout->invalidateLayout();
    prepareLayout();
    // These moves must be added before tile runs. It leaves animating cells alone, but would
    // otherwise set their final frames at once and recycle those that end out of sight.
    for (auto &[path, cell] : m_cells) {
        const auto target = m_layout->layoutAttributesForItemAtIndexPath(path);
        if (target && target->frame != cell->frame())
            m_animator.add(
                { cell, cell->frame(), target->frame, cell->alpha(), target->alpha, {} });
    }
    // Points at a plan that ends with this method, so it is set for this one tiling and cleared
    // right after.
    m_applying = &resolved;
    tile();
    m_applying = nullptr;
    m_oldFrames.clear();
    if (completion) {
        // Timed by the animator's default duration and not tied to one animation, so the
        // completion also comes when nothing moved.
        auto done = platform::RunLoop::main().after(
            FrameAnimator::kDefaultDurationMs, [completion] { completion(true); });
        done.detach();
    }
}

// ---- lookup ----

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &point) const
{
    // The search uses a rectangle of 1 x 1 because one without area intersects nothing in Qt; the
    // exact test is the contains below.
    for (const auto &a : m_layout->layoutAttributesForElementsInRect(QRectF(point, QSizeF(1, 1)))) {
        if (a.category == CollectionViewLayoutAttributes::Category::Cell && a.frame.contains(point))
            return a.indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell &cell) const
{
    // Searches the live cells only, so a cell that is fading out after a deletion has no path.
    for (const auto &[path, c] : m_cells)
        if (c.get() == &cell)
            return path;
    return std::nullopt;
}

CollectionViewCell::Ptr CollectionView::cellForItemAtIndexPath(const IndexPath &path) const
{
    const auto it = m_cells.find(path);
    return it == m_cells.end() ? nullptr : it->second;
}

std::vector<CollectionViewCell::Ptr> CollectionView::visibleCells() const
{
    std::vector<CollectionViewCell::Ptr> cells;
    for (const auto &[path, cell] : m_cells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    // The paths come in ascending order from the map, and include cells kept only because they are
    // still animating.
    std::vector<IndexPath> paths;
    for (const auto &[path, cell] : m_cells)
        paths.push_back(path);
    return paths;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath &path)
{
    // Without counts the layout would have no items to describe, so a first load is forced.
    if (!m_loaded)
        layoutIfNeeded();
    prepareLayout();
    return m_layout->layoutAttributesForItemAtIndexPath(path);
}

void CollectionView::scrollToItemAtIndexPath(
    const IndexPath &path, ScrollPosition position, bool animated)
{
    const auto attributes = layoutAttributesForItemAtIndexPath(path);
    if (!attributes)
        return;
    const QRectF f = attributes->frame;
    const QSizeF size = bounds().size();
    const EdgeInsets inset = contentInset();
    QPointF offset = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        // An item at y = 500 under a top inset of 64 gives 436, which shows it just below the
        // inset.
        offset.setY(f.top() - inset.top);
        break;
    case ScrollPosition::CenteredVertically:
        offset.setY(f.center().y() - size.height() / 2);
        break;
    case ScrollPosition::Bottom:
        // An item ending at 900 in a view 600 high with a bottom inset of 50 gives 350, which ends
        // it just above the inset.
        offset.setY(f.bottom() - size.height() + inset.bottom);
        break;
    case ScrollPosition::Left:
        offset.setX(f.left() - inset.left);
        break;
    case ScrollPosition::CenteredHorizontally:
        offset.setX(f.center().x() - size.width() / 2);
        break;
    case ScrollPosition::Right:
        offset.setX(f.right() - size.width() + inset.right);
        break;
    case ScrollPosition::None:
        scrollRectToVisible(f, animated);
        return;
    }
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    // Keeps an item near either end from scrolling the content past its limits.
    offset = { std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()) };
    setContentOffset(offset, animated);
}

// ---- selection ----

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return { m_selected.begin(), m_selected.end() };
}

// Selection from code: unlike tapItem it asks the delegate nothing and reports nothing, either for
// this item or for those it deselects.
void CollectionView::selectItemAtIndexPath(
    const IndexPath &path, bool animated, ScrollPosition position)
{
    if (!m_allowsMultipleSelection) {
        // Walks a copy, since deselectItemAtIndexPath erases from m_selected.
        for (const auto &other : std::set(m_selected))
            if (other != path)
                deselectItemAtIndexPath(other, false);
    }
    m_selected.insert(path);
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(true);
    if (position != ScrollPosition::None)
        scrollToItemAtIndexPath(path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath &path, bool)
{
    m_selected.erase(path);
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(false);
}

void CollectionView::tapItem(const IndexPath &path)
{
    auto *d = m_collectionDelegate;
    // Only with multiple selection does a second tap deselect. In single selection it goes on
    // below and reports the item as selected again.
    if (m_allowsMultipleSelection && m_selected.count(path)) {
        if (d && !d->shouldDeselectItemAtIndexPath(*this, path))
            return;
        deselectItemAtIndexPath(path, false);
        if (d)
            d->didDeselectItemAtIndexPath(*this, path);
        return;
    }
    // The delegate can refuse here, before any earlier selection is given up.
    if (d && !d->shouldSelectItemAtIndexPath(*this, path))
        return;
    if (!m_allowsMultipleSelection) {
        for (const auto &other : std::set(m_selected)) {
            if (other == path)
                continue;
            deselectItemAtIndexPath(other, false);
            if (d)
                d->didDeselectItemAtIndexPath(*this, other);
        }
    }
    m_selected.insert(path);
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setSelected(true);
    if (d)
        d->didSelectItemAtIndexPath(*this, path);
}

void CollectionView::touchesBegan(const TouchSet &touches, const Event &event)
{
    m_touchItem.reset();
    // A touch that stops a moving scroll view is not meant for the item under it, so it neither
    // highlights nor selects.
    if (m_allowsSelection && !touchStoppedMotion()) {
        const auto path = indexPathForItemAtPoint(touches.front()->locationInView(this));
        if (path
            && (!m_collectionDelegate
                || m_collectionDelegate->shouldHighlightItemAtIndexPath(*this, *path))) {
            m_touchItem = path;
            if (auto cell = cellForItemAtIndexPath(*path))
                cell->setHighlighted(true);
        }
    }
    ScrollView::touchesBegan(touches, event);
}

void CollectionView::touchesEnded(const TouchSet &touches, const Event &event)
{
    // The remembered item is cleared before tapItem calls the delegate, so a callback does not
    // find a touch still open.
    if (const auto path = std::exchange(m_touchItem, std::nullopt)) {
        if (auto cell = cellForItemAtIndexPath(*path))
            cell->setHighlighted(false);
        // Counts as a tap only if the finger lifts over the same item it went down on.
        if (indexPathForItemAtPoint(touches.front()->locationInView(this)) == path)
            tapItem(*path);
    }
    ScrollView::touchesEnded(touches, event);
}

void CollectionView::touchesCancelled(const TouchSet &touches, const Event &event)
{
    // The highlight goes as in touchesEnded, but no selection follows.
    if (const auto path = std::exchange(m_touchItem, std::nullopt)) {
        if (auto cell = cellForItemAtIndexPath(*path))
            cell->setHighlighted(false);
    }
    ScrollView::touchesCancelled(touches, event);
}

} // namespace ui
