// The applications and the blacklist against the stand-in as 10001 (open
// application from 路人甲 10104, answered one from 夜猫子 10105; blocked
// 刷屏的 10301 and Spammer 10302).
#include "Button.h"
#include "FriendsApplyTableViewCell.h"
#include "LQBlackListViewController.h"
#include "LQEmptyView.h"
#include "LQFriendsApplyViewController.h"
#include "LQYaoYouDBOperate.h"
#include "TableView.h"
#include "YaoYouGroupTableView.h"
#include "YaoYouTestSupport.h"

namespace
{

class FriendScreensTest : public YaoYouScreenTest
{
protected:
    std::shared_ptr<LQFriendsApplyViewController> openApplications()
    {
        auto screen = std::make_shared<LQFriendsApplyViewController>();
        show(screen);
        return screen;
    }
    // Lays the table out before asking for the cell. The result is null when there is no such cell
    // or it has another type, so callers assert it before use.
    std::shared_ptr<FriendsApplyTableViewCell> applyCell(
        LQFriendsApplyViewController &screen, int row)
    {
        screen.xTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<FriendsApplyTableViewCell>(
            screen.xTableView()->cellForRowAtIndexPath({ 0, row }));
    }
    // Reads the uids from the screen's data, not from drawn cells, and keeps their order.
    static QStringList blocked(const LQBlackListViewController &screen)
    {
        QStringList uids;
        for (const auto &user : screen.dataSourceArray())
            uids << user->uid;
        return uids;
    }
};

TEST_F(FriendScreensTest, OpeningResetsTheCounterEvenWhenTheListIsRefused)
{
    LQUserDefaultsStore::addUserDefaultsWithKey(counterKey(), "3");
    // Set up before the screen opens, because opening it already asks for the list.
    service.api().refuseNext("friend/applylist.html", 1, -40, "服务器繁忙");
    auto screen = openApplications();
    // Checked before the list's answer is waited for: the reset belongs to opening the screen and
    // not to a successful load.
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(counterKey()).toString(), "0");
    EXPECT_EQ(countChanges, 1);
    answered("friend/applylist.html");
    EXPECT_EQ(alerts("服务器繁忙"), 1);
    EXPECT_TRUE(screen->dataArray().isEmpty());
    EXPECT_EQ(screen->emptyView(), nullptr) << "a refused list shows no empty view";
    EXPECT_EQ(screen->title(), "耀友申请");
}

TEST_F(FriendScreensTest, AcceptingMakesAFriendOpensTheChatAndTheRowStaysAccepted)
{
    // The friends page behind, as on the messages tab.
    auto page = std::make_shared<YaoYouGroupTableView>(QRectF(0, 0, 375, 554));
    answered("sync/friend.html");
    // Drops the page's first sync, so the counts below start at zero.
    service.api().clearReceived();

    auto screen = openApplications();
    answered("friend/applylist.html");
    ASSERT_EQ(screen->dataArray().size(), 2);
    auto open = applyCell(*screen, 0);
    auto answeredRow = applyCell(*screen, 1);
    ASSERT_TRUE(open && answeredRow);
    EXPECT_FALSE(open->acceptBtn()->isHidden());
    EXPECT_TRUE(open->agreedLabel()->isHidden());
    EXPECT_TRUE(answeredRow->acceptBtn()->isHidden());
    EXPECT_FALSE(answeredRow->agreedLabel()->isHidden());

    // Sends the button's event directly, with no tap through the window.
    open->acceptBtn()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    answered("friend/add.html");
    EXPECT_EQ(sent("friend/add.html")[0].value("fid").toString(), "10104");
    EXPECT_EQ(sent("friend/add.html")[0].value("result").toString(), "1");
    EXPECT_EQ(chats, QStringList { "10104" });
    EXPECT_EQ(refreshes, 1);
    // Two syncs are expected after the accept, counted from the clearing above.
    ASSERT_TRUE(lqtest::waitUntil([&] { return sent("sync/friend.html").size() >= 2; }));
    answered("sync/friend.html", 2);
    EXPECT_TRUE(LQYaoYouDBOperate::selectIsFriendWithUid("10104"));
    QStringList newGroup;
    for (const auto &model : page->sectionList(3))
        newGroup << model->uid;
    EXPECT_TRUE(newGroup.contains("10104")) << "listed in the group the server chose";

    // A reload of the rows (or a reused cell) still shows it accepted.
    screen->xTableView()->reloadData();
    // Fetched again after the reload, so the state must come from the application's data and not
    // from what the earlier cell was showing.
    auto again = applyCell(*screen, 0);
    EXPECT_TRUE(again->acceptBtn()->isHidden());
    EXPECT_FALSE(again->agreedLabel()->isHidden());
}

TEST_F(FriendScreensTest, DeletingTheLastApplicationShowsTheEmptyView)
{
    auto screen = openApplications();
    answered("friend/applylist.html");
    ASSERT_EQ(screen->dataArray().size(), 2);
    screen->deleteApplication(screen->dataArray().at(1));
    answered("friend/delapply.html");
    EXPECT_EQ(screen->dataArray().size(), 1);
    // One application is left, so the empty view must not be there yet.
    EXPECT_EQ(screen->emptyView(), nullptr);
    screen->deleteApplication(screen->dataArray().at(0));
    // The received requests were not cleared in between, so the second deletion is number 2.
    answered("friend/delapply.html", 2);
    EXPECT_TRUE(screen->dataArray().isEmpty());
    ASSERT_TRUE(screen->emptyView());
    EXPECT_EQ(screen->emptyView()->contentLabel->text(), LQFriendsApplyViewController::kEmptyText);
    // The table is hidden behind the empty view here, while the blacklist keeps its table and uses
    // the view as a footer.
    EXPECT_TRUE(screen->xTableView()->isHidden());
    EXPECT_EQ(screen->xTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(FriendScreensTest, AnUnblockAnsweredAfterAReloadStillRemovesTheRightUser)
{
    auto page = std::make_shared<YaoYouGroupTableView>(QRectF(0, 0, 375, 554));
    answered("sync/friend.html");
    auto screen = std::make_shared<LQBlackListViewController>();
    show(screen);
    answered("friend/blacklist.html");
    EXPECT_EQ(blocked(*screen), (QStringList { "10301", "10302" }));
    EXPECT_EQ(screen->title(), "黑名单");
    service.api().clearReceived();

    service.api().hold("friend/cancel/black.html");
    screen->unblock("10301");
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return service.api().heldCount("friend/cancel/black.html") == 1; }));
    screen->getDataSource();
    answered("friend/blacklist.html");
    EXPECT_EQ(blocked(*screen), QStringList { "10302" }) << "the server has already let 10301 go";
    service.api().release("friend/cancel/black.html");
    answered("friend/cancel/black.html");
    lqtest::waitUntil([&] { return refreshes > 0; });
    // 10301 was at index 0 when the unblock was sent, and after the reload 10302 is there.
    // Removing by the old index would drop 10302; looking for the uid finds nothing to remove.
    EXPECT_EQ(blocked(*screen), QStringList { "10302" }) << "the one still blocked stays listed";
    EXPECT_EQ(refreshes, 1);
    answered("sync/friend.html");
    // The unblocked user is a friend again in the local store, which is read once the sync is
    // answered.
    EXPECT_TRUE(LQYaoYouDBOperate::selectIsFriendWithUid("10301"));

    // The last one: the empty view becomes the footer, the table stays.
    screen->unblock("10302");
    answered("friend/cancel/black.html", 2);
    lqtest::waitUntil([&] { return refreshes > 1; });
    EXPECT_TRUE(screen->dataSourceArray().isEmpty());
    ASSERT_TRUE(screen->emptyView());
    EXPECT_EQ(screen->tableView()->tableFooterView(), screen->emptyView());
    EXPECT_EQ(screen->emptyView()->frame().height(), ui::Screen::main().bounds().height() - 74);
    EXPECT_FALSE(screen->tableView()->isHidden());
}

TEST_F(FriendScreensTest, AFailedUnblockKeepsTheRowAndShowsAToast)
{
    auto screen = std::make_shared<LQBlackListViewController>();
    show(screen);
    answered("friend/blacklist.html");
    // The refusal holds for one request and must be in place before unblock sends it.
    service.api().refuseNext("friend/cancel/black.html", 1, -40, "服务器繁忙");
    screen->unblock("10302");
    answered("friend/cancel/black.html");
    EXPECT_EQ(blocked(*screen), (QStringList { "10301", "10302" }));
    EXPECT_EQ(toast(), "服务器繁忙");
    // Nothing changed on the server, so no refresh of the friends may be announced.
    EXPECT_EQ(refreshes, 0);
}

} // namespace
