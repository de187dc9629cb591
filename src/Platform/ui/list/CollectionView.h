/*
 * Declares a scrolling view that tracks per-section item counts, a shared layout object, and the
 * cells and supplementary views it holds by index path. Control passes back and forth with the
 * layout: the flow layout reads numberOfSections, numberOfItemsInSection, the bounds and the
 * delegate from this view to compute its frames. The counts must therefore be loaded before the
 * layout is prepared. Selection is stored as index paths rather than in cells, and update plans
 * have their own state next to it.
 */
#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CollectionViewLayout.h"
#include "FrameAnimator.h"
#include "ScrollView.h"
#include "TableUpdatePlan.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace ui
{

// Items placed by a layout (a flow layout for grids and strips). Only the
// items in sight have cells, reused by identifier; headers and footers are
// reusable views too. Updates move items to their new places and fade new
// and removed ones.
class CollectionView : public ScrollView
{
public:
    // Plain consecutive values, not bit flags, so one call names one position and Top cannot be
    // combined with Left.
    enum class ScrollPosition {
        None,
        Top,
        CenteredVertically,
        Bottom,
        Left,
        CenteredHorizontally,
        Right
    };
    using CellFactory = std::function<CollectionViewCell::Ptr()>;
    using ViewFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(const QRectF &frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    // Needs a non-null layout, since the pointer is dereferenced without a test.
    CollectionViewLayout &collectionViewLayout() const { return *m_layout; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate *delegate);
    // The flow layout casts this pointer to CollectionViewDelegateFlowLayout to find per-item
    // sizes and per-section spacing.
    CollectionViewDelegate *delegate() const { return m_collectionDelegate; }

    // Reuse.
    void registerClass(const QString &reuseIdentifier, CellFactory factory);
    template <class Cell> void registerClass(const QString &reuseIdentifier)
    {
        // Picks the factory overload above, as the lambda is passed as an argument. Cell must be
        // default constructible and derive from CollectionViewCell.
        registerClass(reuseIdentifier, [] { return std::make_shared<Cell>(); });
    }
    void registerSupplementaryClass(
        const QString &kind, const QString &reuseIdentifier, ViewFactory factory);
    CollectionViewCell::Ptr dequeueReusableCell(
        const QString &reuseIdentifier, const IndexPath &path);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(
        const QString &kind, const QString &reuseIdentifier, const IndexPath &path);
    int createdCellCount() const { return m_createdCells; }

    // Data (the counts as last loaded).
    int numberOfSections() const { return int(m_counts.size()); }
    // The flow layout calls this once per section, for each index below numberOfSections().
    int numberOfItemsInSection(int section) const;
    void reloadData();
    void insertItems(const std::vector<IndexPath> &paths);
    void deleteItems(const std::vector<IndexPath> &paths);
    void reloadItems(const std::vector<IndexPath> &paths);
    void insertSections(const std::vector<int> &sections);
    void deleteSections(const std::vector<int> &sections);
    // completion defaults to an empty function, which throws when called, so test it first.
    void performBatchUpdates(
        const std::function<void()> &updates, std::function<void(bool finished)> completion = {});

    // Lookup.
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &point) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell &cell) const;
    CollectionViewCell::Ptr cellForItemAtIndexPath(const IndexPath &path) const;
    std::vector<CollectionViewCell::Ptr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath &path);
    void scrollToItemAtIndexPath(const IndexPath &path, ScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    // Changes just the flag; paths already in m_selected stay there.
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool on) { m_allowsMultipleSelection = on; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPath &path, bool animated, ScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath &path, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;

private:
    using SupplementaryKey = std::pair<QString, IndexPath>;

    void loadCounts();
    // The flow layout takes its counts from m_counts and its line length from the bounds, so a
    // change in either makes its frames stale until it is prepared again.
    void prepareLayout();
    void tile();
    void recycle(const IndexPath &path, const CollectionViewCell::Ptr &cell);
    void recycleView(const std::shared_ptr<CollectionReusableView> &view);
    void queue(TableUpdatePlan &plan, bool applyNow);
    void applyUpdates(std::function<void(bool)> completion);
    void tapItem(const IndexPath &path);

    std::shared_ptr<CollectionViewLayout> m_layout;
    // Neither the data source nor the delegate is owned: these raw pointers do not keep their
    // targets alive.
    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_collectionDelegate = nullptr;
    // One entry per section, so three entries make numberOfSections() return 3.
    std::vector<int> m_counts;
    bool m_loaded = false;
    QRectF m_layoutBounds;

    std::map<IndexPath, CollectionViewCell::Ptr> m_cells;
    // The kind is part of the key because the flow layout gives a section's header and footer the
    // same path, row 0 of that section.
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> m_supplementary;
    // Queues hold the base type, so a cell taken from one must be cast down to CollectionViewCell.
    std::map<QString, std::vector<std::shared_ptr<CollectionReusableView>>> m_reuseQueues;
    std::map<QString, CellFactory> m_cellFactories;
    std::map<QString, ViewFactory> m_viewFactories;
    int m_createdCells = 0;
    FrameAnimator m_animator;

    // Owns its plan, while m_applying merely points at one and cannot change it.
    std::unique_ptr<TableUpdatePlan> m_pending;
    bool m_batching = false;
    const TableUpdatePlan *m_applying = nullptr;
    std::map<IndexPath, QRectF> m_oldFrames;

    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    // A set, so selecting the same path twice leaves one entry.
    std::set<IndexPath> m_selected;
    std::optional<IndexPath> m_touchItem;
};

} // namespace ui
