// Inviting friends into a room: the groups and the choice, and invitations
// against the stand-in (one kind-2012 record per friend, rows that open that
// friend's chat, one request for two taps).
#include "Button.h"
#include "InviteFriendsTableViewCell.h"
#include "LQInviteFriendsViewController.h"
#include "LQSingleChatDBOperate.h"
#include "LQYaoXinDBOperate.h"
#include "Label.h"
#include "MyFriendsTableView.h"
#include "ScrollView.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinApi.h"
#include "StandinService.h"
#include "YaoYouSetSectionHeaderView.h"
#include "YaoYouTestSupport.h"

namespace
{

// Builds a group in memory, without a request. Each uid becomes one member, nicknamed 友 plus the
// uid, so the member count equals the length of uids.
std::shared_ptr<LQFriendSetModel> inviteGroup(int setId, const QStringList &uids)
{
    auto set = std::make_shared<LQFriendSetModel>();
    set->setId = QString::number(setId);
    for (const QString &uid : uids) {
        auto member = std::make_shared<LQFriendInfosTableModel>();
        member->uid = uid;
        member->nickname = "友" + uid;
        set->friends << member;
    }
    return set;
}

class InviteFriendsTest : public YaoYouScreenTest
{
protected:
    // The screen pushed over a first one, on its friends page.
    std::shared_ptr<LQInviteFriendsViewController> open()
    {
        auto screen = std::make_shared<LQInviteFriendsViewController>();
        screen->roomId = "10201";
        screen->roomName = "小鹿的包房";
        screen->faceimg = "room/40001.jpg";
        // An empty controller lies underneath, so closing the screen has something to return to
        // and shows as a stack that shrinks from 2 to 1.
        nav = show(std::make_shared<ui::ViewController>());
        nav->pushViewController(screen, false);
        advance(kSettleMs);
        // The groups come in some time after the push. EXPECT is used because ASSERT needs a
        // function that returns void.
        EXPECT_TRUE(
            lqtest::waitUntil([&] { return !screen->myFriendsView().setArray().isEmpty(); }));
        advance(kSettleMs);
        screen->tabBtnClick(1);
        advance(kSettleMs);
        return screen;
    }
    static void tapHeader(MyFriendsTableView &list, int section)
    {
        // Each call toggles the section: the first unfolds it, the next folds it again.
        list.sectionHeader(section).sectionHeaderClick();
    }
    // Taps the window rather than calling the list, so the cell must be laid out first. Tapping a
    // chosen row takes the choice back. A missing cell ends just this helper, as ASSERT returns
    // from the function it stands in.
    void choose(MyFriendsTableView &list, int section, int row)
    {
        list.layoutIfNeeded();
        auto cell = list.cellForRowAtIndexPath({ section, row });
        ASSERT_TRUE(cell) << section << ":" << row;
        window->tap(cell->convertRectTo(cell->bounds(), nullptr).center());
        advance(kSettleMs);
    }
    InviteFriendsTableViewCell *row(MyFriendsTableView &list, int section, int index)
    {
        list.layoutIfNeeded();
        // Null for a missing cell or one of another class, hence the ASSERT before use. The
        // pointer does not own the cell, so use it before the list changes.
        return dynamic_cast<InviteFriendsTableViewCell *>(
            list.cellForRowAtIndexPath({ section, index }).get());
    }

    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(InviteFriendsTest, OnlyTheFirstFourGroupsShowAndMissingOnesCountNone)
{
    struct Case {
        const char *name;
        int groups;
        QStringList counts;
    };
    for (const Case &c : { Case { "three groups", 3, { "1", "1", "1", "0" } },
             Case { "five groups", 5, { "1", "1", "1", "1" } } }) {
        LQModelArray sets;
        // Each group gets one member (20001, 20002 and so on), so a filled section counts 1. With
        // three groups the fourth header must read 0; with five, group 5 gets no section.
        for (int id = 1; id <= c.groups; ++id)
            sets << inviteGroup(id, { QString::number(20000 + id) });
        // The list is created after the store is filled and gets no reload, so it has to read the
        // groups itself.
        LQCacheDataShare::shareStore()->setYaoYouSetArray(sets);
        MyFriendsTableView list({ 0, 0, 375, 500 });
        list.layoutIfNeeded();
        QStringList counts;
        for (int section = 0; section < 4; ++section) {
            EXPECT_EQ(list.numberOfRowsInSection(section), 0) << c.name << " folded";
            counts << list.sectionHeader(section).friendCountLabel()->text();
        }
        EXPECT_EQ(list.numberOfSections(), 4) << c.name;
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

TEST_F(InviteFriendsTest, AChoiceSurvivesFoldingAndCountsOnTheButton)
{
    auto screen = open();
    MyFriendsTableView &list = screen->myFriendsView();
    EXPECT_EQ(screen->slideView().frame().x(), 375 / 2.0);
    EXPECT_TRUE(screen->inviteFriendsBtn().isEnabled()) << "the other tab is selected";
    EXPECT_FALSE(screen->myFriendsBtn().isEnabled());
    // Section 1 holds 10102 and 10103. Two taps give a count of 2; the second tap on row 0 removes
    // 10102, which leaves 10103 and a count of 1.
    tapHeader(list, 1);
    choose(list, 1, 0);
    choose(list, 1, 1);
    EXPECT_EQ(screen->inviteBtn().title(), "邀请入房(2)");
    choose(list, 1, 0);
    EXPECT_EQ(screen->inviteBtn().title(), "邀请入房(1)");
    EXPECT_EQ(screen->inviteUidArray(), QStringList({ "10103" }));

    // Folding takes the rows away, so the choice has to outlive them: after unfolding, 10103 in
    // row 1 is selected again and row 0 is not.
    tapHeader(list, 1);
    EXPECT_EQ(list.numberOfRowsInSection(1), 0);
    tapHeader(list, 1);
    ASSERT_TRUE(row(list, 1, 1));
    EXPECT_TRUE(row(list, 1, 1)->isSelected());
    EXPECT_FALSE(row(list, 1, 0)->isSelected());

    // With nobody chosen the button sends nothing.
    choose(list, 1, 1);
    screen->inviteBtnClick();
    // The condition is false on purpose: the wait runs to its limit and gives an unwanted request
    // time to show up.
    lqtest::waitUntil([] { return false; }, 150);
    EXPECT_TRUE(sent("room/inv.html").isEmpty());
}

TEST_F(InviteFriendsTest, ThreeInvitedFriendsGetOneRecordEachAndTheirOwnConversation)
{
    auto screen = open();
    MyFriendsTableView &list = screen->myFriendsView();
    tapHeader(list, 0);
    tapHeader(list, 1);
    choose(list, 0, 0);
    choose(list, 1, 0);
    choose(list, 1, 1);
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "invite-friends-chosen");

    screen->inviteBtnClick();
    // This tap comes before anything waits for the reply to the first one, so it must not start a
    // second request.
    screen->inviteBtnClick();
    answered("room/inv.html");
    ASSERT_EQ(sent("room/inv.html").size(), 1) << "two taps, one request";
    const auto &invitations = service.roomInvitations().invitations();
    ASSERT_EQ(invitations.size(), 1);
    EXPECT_EQ(invitations.at(0).roomId, "10201");
    EXPECT_EQ(invitations.at(0).users, QStringList({ "10101", "10102", "10103" }));
    EXPECT_EQ(nav->viewControllers().size(), 1) << "the screen closed";

    for (const QString &uid : { "10101", "10102", "10103" }) {
        const auto records = LQSingleChatDBOperate::selectSingleChatTableWithFid(uid);
        ASSERT_EQ(records.size(), 1) << uid.toStdString();
        EXPECT_EQ(records.at(0)->cid, "2012");
        EXPECT_EQ(records.at(0)->roomId, "10201");
        EXPECT_EQ(records.at(0)->uid, "10001") << "the message is the user's own";
        // The conversation is keyed singleChat plus the friend's uid, for example singleChat10101.
        // Its uid is the friend's, unlike the record's uid, which names the sender 10001.
        const auto conversation
            = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat" + uid);
        ASSERT_TRUE(conversation) << uid.toStdString();
        EXPECT_EQ(conversation->uid, uid) << "a tap opens that friend's chat";
        EXPECT_EQ(conversation->content, LQInviteFriendsViewController::kInvitationText);
    }
}

TEST_F(InviteFriendsTest, ARefusedInvitationKeepsTheScreenAndOnlyDecimalUidsAreFiled)
{
    auto screen = open();
    MyFriendsTableView &list = screen->myFriendsView();
    tapHeader(list, 3);
    choose(list, 3, 0);
    service.api().addHandler(
        "room/inv.html", [](const StandinHttpRequest &) { return StandinApi::failure(-19); });
    screen->inviteBtnClick();
    answered("room/inv.html");
    EXPECT_EQ(alerts("非法操作"), 1);
    // A refusal keeps the choice and its count and clears the inviting flag, so the user can try
    // again without choosing anew.
    EXPECT_EQ(screen->inviteUidArray(), QStringList({ "10107" }));
    EXPECT_FALSE(screen->isInviting());
    EXPECT_EQ(screen->inviteBtn().title(), "邀请入房(1)");

    for (const QString &hostile : { QStringLiteral("10107 OR 1=1"), QStringLiteral("../10107") }) {
        LQInviteFriendsViewController::fileInvitation({ "10201", "包房", "" }, hostile);
        // A lookup without a hit gives a model with an empty typeId, not null, so the field shows
        // that nothing was filed.
        EXPECT_TRUE(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat" + hostile)
                        ->typeId.isEmpty())
            << hostile.toStdString();
    }
    LQInviteFriendsViewController::fileInvitation({ "10201", "包房", "" }, "10107");
    // The count is 1 after a refused request and one direct filing, so the refusal itself left no
    // record.
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatMessageCountWithFid("10107"), 1);
}

} // namespace
