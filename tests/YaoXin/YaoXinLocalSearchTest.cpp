// The conversation list's search opens the local search on the list's own stack.
#include "LQRouter.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "YaoXinTestSupport.h"

namespace
{

class YaoXinLocalSearchTest : public YaoXinRowsTest
{
protected:
    void TearDown() override
    {
        LQRouter::reset();
        YaoXinRowsTest::TearDown();
    }
};

TEST_F(YaoXinLocalSearchTest, TheSearchOpensTheLocalSearchOnTheListsStack)
{
    auto root = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(root);
    auto list = std::make_shared<LQYaoXinTableView>(QRectF(0, 0, 375, 554));
    root->view()->addSubview(list);
    QList<ui::NavigationController *> opened;
    LQRouter::shared().localSearch
        = [&opened](ui::NavigationController &stack) { opened << &stack; };
    list->searchBtnClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), nav.get());

    // Off any stack there is nowhere to push it.
    auto loose = std::make_shared<LQYaoXinTableView>(QRectF(0, 0, 375, 554));
    loose->searchBtnClick();
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
