// The older message centre: the conversation list as a screen of its own.
#include "LQYaoXinMainViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "LQRouter.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "Window.h"
#include "YaoXinTestSupport.h"

namespace
{

class LQYaoXinMainViewControllerTest : public YaoXinRowsTest
{
protected:
    void TearDown() override
    {
        LQRouter::reset();
        YaoXinRowsTest::TearDown();
    }
    void open()
    {
        window->makeKeyAndVisible();
        screen = std::make_shared<LQYaoXinMainViewController>();
        nav = std::make_shared<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(600);
    }
    ui::Button *friendsButton() const
    {
        for (const auto &item : screen->navigationItem().rightBarButtonItems()) {
            if (auto *button = dynamic_cast<ui::Button *>(item->customView()))
                return button;
        }
        return nullptr;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQYaoXinMainViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(LQYaoXinMainViewControllerTest, OpeningPostsTheUnreadTotalTwiceAndListsTheRows)
{
    chat("20070", 2);
    chat("20071", 1);
    row("OfficialMessage", { { "unread", "4" }, { "title", QStringLiteral("耀耀官方") } });
    open();
    EXPECT_EQ(screen->title(), QStringLiteral("耀信"));
    EXPECT_EQ(totals, (QList<qint64> { 3, 3 })) << "once as it loads, once as it shows";
    ASSERT_TRUE(screen->yaoXinTableView());
    EXPECT_EQ(screen->yaoXinTableView()->frame(), QRectF(0, 0, 375, 667 - 64));
    EXPECT_EQ(screen->yaoXinTableView()->dataArray().size(), 3);
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "older-message-centre");
}

TEST_F(LQYaoXinMainViewControllerTest, TheRightButtonOpensTheOlderFriendsOnItsStack)
{
    std::vector<ui::NavigationController *> opened;
    LQRouter::shared().olderFriends = [&](ui::NavigationController &on) { opened.push_back(&on); };
    open();
    ui::Button *button = friendsButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size(), QSizeF(40, 30));
    button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), nav.get());
}

} // namespace
