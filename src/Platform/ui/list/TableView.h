#pragma once

#include "FrameAnimator.h"
#include "ScrollView.h"
#include "TableGeometry.h"
#include "TableUpdatePlan.h"
#include "TableViewCell.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui
{

class PanGestureRecognizer;

// A vertical list of sections of rows. Only the rows in sight have cells;
// cells that leave the sight go back to a queue by reuse identifier. Row
// positions are cached per reload, so finding the rows in sight is a binary
// search. Updates (insert, delete, reload) may be batched between
// beginUpdates and endUpdates and are animated row by row.
class TableView : public ScrollView
{
public:
    enum class Style { Plain, Grouped };
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    static constexpr qreal kAutomaticDimension = -1;
    static constexpr qreal kDefaultRowHeight = 44;
    using CellFactory = std::function<TableViewCell::Ptr(const QString &reuseIdentifier)>;

    explicit TableView(const QRectF &frame = {}, Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return m_style; }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *tableDelegate() const { return m_tableDelegate; }

    // Sizes used when the delegate does not answer.
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }

    // Look.
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets &inset);
    View *tableHeaderView() const { return m_tableHeaderView.get(); }
    void setTableHeaderView(View::Ptr view);
    View *tableFooterView() const { return m_tableFooterView.get(); }
    void setTableFooterView(View::Ptr view);
    // Fills the table behind its rows and stays in place (the empty-list view).
    View *backgroundView() const { return m_backgroundView.get(); }
    void setBackgroundView(View::Ptr view);

    // Reuse.
    void registerClass(const QString &reuseIdentifier, CellFactory factory);
    template <class Cell> void registerClass(const QString &reuseIdentifier)
    {
        registerClass(reuseIdentifier, [](const QString &id) {
            return std::make_shared<Cell>(TableViewCell::Style::Default, id);
        });
    }
    // A queued cell, or none.
    TableViewCell::Ptr dequeueReusableCell(const QString &reuseIdentifier);
    // A queued cell or a new one from the registered factory.
    TableViewCell::Ptr dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &path);

    // Data.
    void reloadData();
    void reloadRows(const std::vector<IndexPath> &paths, RowAnimation animation);
    void reloadSections(const std::vector<int> &sections, RowAnimation animation);
    void beginUpdates();
    void endUpdates();
    void insertRows(const std::vector<IndexPath> &paths, RowAnimation animation);
    void deleteRows(const std::vector<IndexPath> &paths, RowAnimation animation);
    void insertSections(const std::vector<int> &sections, RowAnimation animation);
    void deleteSections(const std::vector<int> &sections, RowAnimation animation);
    // When set, rows inserted or deleted above the rows in sight leave those
    // rows where they are on screen (pages of history put on top).
    bool keepsVisibleRowsInPlace() const { return m_keepsVisibleRowsInPlace; }
    void setKeepsVisibleRowsInPlace(bool on) { m_keepsVisibleRowsInPlace = on; }

    int numberOfSections() const { return m_geometry.numberOfSections(); }
    int numberOfRowsInSection(int section) const { return m_geometry.numberOfRows(section); }

    // Geometry and lookup, in content coordinates.
    QRectF rectForRowAtIndexPath(const IndexPath &path) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    QRectF rectForSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell &cell) const;
    // The cell of a row in sight, or none.
    TableViewCell::Ptr cellForRowAtIndexPath(const IndexPath &path) const;
    std::vector<TableViewCell::Ptr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    View *headerViewForSection(int section) const;
    View *footerViewForSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath &path, ScrollPosition position, bool animated);
    // How many cells this table has made (reuse keeps it near the rows in sight).
    int createdCellCount() const { return m_createdCells; }

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const IndexPath &path, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath &path, bool animated);

    // Swipe buttons.
    std::optional<IndexPath> swipedRow() const { return m_swipeRow; }
    void closeSwipe(bool animated = true);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void dragDidBegin() override;
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer &recognizer) override;

private:
    struct Pending;
    struct SectionView {
        View::Ptr view;
        bool asked = false;
    };

    // Every row's height asked again; after an update only those of the rows
    // it inserted or reloaded, the others keeping theirs from `kept`.
    void rebuildGeometry(
        const TableUpdatePlan *plan = nullptr, const TableGeometry *kept = nullptr);
    // A section's row heights: asked, or after an update kept from the row
    // each came from unless it was inserted or reloaded. The rows before the
    // first one the update names are returned as they lie in `kept`, and
    // `heights` holds the rest.
    TableGeometry::KeptRows measureRows(int section, int rows, const TableUpdatePlan *plan,
        const TableGeometry *kept, std::vector<qreal> &heights);
    qreal askRowHeight(const IndexPath &path);
    qreal headerHeight(int section);
    qreal footerHeight(int section);
    View *sectionView(int section, bool header);
    void tile();
    void tileRows(qreal top, qreal bottom);
    void tileSectionViews(qreal top, qreal bottom);
    void placeFixedViews();
    TableViewCell::Ptr makeCell(const IndexPath &path);
    void configure(TableViewCell &cell, const IndexPath &path);
    void recycle(const IndexPath &path, const TableViewCell::Ptr &cell);
    void enqueue(const TableViewCell::Ptr &cell);
    void queueUpdate(const std::function<void(TableUpdatePlan &)> &op, RowAnimation animation);
    void applyUpdates();
    void animateOut(const TableViewCell::Ptr &cell, const QRectF &from, RowAnimation animation);
    FrameAnimator::Move offscreenMove(
        const TableViewCell::Ptr &cell, const QRectF &rect, RowAnimation animation) const;
    std::vector<int> rowCounts() const;
    void handleSwipe();
    void openOrCloseSwipe(qreal velocity);
    void animateSwipe(qreal to);
    void swipeButtonTapped(TableViewCell &cell, int index);
    void endSwipe();
    void selectByUser(const IndexPath &path);
    std::vector<TableViewRowAction> swipeActions(const IndexPath &path);

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_tableDelegate = nullptr;
    qreal m_rowHeight = kDefaultRowHeight;
    qreal m_sectionHeaderHeight = kAutomaticDimension;
    qreal m_sectionFooterHeight = kAutomaticDimension;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor { 0xC8, 0xC7, 0xCC };
    EdgeInsets m_separatorInset { 0, 15, 0, 0 };
    View::Ptr m_tableHeaderView;
    View::Ptr m_tableFooterView;
    View::Ptr m_backgroundView;
    bool m_allowsSelection = true;
    bool m_keepsVisibleRowsInPlace = false;

    TableGeometry m_geometry;
    // The last update's old geometry and measured heights, kept for their
    // storage: an update of a long table then allocates nothing.
    TableGeometry m_spareGeometry;
    std::vector<qreal> m_spareHeights;
    bool m_loaded = false;
    std::map<IndexPath, TableViewCell::Ptr> m_cells;
    std::map<QString, std::vector<TableViewCell::Ptr>> m_reuseQueues;
    // The identity of the row each cell last showed (see
    // TableViewDataSource::identityForRowAtIndexPath), for cells in sight or queued.
    std::unordered_map<const TableViewCell *, QString> m_shownIdentities;
    std::map<QString, CellFactory> m_factories;
    std::map<int, SectionView> m_headers;
    std::map<int, SectionView> m_footers;
    int m_createdCells = 0;
    FrameAnimator m_animator;

    int m_updateDepth = 0;
    std::unique_ptr<Pending> m_pending;
    // During one applied update: how new rows came about.
    const TableUpdatePlan *m_applying = nullptr;
    const TableGeometry *m_oldGeometry = nullptr;
    qreal m_applyShift = 0;
    RowAnimation m_applyAnimation = RowAnimation::None;

    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_touchRow;
    bool m_touchClosedSwipe = false;

    std::shared_ptr<PanGestureRecognizer> m_swipePan;
    std::optional<IndexPath> m_swipeRow;
    std::vector<TableViewRowAction> m_swipeActions;
    qreal m_swipeStartOffset = 0;
    ScrollMotion m_swipeMotion;
    qint64 m_swipeMotionStartMs = 0;
    platform::TimerHandle m_swipeTicker;
};

} // namespace ui
