// The group list on the messages tab's third page.
#include "LQYaoGroupTableView.h"

#include "ImageView.h"
#include "LQYaoGroupTableViewCell.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "UiTestSupport.h"

namespace
{

// Shows the group list alone in a window, checks its rows, their icons and the effect of a tap,
// and saves a picture of the result.
class LQYaoGroupTableViewTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window->makeKeyAndVisible();
        list = std::make_shared<LQYaoGroupTableView>(QRectF(0, 64, 375, 554));
        window->addSubview(list);
        window->layoutIfNeeded();
    }
    std::shared_ptr<LQYaoGroupTableView> list;
};

TEST_F(LQYaoGroupTableViewTest, FiveBlankGroupRowsThatOnlyFlashWhenTapped)
{
    ASSERT_EQ(list->numberOfRowsInSection(0), LQYaoGroupTableView::kRowCount);
    for (int row = 0; row < LQYaoGroupTableView::kRowCount; ++row) {
        EXPECT_EQ(list->rectForRowAtIndexPath({ 0, row }).height(), 70) << row;
        auto cell = std::dynamic_pointer_cast<LQYaoGroupTableViewCell>(
            list->cellForRowAtIndexPath(ui::IndexPath { 0, row }));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->groupIcon().cornerRadius(), 30);
        EXPECT_TRUE(cell->groupIcon().clipsToBounds());
    }
    // With the list's top at 64, the second row spans y 134 to 204, so this point, y 169, is its
    // middle.
    window->tap({ 187, 64 + 70 + 35 });
    advance(1000);
    EXPECT_FALSE(list->indexPathForSelectedRow());
    // The data list is empty although five rows are shown: the row count matches a constant and
    // doesn't depend on data.
    EXPECT_TRUE(list->datasP().isEmpty());
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "group-list");
}

} // namespace
