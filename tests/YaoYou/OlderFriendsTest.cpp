// The older friends screen, its header's badge and buttons, and its footer.
#include "Button.h"
#include "LQFriendsApplyViewController.h"
#include "LQSearchViewController.h"
#include "LQYaoYouFooterView.h"
#include "LQYaoYouHeaderView.h"
#include "LQYaoYouMainViewController.h"
#include "Label.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "YaoYouGroupTableView.h"
#include "YaoYouTestSupport.h"

namespace
{

// Adds nothing to the shared set-up; it gives these tests a suite name of their own.
class OlderFriendsTest : public YaoYouScreenTest
{
};

TEST_F(OlderFriendsTest, TheBadgeShowsAnyCountAboveNoneAndFollowsTheNotification)
{
    // One header lives through the whole table, so a case also checks the change from the one
    // before, such as from hidden at -3 to shown at 1.
    LQYaoYouHeaderView header({ 0, 0, 375, 50 });
    const struct {
        QVariant stored; // null: missing
        bool hidden;
        QString title;
    } cases[] = {
        { QVariant(), true, {} },
        { "0", true, {} },
        { "-3", true, {} },
        { "1", false, "1" },
        { "120", false, "120" },
        { "100000", false, "100000" },
    };
    for (const auto &c : cases) {
        // The store is changed first and the notification sent after it, because the header reads
        // the count when told. A null value removes the entry, which must hide the badge just as 0
        // does.
        if (c.stored.isNull())
            LQUserDefaultsStore::removeUserDefaultsWithKey(counterKey());
        else
            LQUserDefaultsStore::addUserDefaultsWithKey(counterKey(), c.stored);
        // Only the notification tells the header.
        LQNotificationCenter::sendNotificationWithName("FriendRequestCountChanged");
        EXPECT_EQ(header.badgeButton().isHidden(), c.hidden) << c.stored.toString().toStdString();
        // The title is compared only while the badge shows. Large counts appear in full: 100000 is
        // not shortened.
        if (!c.hidden)
            EXPECT_EQ(header.badgeButton().title(), c.title);
    }
}

TEST_F(OlderFriendsTest, HeaderButtonsRunTheirCallbackFirstAndTheFooterWithoutOneDoesNothing)
{
    auto root = std::make_shared<ui::ViewController>();
    auto nav = show(root);
    auto header = std::make_shared<LQYaoYouHeaderView>(QRectF(0, 100, 375, 50));
    root->view()->addSubview(header);
    QStringList order;
    // The router entry is replaced by one that notes its call, so its place after the header's own
    // callback can be read from the list.
    LQRouter::shared().addFriend = [&order] { order << "add-friend screen"; };
    header->addFriendClick = [&order] { order << "add callback"; };
    header->friendApplyClick = [&order, &nav] {
        // The stack size is taken inside the callback: 1 means the apply screen is not pushed yet,
        // and 2 is expected after settling.
        order << QStringLiteral("apply callback over %1").arg(nav->viewControllers().size());
    };
    header->friendAddButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    header->friendNewButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(order, QStringList({ "add callback", "add-friend screen", "apply callback over 1" }));
    advance(kSettleMs);
    ASSERT_EQ(nav->viewControllers().size(), 2);
    EXPECT_TRUE(dynamic_cast<LQFriendsApplyViewController *>(nav->topViewController()));

    LQYaoYouFooterView footer({ 0, 0, 375, 50 });
    // No contactBlock is set yet, so this tap must pass without calling an empty function. The tap
    // after setting it is the one that counts.
    footer.btn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    int contacts = 0;
    footer.contactBlock = [&contacts] { ++contacts; };
    footer.btn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(contacts, 1);
}

TEST_F(OlderFriendsTest, TheScreenShowsTheGroupsAndItsSearchOpensTheLocalSearch)
{
    auto root = std::make_shared<ui::ViewController>();
    auto nav = show(root);
    auto screen = std::make_shared<LQYaoYouMainViewController>();
    nav->pushViewController(screen, false);
    advance(kSettleMs);
    // ASSERT stops the test here if no groups come in, since the checks below need them.
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return !screen->yaoYouGroupTableView().setArray().isEmpty(); }));
    advance(kSettleMs);
    EXPECT_EQ(screen->title(), "耀友");
    EXPECT_FALSE(screen->isPushedToOtherVC);
    YaoYouGroupTableView &groups = screen->yaoYouGroupTableView();
    EXPECT_EQ(groups.setArray().size(), 4);
    EXPECT_EQ(groups.frame(), screen->view()->bounds()) << "all below the navigation bar";
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "older-friends");

    screen->searchBtnClick();
    advance(kSettleMs);
    EXPECT_TRUE(dynamic_cast<LQSearchViewController *>(nav->topViewController()));
    // The flag goes up when the search is pushed and must come down when this screen shows again;
    // otherwise it would still count as covered.
    EXPECT_TRUE(screen->isPushedToOtherVC);
    nav->popViewController(false);
    advance(kSettleMs);
    EXPECT_FALSE(screen->isPushedToOtherVC);
}

} // namespace
