/*
 * Tests the collection view with its flow layout, and once with a layout written for the test. The
 * data source, the delegate and the size callback are one object holding lists of strings, so a
 * cell's text tells which item it stands for. The layout computes frames, the view makes or reuses
 * cells for the visible part, and the tests compare the two with the data. The strings have to
 * change together with the updates announced to the view, since it checks its item counts against
 * them.
 */
#include "CollectionView.h"
#include "CollectionViewFlowLayout.h"
#include "ScrollTestSupport.h"

using namespace uitest;
using ui::CollectionView;
using ui::CollectionViewFlowLayout;
using ui::IndexPath;

namespace
{

class TextItem : public ui::CollectionViewCell
{
public:
    using CollectionViewCell::CollectionViewCell;
    QString text;
};

class Items : public ui::CollectionViewDataSource,
              public ui::CollectionViewDelegate,
              public ui::CollectionViewDelegateFlowLayout
{
public:
    std::vector<QStringList> sections { {} };
    // Optional: while it is empty, the base class answers and the item size set on the layout
    // applies.
    std::function<QSizeF(const IndexPath &)> size;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deselected;

    int numberOfSectionsInCollectionView(CollectionView &) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView &, int s) override
    {
        return int(sections[size_t(s)].size());
    }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        CollectionView &view, const IndexPath &path) override
    {
        // The cast holds because "item" is registered as TextItem. The cell may have served
        // another item before, so its text has to be set on every request.
        auto cell = std::static_pointer_cast<TextItem>(view.dequeueReusableCell("item", path));
        cell->text = sections[size_t(path.section)][path.item()];
        return cell;
    }
    QSizeF sizeForItemAtIndexPath(
        CollectionView &view, CollectionViewFlowLayout &layout, const IndexPath &path) override
    {
        return size ? size(path)
                    : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(view, layout, path);
    }
    void didSelectItemAtIndexPath(CollectionView &, const IndexPath &p) override
    {
        selected.push_back(p);
    }
    void didDeselectItemAtIndexPath(CollectionView &, const IndexPath &p) override
    {
        deselected.push_back(p);
    }
    static QStringList numbered(int n)
    {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << QString::number(i);
        return list;
    }
};

class CollectionTest : public ScrollTest
{
protected:
    // Makes a fresh layout and view around the same items. The class is registered before the data
    // source is set, so a cell can be dequeued whenever the view first asks for one.
    void make(const QRectF &frame = QRectF(0, 0, 375, 667))
    {
        layout = std::make_shared<CollectionViewFlowLayout>();
        view = std::make_shared<CollectionView>(frame, layout);
        window->addSubview(view);
        view->registerClass<TextItem>("item");
        view->setDataSource(&items);
        view->setDelegate(&items);
    }
    QRectF frameOf(int item, int section = 0)
    {
        // Asks the layout, not a cell, so it also works for items out of sight. The item has to
        // exist.
        return view->layoutAttributesForItemAtIndexPath({ section, item })->frame;
    }
    // Compares the visible cells with the data and the layout. A wrong text betrays a cell that
    // was reused or moved without being filled again, an alpha below 1 an update animation that
    // has not ended.
    void expectItemsMatchTheData(const char *when)
    {
        for (const auto &path : view->indexPathsForVisibleItems()) {
            auto cell = std::static_pointer_cast<TextItem>(view->cellForItemAtIndexPath(path));
            EXPECT_EQ(cell->text, items.sections[size_t(path.section)][path.item()]) << when;
            EXPECT_EQ(cell->frame(), frameOf(path.item(), path.section)) << when;
            EXPECT_DOUBLE_EQ(cell->alpha(), 1) << when;
        }
    }

    Items items;
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> view;
};

TEST_F(CollectionTest, FlowLayoutFillsLinesAndSpreadsFullOnes)
{
    struct Case {
        const char *name;
        CollectionViewFlowLayout::ScrollDirection direction;
        QSizeF bounds;
        QSizeF item;
        qreal line, interitem;
        ui::EdgeInsets inset;
        int item_;
        QRectF expected;
    };
    using D = CollectionViewFlowLayout::ScrollDirection;
    // Three items of 115 with gaps of 10 need 365 of 375. A full line spreads the spare width, so
    // its gaps grow to (375 - 345) / 2 = 15 and item 1 starts at 130. With insets, item 3 opens
    // the second line at x = 15, y = 10 + 50 + 10 = 70. Scrolling sideways, a height of 211 holds
    // two items of 105.5 and columns fill downwards: item 3 is the lower one in the second column,
    // item 4 the top of the third.
    const Case cases[] = {
        { "3 columns, spread", D::Vertical, { 375, 667 }, { 115, 115 }, 10, 10, {}, 1,
            { 130, 0, 115, 115 } },
        { "3 columns, third", D::Vertical, { 375, 667 }, { 115, 115 }, 10, 10, {}, 5,
            { 260, 125, 115, 115 } },
        { "last line keeps minimum spacing", D::Vertical, { 375, 667 }, { 115, 115 }, 10, 10, {}, 6,
            { 0, 250, 115, 115 } },
        { "insets", D::Vertical, { 375, 667 }, { 100, 50 }, 10, 15, { 10, 15, 0, 15 }, 3,
            { 15, 70, 100, 50 } },
        { "no spacing strip, column-major", D::Horizontal, { 375, 211 }, { 75, 105.5 }, 0, 0, {}, 3,
            { 75, 105.5, 75, 105.5 } },
        { "horizontal next column", D::Horizontal, { 375, 211 }, { 75, 105.5 }, 0, 0, {}, 4,
            { 150, 0, 75, 105.5 } },
    };
    for (const Case &c : cases) {
        // In three columns, seven items make two full lines and one short line, which starts at
        // the left edge.
        items.sections = { Items::numbered(7) };
        make(QRectF(QPointF(0, 0), c.bounds));
        layout->setScrollDirection(c.direction);
        layout->setItemSize(c.item);
        layout->setMinimumLineSpacing(c.line);
        layout->setMinimumInteritemSpacing(c.interitem);
        layout->setSectionInset(c.inset);
        view->layoutIfNeeded();
        EXPECT_EQ(frameOf(c.item_), c.expected) << c.name;
        // make() replaces the view but does not take the old one out of the window.
        view->removeFromSuperview();
    }
}

TEST_F(CollectionTest, HeadersFootersAndPerItemSizes)
{
    items.sections = { Items::numbered(2), Items::numbered(1) };
    // Uneven heights in one line, which becomes as high as its tallest item, 80.
    items.size
        = [](const IndexPath &p) { return p.item() == 0 ? QSizeF(100, 40) : QSizeF(100, 80); };
    make();
    layout->setHeaderReferenceSize({ 0, 30 });
    layout->setFooterReferenceSize({ 0, 20 });
    struct Header : ui::CollectionReusableView {
        using CollectionReusableView::CollectionReusableView;
    };
    struct WithHeaders : Items {
        std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
            CollectionView &v, const QString &kind, const IndexPath &p) override
        {
            return v.dequeueReusableSupplementaryView(kind, "h", p);
        }
    } withHeaders;
    withHeaders.sections = items.sections;
    withHeaders.size = items.size;
    // make() connected the plain items; the object that also delivers headers and footers has to
    // take over before the layout pass.
    view->setDataSource(&withHeaders);
    view->setDelegate(&withHeaders);
    view->layoutIfNeeded();
    // The header takes 30, and (80 - 40) / 2 = 20 more centres the lower item in its line.
    EXPECT_EQ(frameOf(0), QRectF(0, 30 + 20, 100, 40)) << "centred across its line";
    // Two items do not fill the line, so the gap stays at 10 instead of spreading to 175.
    EXPECT_EQ(frameOf(1), QRectF(110, 30, 100, 80));
    // The first section ends at 30 + 80 + 20 = 130, and the second header moves its item down to
    // 160. With 40 for the item and 20 for the footer, the content ends at 220.
    EXPECT_EQ(frameOf(0, 1), QRectF(0, 30 + 80 + 20 + 30, 100, 40));
    EXPECT_EQ(view->contentSize(), QSizeF(375, 30 + 80 + 20 + 30 + 40 + 20));
    EXPECT_EQ(view->subviews().size(), 3u + 4u) << "three items, two headers, two footers";
}

TEST_F(CollectionTest, AThousandItemsReuseTheirCells)
{
    items.sections = { Items::numbered(1000) };
    make();
    layout->setItemSize({ 115, 115 });
    view->layoutIfNeeded();
    const int inSight = int(view->visibleCells().size());
    // Rows repeat every 115 + 10 = 125 points, so six of them start within 667, the last at 625,
    // with three items each.
    EXPECT_EQ(inSight, 3 * 6);
    // Steps of 53 are shorter than a row, so no row is skipped on the way and cells are given back
    // and taken again many times.
    for (int y = 0; y < 30000; y += 53)
        view->setContentOffset({ 0, qreal(y) });
    // Six more cells, two rows, is the allowance. Without reuse, scrolling this far would create
    // hundreds.
    EXPECT_LE(view->createdCellCount(), inSight + 6);
    expectItemsMatchTheData("after scrolling");
}

TEST_F(CollectionTest, InsertAndDeleteKeepTheItemsConsistentWithTheData)
{
    items.sections = { Items::numbered(9) };
    make();
    layout->setItemSize({ 115, 115 });
    view->layoutIfNeeded();
    // The data changes before the view is told, and the paths name the places after both inserts:
    // "new" at 0 moves the others along, and "new 2" ends up at 4.
    items.sections[0].insert(0, "new");
    items.sections[0].insert(4, "new 2");
    view->insertItems({ { 0, 0 }, { 0, 4 } });
    // Gives the update animation time to end before frames and alpha are compared.
    advance(400);
    expectItemsMatchTheData("after insert");

    bool done = false;
    // Index 1 holds "0" after the inserts. The data changes inside the block, next to the delete
    // that announces it, so the view's old count of 11 less one agrees with the new one.
    view->performBatchUpdates(
        [&] {
            items.sections[0].removeAt(1);
            view->deleteItems({ { 0, 1 } });
        },
        [&](bool) { done = true; });
    advance(400);
    EXPECT_TRUE(done);
    expectItemsMatchTheData("after delete");

    // Ten items become eleven without the view being told. The empty insert announces nothing that
    // would explain the extra one, so the view reloads instead of animating.
    items.sections[0] << "unannounced";
    view->insertItems({});
    EXPECT_EQ(view->numberOfItemsInSection(0), 11) << "a contradicting batch reloads";
    expectItemsMatchTheData("after reload");
}

TEST_F(CollectionTest, TapsSelectSingleOrToggleMultiple)
{
    items.sections = { Items::numbered(9) };
    make();
    layout->setItemSize({ 115, 115 });
    view->layoutIfNeeded();
    // The points fall in item 0, x from 0 to 115, and in item 1, x from 130 to 245.
    window->tap({ 20, 20 });
    window->tap({ 150, 20 });
    EXPECT_EQ(items.selected, (std::vector<IndexPath> { { 0, 0 }, { 0, 1 } }));
    // With single selection the second tap replaces the first choice, and the item that loses it
    // is reported as deselected.
    EXPECT_EQ(items.deselected, (std::vector<IndexPath> { { 0, 0 } }));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath> { { 0, 1 } }));

    view->setAllowsMultipleSelection(true);
    // Item 1 is still selected from before. The tap on item 0 adds to it, and the tap on item 1
    // takes that one out again, which leaves item 0.
    window->tap({ 20, 20 });
    window->tap({ 150, 20 });
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath> { { 0, 0 } }));
    EXPECT_TRUE(view->cellForItemAtIndexPath({ 0, 0 })->isSelected());
    EXPECT_FALSE(view->cellForItemAtIndexPath({ 0, 1 })->isSelected());
}

TEST_F(CollectionTest, HorizontalPagesSnapAndScrollToItemCentres)
{
    items.sections = { Items::numbered(20) };
    make(QRectF(0, 0, 375, 211));
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize({ 75, 105.5 });
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    view->setPagingEnabled(true);
    view->layoutIfNeeded();
    // Two items to a column make ten columns of 75 out of 20 items: 750, exactly two pages of 375.
    EXPECT_EQ(view->contentSize(), QSizeF(750, 211));
    // The finger travels just 60 of the 375, yet the view has to come to rest one full page on.
    drag({ 300, 100 }, { 240, 100 }, 4, 8);
    advance(1500);
    EXPECT_EQ(view->contentOffset().x(), 375);
    // Item 10 opens column 5, at 5 * 75 = 375, so it is the first one on the second page.
    EXPECT_EQ(
        std::static_pointer_cast<TextItem>(view->cellForItemAtIndexPath({ 0, 10 }))->text, "10");
    view->scrollToItemAtIndexPath({ 0, 4 }, CollectionView::ScrollPosition::Left, false);
    // Item 4 is in column 2, at 150: a scroll by code goes to the item and is not rounded to a
    // page.
    EXPECT_EQ(view->contentOffset().x(), 150);
}

TEST_F(CollectionTest, CustomLayoutIsPreparedAgainOnEveryBoundsChange)
{
    // A fixed column of 50 rows, 100 high, that counts its preparations. Since it answers true to
    // any change of bounds, a mere scroll must prepare it again.
    struct Column : ui::CollectionViewLayout {
        int prepared = 0;
        void prepareLayout() override { ++prepared; }
        QSizeF collectionViewContentSize() const override { return { 375, 5000 }; }
        std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
            const QRectF &rect) const override
        {
            std::vector<ui::CollectionViewLayoutAttributes> all;
            // Starts at the row under the top edge: at 250 that is row 2, which covers 200 to 300.
            // The limit of 50 has to match the number of items, because a row past it has no data.
            for (int i = int(rect.top() / 100); i * 100 < rect.bottom() && i < 50; ++i)
                all.push_back({ { 0, i }, {}, {}, QRectF(0, i * 100, 375, 100) });
            return all;
        }
        std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
            const IndexPath &p) const override
        {
            return ui::CollectionViewLayoutAttributes { p, {}, {},
                QRectF(0, p.item() * 100, 375, 100) };
        }
        bool shouldInvalidateLayoutForBoundsChange(const QRectF &) const override { return true; }
    };
    auto column = std::make_shared<Column>();
    items.sections = { Items::numbered(50) };
    // Built by hand, since make() would bring the flow layout.
    view = std::make_shared<CollectionView>(QRectF(0, 0, 375, 667), column);
    window->addSubview(view);
    view->registerClass<TextItem>("item");
    view->setDataSource(&items);
    view->layoutIfNeeded();
    // Read after the first layout pass, so only the preparation caused by the scroll is counted,
    // and it must be exactly one.
    const int before = column->prepared;
    view->setContentOffset({ 0, 250 });
    EXPECT_EQ(column->prepared, before + 1);
    EXPECT_EQ(view->indexPathsForVisibleItems().front(), (IndexPath { 0, 2 }));
    EXPECT_EQ(view->contentSize().height(), 5000);
}

} // namespace
