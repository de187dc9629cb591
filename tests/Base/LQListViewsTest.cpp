/*
 * Drives a table with swipeable rows and a plain scroll view by simulated touches, and checks what
 * their callbacks report. The fixture is itself the table's data source, so rows take their
 * buttons and click callback from its fields while they are being built. A test therefore sets
 * those fields before it calls makeTable. Time moves only by the advance calls, which carry swipes
 * and closing animations to their end.
 */
#include "LQBaseTableViewCell.h"
#include "LQScrollView.h"
#include "LQTableView.h"
#include "Screen.h"
#include "TestSupport.h"
#include "Window.h"

#include <QStringList>

namespace
{

class ListViewsTest : public lqtest::ClockTest, public ui::TableViewDataSource
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
    }
    void TearDown() override
    {
        // The table and the window that also holds it go before the fixture, whose bare address
        // the table keeps as its data source.
        table.reset();
        window.reset();
        ClockTest::TearDown();
    }
    // Drags a row from x 300 to 60 in eight steps of 30, one every 16 ms, at the middle of a row
    // 44 high: row 2 gives y = 110. The last wait lets the row settle open.
    void swipe(int row)
    {
        const qreal y = row * 44.0 + 22;
        window->touchDown(1, { 300, y });
        for (int i = 1; i <= 8; ++i) {
            advance(16);
            window->touchMove(1, { 300 - 30.0 * i, y });
        }
        window->touchUp(1, { 60, y });
        advance(300);
    }

    int numberOfRowsInSection(ui::TableView &, int) override { return 10; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &t, const ui::IndexPath &p) override
    {
        // The cast holds because makeTable registers this very class under "friend".
        auto cell
            = std::static_pointer_cast<LQBaseTableViewCell>(t.dequeueReusableCell("friend", p));
        cell->addRightSwipeButtonsWithSwipeButtonModelArray(models);
        cell->buttonClickBlock = clickBlock;
        // The row is captured by value, so the callback reports the row the cell was filled for.
        cell->swipeWillBeginBlock = [this, row = p.row](LQBaseTableViewCell &) { began << row; };
        return cell;
    }

    void makeTable()
    {
        table = std::make_shared<LQTableView>(window->bounds());
        window->addSubview(table);
        table->registerClass<LQBaseTableViewCell>("friend");
        table->setDataSource(this);
        // The layout asks the data source for cells, so the class and the source have to be in
        // place by now.
        table->layoutIfNeeded();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LQTableView> table;
    std::vector<LQSwipeButtonModel::Ptr> models { std::make_shared<LQSwipeButtonModel>(
                                                      "修改备注", QColor("#c7c7cc")),
        std::make_shared<LQSwipeButtonModel>("移动分组", QColor("#ff9500")) };
    LQBaseTableViewCell::ButtonClickBlock clickBlock;
    QList<int> began;
};

TEST_F(ListViewsTest, SwipeButtonsReportTheirIndexAndHideAfterATap)
{
    std::vector<std::pair<LQBaseTableViewCell *, int>> clicks;
    clickBlock = [&](LQBaseTableViewCell &cell, int index) { clicks.push_back({ &cell, index }); };
    makeTable();
    swipe(2);
    auto cell = table->cellForRowAtIndexPath({ 0, 2 });
    EXPECT_EQ(began, QList<int> { 2 });
    ASSERT_EQ(cell->swipeButtons()->actions().size(), 2u);
    EXPECT_EQ(cell->swipeButtons()->actions()[1].title, "移动分组");
    // Negative because the row moves to the left, by exactly the width of its buttons.
    EXPECT_EQ(cell->swipeOffset(), -cell->swipeButtonsWidth());

    // Near the right edge, where the last button stands, so the index reported is 1.
    window->tap({ 370, 2 * 44.0 + 22 });
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, cell.get());
    EXPECT_EQ(clicks[0].second, 1);
    advance(300);
    EXPECT_EQ(cell->swipeOffset(), 0);
}

TEST_F(ListViewsTest, ATapWithoutACallbackStillHidesTheButtons)
{
    // The click callback stays empty here, so the tap has to close the row without calling it.
    makeTable();
    swipe(1);
    auto cell = table->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_LT(cell->swipeOffset(), 0);
    window->tap({ 370, 44.0 + 22 });
    advance(300);
    EXPECT_EQ(cell->swipeOffset(), 0);
}

TEST_F(ListViewsTest, NoModelsMeansNoButtons)
{
    // Has to come before makeTable, as the cells copy their buttons from this list when they are
    // filled.
    models.clear();
    makeTable();
    swipe(1);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 1 })->swipeOffset(), 0);
    EXPECT_FALSE(table->swipedRow());
}

// Serves as delegate for both views. The table's entries carry the prefix "table", so one list
// shows the order and also which view reported.
struct TouchLog : LQScrollViewDelegate, LQTableViewDelegate {
    QStringList calls;
    void scrollViewTouchesBegan(LQScrollView &, const ui::TouchSet &, const ui::Event &) override
    {
        calls << "began";
    }
    void scrollViewTouchesEnded(LQScrollView &, const ui::TouchSet &, const ui::Event &) override
    {
        calls << "ended";
    }
    void scrollViewTouchesCancelled(
        LQScrollView &, const ui::TouchSet &, const ui::Event &) override
    {
        calls << "cancelled";
    }
    void tableViewTouchesBegan(LQTableView &, const ui::TouchSet &, const ui::Event &) override
    {
        calls << "table began";
    }
    void tableViewTouchesEnded(LQTableView &, const ui::TouchSet &, const ui::Event &) override
    {
        calls << "table ended";
    }
};

TEST_F(ListViewsTest, TouchesAreForwardedAfterTheScrollViewHandledThem)
{
    auto scroll = std::make_shared<LQScrollView>(window->bounds());
    window->addSubview(scroll);
    scroll->setContentSize({ 375, 2000 });
    scroll->addSubview(std::make_shared<ui::View>(QRectF(0, 0, 375, 100)));
    TouchLog log;
    scroll->touchDelegate = &log;
    window->tap({ 50, 50 });
    EXPECT_EQ(log.calls, (QStringList { "began", "ended" })) << "from a subview, up the chain";

    log.calls.clear();
    window->touchDown(1, { 50, 300 });
    advance(16);
    // Fifty points is far enough for the scroll view to start dragging, which ends the touch as
    // cancelled rather than ended.
    window->touchMove(1, { 50, 250 });
    window->touchUp(1, { 50, 250 });
    EXPECT_EQ(log.calls, (QStringList { "began", "cancelled" })) << "the drag took the touch";

    // The table is added later and covers the whole window, so it lies over the scroll view and
    // gets the tap alone.
    makeTable();
    table->touchDelegate = &log;
    log.calls.clear();
    window->tap({ 50, 50 });
    EXPECT_EQ(log.calls, (QStringList { "table began", "table ended" }));
    scroll->touchDelegate = nullptr;
}

} // namespace
