/*
 * Swipes table rows sideways and checks that the buttons open, report their row and close again.
 * The fixture's source offers two buttons for every row and notes each tap as button index and
 * row, while selections are noted separately, so a tap that closes can be told from one that
 * selects. After each gesture the clock runs long enough for the slide to end before the swipe
 * offset or the open row is read.
 */
#include "TableTestSupport.h"

using namespace uitest;
using ui::IndexPath;
using ui::TableView;
using ui::TableViewRowAction;

namespace
{

class TableSwipeTest : public TableTest
{
protected:
    struct Actions : TextSource {
        std::vector<std::pair<int, IndexPath>> taps;
        std::vector<TableViewRowAction> editActionsForRowAtIndexPath(
            TableView &, const IndexPath &) override
        {
            std::vector<TableViewRowAction> actions;
            for (int i = 0; i < 2; ++i) {
                TableViewRowAction action;
                action.title = i ? "分组" : "备注";
                action.backgroundColor = i ? QColor("#ff9500") : QColor("#c7c7cc");
                // The index is captured by value, so each handler keeps its own number after the
                // loop has moved on.
                action.handler = [this, i](const TableViewRowAction &, const IndexPath &p) {
                    taps.push_back({ i, p });
                };
                actions.push_back(action);
            }
            return actions;
        }
    };

    void SetUp() override
    {
        TableTest::SetUp();
        actions.sections = { TextSource::numbered(30) };
        source.sections = actions.sections;
        makeTable();
        table->setDataSource(&actions);
        table->setDelegate(&actions);
        table->reloadData();
    }
    // The middle of a row, for example 4 x 44 + 22 = 198 for row 4. There is no header in the sum,
    // and it holds only while the table has not been scrolled.
    QPointF rowPoint(int row, qreal x) const { return { x, row * 44.0 + 22 }; }
    void swipeOpen(int row)
    {
        drag(rowPoint(row, 300), rowPoint(row, 100), 8, 16);
        advance(300);
    }

    Actions actions;
};

TEST_F(TableSwipeTest, SwipeRevealsTheButtonsAndATapReportsTheRow)
{
    swipeOpen(4);
    auto cell = table->cellForRowAtIndexPath({ 0, 4 });
    ASSERT_TRUE(cell->swipeButtons());
    // The width is asked of the cell and not written down here; an open row has moved left by
    // exactly that much.
    const qreal width = cell->swipeButtonsWidth();
    EXPECT_GT(width, 100);
    EXPECT_EQ(cell->swipeOffset(), -width);
    EXPECT_EQ(table->swipedRow(), (IndexPath { 0, 4 }));
    EXPECT_EQ(table->contentOffset().y(), 0) << "a sideways drag does not scroll";

    // The second button sits at the right edge.
    window->tap(rowPoint(4, 370));
    // ASSERT ends the test here if there is no tap, so the index below is never read from an empty
    // list.
    ASSERT_EQ(actions.taps.size(), 1u);
    EXPECT_EQ(actions.taps[0], std::make_pair(1, IndexPath { 0, 4 }));
    advance(300);
    EXPECT_EQ(cell->swipeOffset(), 0) << "buttons hide after a tap";
    EXPECT_FALSE(table->swipedRow());
    EXPECT_TRUE(actions.selected.empty());
}

TEST_F(TableSwipeTest, ShortSwipeSnapsBackAndNothingOpens)
{
    // Covers only 40 points in 4 x 60 = 240 ms, too short and too slow to open the row.
    drag(rowPoint(2, 300), rowPoint(2, 260), 4, 60);
    advance(300);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 })->swipeOffset(), 0);
}

TEST_F(TableSwipeTest, TapElsewhereOrScrollingClosesWithoutSelecting)
{
    swipeOpen(4);
    // Lands on another row while row 4 is open. That tap is used up by closing, so neither a
    // selection nor a button tap may be noted.
    window->tap(rowPoint(8, 100));
    advance(300);
    EXPECT_FALSE(table->swipedRow());
    EXPECT_TRUE(actions.selected.empty()) << "the closing tap selects nothing";
    EXPECT_TRUE(actions.taps.empty());

    swipeOpen(4);
    // A vertical drag closes the row as well, without any tap.
    drag({ 100, 500 }, { 100, 300 });
    advance(300);
    EXPECT_FALSE(table->swipedRow());
}

TEST_F(TableSwipeTest, RowsWithoutActionsDoNotSwipeUnlessTheyCanBeDeleted)
{
    // Goes back to the plain source, which offers no buttons, so the swipe must leave the row
    // shut.
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->reloadData();
    swipeOpen(1);
    EXPECT_FALSE(table->swipedRow());

    // Switched on without a reload: the next swipe already sees it. The table then offers a single
    // delete button of its own, and tapping it reaches the data source as a commit for that row.
    source.editable = true;
    swipeOpen(1);
    ASSERT_EQ(table->swipedRow(), (IndexPath { 0, 1 }));
    auto buttons = table->cellForRowAtIndexPath({ 0, 1 })->swipeButtons();
    ASSERT_EQ(buttons->actions().size(), 1u);
    EXPECT_EQ(buttons->actions()[0].title, "删除");
    window->tap(rowPoint(1, 370));
    ASSERT_EQ(source.committed.size(), 1u);
    EXPECT_EQ(source.committed[0], (IndexPath { 0, 1 }));
}

} // namespace
