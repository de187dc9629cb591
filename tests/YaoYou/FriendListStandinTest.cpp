// Another user's friend list against the stand-in: paged to the end, a user
// without friends, a tap on a friend.
#include "LQFriendListTableViewCell.h"
#include "LQFriendsListViewController.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "Label.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinApi.h"
#include "TableView.h"
#include "YaoYouTestSupport.h"

namespace
{

class FriendListStandinTest : public YaoYouScreenTest
{
protected:
    void open(const QString &uid)
    {
        screen = std::make_shared<LQFriendsListViewController>(uid);
        show(screen);
        answered("friend/friendlist.html");
    }
    void loadMore()
    {
        // Counted before the footer starts, because the wait needs a total: with one request so
        // far it waits for the second.
        const int before = int(sent("friend/friendlist.html").size());
        screen->footer().beginRefreshing();
        advance(kSettleMs);
        answered("friend/friendlist.html", before + 1);
    }
    QStringList pagesAsked()
    {
        QStringList pages;
        for (const QVariantMap &params : sent("friend/friendlist.html"))
            pages << params.value("page").toString();
        return pages;
    }

    std::shared_ptr<LQFriendsListViewController> screen;
};

TEST_F(FriendListStandinTest, AnotherUsersFriendsArePagedToTheEnd)
{
    open("10002");
    EXPECT_EQ(screen->dataSource().size(), 10);
    EXPECT_EQ(screen->footer().state(), ui::RefreshComponent::State::Idle);
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "user-friend-list");
    loadMore();
    loadMore();
    EXPECT_EQ(screen->dataSource().size(), 25);
    EXPECT_EQ(screen->dataSource().at(24).toMap().value("nickname"), "安然");
    EXPECT_EQ(screen->footer().state(), ui::RefreshComponent::State::NoMoreData);
    // Page 2 follows page 0, so the next page is taken from the reply; a client adding one to its
    // own page would have asked for 1.
    EXPECT_EQ(pagesAsked(), QStringList({ "0", "2", "3" })) << "the reply's page decides";
    EXPECT_EQ(sent("friend/friendlist.html").at(0).value("user"), "10002");

    // A pull-down starts over at page 0 and replaces the rows.
    screen->refresh();
    answered("friend/friendlist.html", 4);
    EXPECT_EQ(pagesAsked().last(), "0");
    // Rows added to the 25 already there would make 35.
    EXPECT_EQ(screen->dataSource().size(), 10);

    auto cell = std::dynamic_pointer_cast<LQFriendListTableViewCell>(
        screen->tableView().cellForRowAtIndexPath({ 0, 3 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nicknameLable().text(), "木子");
    // The tap goes through the window at the middle of the row, so the hit test is covered too.
    window->tap(cell->convertRectTo(cell->bounds(), nullptr).center());
    EXPECT_EQ(zones, QStringList({ "20104" }));
}

TEST_F(FriendListStandinTest, AUserWithoutFriendsEndsAtOnceAndAFailureKeepsTheRows)
{
    open("10003");
    EXPECT_TRUE(screen->dataSource().isEmpty());
    EXPECT_EQ(screen->footer().state(), ui::RefreshComponent::State::NoMoreData);
    EXPECT_EQ(screen->footer().label().text(), "没有更多好友了");

    open("10001");
    ASSERT_EQ(screen->dataSource().size(), 2);
    // Set after both lists have loaded, so that the refresh is the request that fails.
    service.api().addHandler("friend/friendlist.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-19); });
    screen->refresh();
    // The third request: one for each open, then the refresh.
    answered("friend/friendlist.html", 3);
    EXPECT_EQ(screen->dataSource().size(), 2);
    EXPECT_EQ(toast(), "非法操作");
}

} // namespace
