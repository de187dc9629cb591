// The board pages other folders open through App's routes: the rank-change
// cards' rich page and yesterday's charm page, the boards page's own-place
// neighbourhood, each pushed on the current tab.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "LQAppRoutes.h"
#include "LQBoardRichMenController.h"
#include "LQBoardRoutes.h"
#include "LQCharmYesterdayViewController.h"
#include "LQOnlookerBoardViewController.h"
#include "LQRouter.h"
#include "LQVevOzevBoardView.h"
#include "NavigationController.h"

namespace
{

// Sets up the main interface by hand, with the routes installed and TabYaoXin current, so each
// opener pushes onto that tab's stack. The delegate lives in the fixture because install() is
// handed a reference to it.
class BoardOpenersTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        auto &helper = LQMainViewControllerHelper::defaultHelper();
        helper.createMainViewController();
        helper.setCurrentNavigationContrller(LQMainViewControllerHelper::TabYaoXin);
        settle();
        // Set-up may log too. Emptying the list here makes the last check of the test speak of the
        // openers alone.
        logLines.clear();
    }
    void TearDown() override
    {
        // The order runs against that of SetUp: routes go first, then the controllers, and the
        // delegate the routes were given goes after both. The base comes last because it drops the
        // window.
        LQAppRoutes::uninstall();
        LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
        delegate.reset();
        AppScreenTest::TearDown();
    }
    // Looks the page up afresh at every call, so it must follow a settle() to see the newest push.
    // The navigation controller keeps ownership of the result.
    ui::ViewController *top() const
    {
        return LQMainViewControllerHelper::defaultHelper()
            .currentNavigationController()
            ->topViewController();
    }

    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(BoardOpenersTest, TheRankChangeCardsAndTheOwnPlaceOpenTheirPages)
{
    LQRouter::openBoard(LQBoardRichMenController::RichBoard, "10001");
    settle();
    auto *rich = dynamic_cast<LQBoardRichMenController *>(top());
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->zoneUserId(), "10001");
    EXPECT_TRUE(rich->navigationItem().rightBarButtonItems().empty());

    LQRouter::openCharmYesterdayBoard();
    settle();
    EXPECT_TRUE(dynamic_cast<LQCharmYesterdayViewController *>(top()));

    LQBoardRoutes::openMyRange(LQVevOzevBoardView::Charm, "dk-charm");
    settle();
    auto *near = dynamic_cast<LQOnlookerBoardViewController *>(top());
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->isMyRange());
    EXPECT_EQ(near->type(), LQOnlookerBoardViewController::Charm);
    EXPECT_EQ(near->dataKey(), "dk-charm");
    // The text means "not connected yet"; one such line from any of the three openers fails the
    // test and prints the whole log.
    EXPECT_TRUE(logLines.filter("尚未接入").isEmpty()) << logLines.join('\n').toStdString();
}

} // namespace
