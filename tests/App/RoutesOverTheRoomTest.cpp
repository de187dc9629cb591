// What the router opens while a screen is presented over the main interface
// (the live screen in its own stack) goes on top of it, never behind it on the
// tab underneath.
#include "AddFriendViewController.h"
#include "AppScreenTestSupport.h"
#include "LQAddFriendViewController.h"
#include "LQBlackListViewController.h"
#include "LQBoardRichMenController.h"
#include "LQMissonViewController.h"
#include "LQRechargeViewController.h"
#include "LQSingleChatViewController.h"
#include "LQWebViewController.h"
#include "NavigationController.h"

#include <typeinfo>

namespace
{

using RoutesOverTheRoomTest = apptest::RoutedAppTest;

TEST_F(RoutesOverTheRoomTest, EveryOpenedScreenGoesOnTheStackPresentedOverTheTab)
{
    const struct {
        const char *name;
        std::function<void()> open;
        const std::type_info &screen;
    } cases[] = {
        { "a card's chat with a stranger", [] { LQRouter::openFriendRequest("10003"); },
            typeid(LQAddFriendViewController) },
        { "a card's chat with a friend", [] { LQRouter::openChat("10003", "阿杰"); },
            typeid(LQSingleChatViewController) },
        { "adding friends", [] { LQRouter::openAddFriend(); }, typeid(AddFriendViewController) },
        { "a board", [] { LQRouter::openBoard(0, "10001"); }, typeid(LQBoardRichMenController) },
        { "the mission hall", [] { LQRouter::openMissionHall(); }, typeid(LQMissonViewController) },
        { "the blacklist", [] { LQRouter::openBlacklist(); }, typeid(LQBlackListViewController) },
        { "the recharge", [] { LQRouter::openRecharge(); }, typeid(LQRechargeViewController) },
        { "a service page", [] { LQRouter::openServicePage("http://127.0.0.1:1/app/help.html"); },
            typeid(LQWebViewController) },
    };
    ui::NavigationController *tab = helper().navVevOzev().get();
    ui::ViewController *tabRoot = tab->topViewController();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto room
            = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        tab->presentViewController(room, false);
        settle();
        c.open();
        settle();
        ui::ViewController *top = room->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(typeid(*top), c.screen) << "on the presented stack";
        EXPECT_EQ(tab->topViewController(), tabRoot) << "nothing behind it";
        room->dismissViewController(false);
        settle();
    }
}

TEST_F(RoutesOverTheRoomTest, AChatIsTitledWithTheNameItWasOpenedWith)
{
    // A new friend not yet in the friend tables, the service not answering.
    LQRouter::openChat("10003", "阿杰");
    settle();
    auto *chat
        = dynamic_cast<LQSingleChatViewController *>(helper().navVevOzev()->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->title(), "阿杰");
}

} // namespace
