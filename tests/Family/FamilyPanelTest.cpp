// The live room's family panel: its lists against the stand-in, and the
// likes of its touches over a fake room socket.
#include "FamilyFixture.h"

#include "Button.h"
#include "FakeRoomSocket.h"
#include "LQFamilyTableViewCell.h"
#include "LQFamilyView.h"
#include "LQNotificationCenter.h"
#include "TableView.h"

namespace
{

// Keeps the flag of each list-shown notification in posted, in order of arrival, so that a test
// can compare shows and hides with the clicks that caused them.
class FamilyPanelTest : public FamilyTest
{
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        LQNotificationCenter::addNotificationWithObserver(this,
            LQFamilyView::kListShownNotification,
            [this](const LQNotification &note) { posted << note.object.toBool(); });
    }
    void TearDown() override
    {
        // The observer's lambda captures this fixture, so it is removed before the base is torn
        // down; a notification posted later would otherwise write to a destroyed object.
        LQNotificationCenter::removeNotificationWithObserver(this);
        FamilyTest::TearDown();
    }
    // The panel of a room with both of its lists answered.
    std::shared_ptr<LQFamilyView> shownPanel(const QString &roomId)
    {
        // The panel is 80 wide, the same as the offset at which the tests expect a table that has
        // slid out: x 0 is in view, x 80 is just past the right edge.
        auto panel = std::make_shared<LQFamilyView>(QRectF(0, 0, 80, 400));
        panel->setCurrentRoomId(roomId);
        show(panel);
        // The numbers already sent are read before asking, so the two waits below look for exactly
        // one more request each, whatever a test sent earlier.
        const int lists = int(sent("family/list.html").size());
        const int recommended = int(sent("family/recommend.html").size());
        panel->getRecommendAnchorWithRoomId(roomId);
        panel->getFamilyListWithRoomId(roomId);
        answered("family/list.html", lists + 1);
        answered("family/recommend.html", recommended + 1);
        window->layoutIfNeeded();
        return panel;
    }
    // The cast is unchecked, so this is for tables whose cells are LQFamilyTableViewCell and for
    // rows that are laid out. The reference does not keep the cell alive; use it before the table
    // reloads.
    static LQFamilyTableViewCell &row(ui::TableView &table, int row)
    {
        auto cell = table.cellForRowAtIndexPath({ 0, row });
        EXPECT_TRUE(cell);
        return static_cast<LQFamilyTableViewCell &>(*cell);
    }
    QList<bool> posted;
};

// The model and the table differ on purpose: the offline recommendation stays in recommendArray,
// while the table counts no row for it. Code that needs the number of visible rows must ask the
// table.
TEST_F(FamilyPanelTest, OfflineRecommendationLeavesTheButtonAndTheHeadKeepsItsBadge)
{
    auto panel = shownPanel("10212");
    EXPECT_EQ(panel->recommendArray().size(), 1);
    EXPECT_FALSE(panel->shouldShowRecommendAnchor());
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 0) << "only the family button";
    ASSERT_EQ(panel->familyArray().size(), 4);
    panel->familyBtnClick();
    // 400 ms outlasts the slide; the layout that follows gives the list's rows their cells.
    advance(400);
    window->layoutIfNeeded();
    // The image is compared only for a badge that is shown, so the empty name of the offline row
    // is never looked up. The head is the special case: offline like row 3, yet it keeps a badge,
    // with an image of its own.
    struct Badge {
        int row;
        bool shown;
        const char *image;
    };
    const Badge badges[] = {
        { 0, true, "Live_Host" }, // the head, offline
        { 1, true, "Live_Icon_1" }, // live
        { 3, false, "" }, // offline
    };
    for (const Badge &b : badges) {
        SCOPED_TRACE(b.row);
        LQFamilyTableViewCell &cell = row(panel->familyListTableView(), b.row);
        EXPECT_EQ(!cell.liveBtn().isHidden(), b.shown);
        if (b.shown) {
            EXPECT_EQ(cell.liveBtn().image(), ui::Image::named(b.image));
        }
    }
}

// A push of false takes the recommended row away and true brings it back, without a new request
// from the test. Once the current room is 10202, the uid of the recommended anchor, the same push
// of false leaves the count at 1.
TEST_F(FamilyPanelTest, PushedLiveShowsOrHidesTheRecommendationUnlessItIsTheRoomsOwn)
{
    auto panel = shownPanel("10201");
    EXPECT_EQ(panel->recommendArray().first()->uid, "10202");
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 1) << "recommended and live";
    // The recommended anchor is live, but its row hides the live badge that the family list would
    // show for a live member.
    EXPECT_TRUE(row(panel->recommendTableView(), 0).liveBtn().isHidden());
    panel->showRecommendAnchor(false);
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 0);
    panel->showRecommendAnchor(true);
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 1);
    panel->setCurrentRoomId("10202");
    panel->showRecommendAnchor(false);
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 1)
        << "the room's own anchor stays";
}

TEST_F(FamilyPanelTest, FamilyButtonSlidesTheListInAndAsksAgainEachTime)
{
    auto panel = shownPanel("10212");
    // Clearing the log makes the later waits count from here: the two clicks account for requests
    // one and two, the call after clearData for the third.
    service.api().clearReceived();
    panel->familyBtnClick();
    EXPECT_FALSE(panel->isShowFamilyList()) << "only once the slide ends";
    advance(400);
    EXPECT_TRUE(panel->isShowFamilyList());
    EXPECT_EQ(panel->familyListTableView().frame().x(), 0);
    // Both tables move together: as the family list comes in to x 0, the recommendation goes out
    // to x 80, the panel's width.
    EXPECT_EQ(panel->recommendTableView().frame().x(), 80);
    // A click while the list is already in view does not close it. It asks for the list again and
    // posts true a second time, hence two true flags below; closing is left to dismissFamilyList.
    panel->familyBtnClick();
    advance(400);
    answered("family/list.html", 2);
    EXPECT_EQ(sent("family/list.html").last().value("roomid").toString(), "10212");
    EXPECT_EQ(posted, (QList<bool> { true, true }));
    panel->dismissFamilyList();
    advance(400);
    EXPECT_FALSE(panel->isShowFamilyList());
    EXPECT_EQ(posted.last(), false);
    EXPECT_EQ(panel->familyListTableView().frame().x(), 80);

    QStringList tapped;
    // The live flag is written as a number, so a tap on the live anchor 10202 is recorded as
    // "10202 1".
    panel->familyAnchor = [&](bool live, const QString &uid, const QString &, const QString &) {
        tapped << QStringLiteral("%1 %2").arg(uid).arg(live);
    };
    // Clearing empties both tables but leaves the family button visible, so the list can still be
    // opened afterwards.
    panel->clearData();
    EXPECT_EQ(panel->familyListTableView().numberOfRowsInSection(0), 0);
    EXPECT_EQ(panel->recommendTableView().numberOfRowsInSection(0), 0);
    EXPECT_FALSE(panel->familyButton().isHidden());
    panel->getFamilyListWithRoomId({});
    answered("family/list.html", 3);
    window->layoutIfNeeded();
    // The row's rectangle is in the table's own coordinates, so it may be read while the list is
    // still out of view. The conversion to window coordinates has to wait until the slide is over,
    // because it depends on where the table is by then.
    const QRectF second = panel->familyListTableView().rectForRowAtIndexPath({ 0, 1 });
    panel->familyBtnClick();
    advance(400);
    window->tap(panel->familyListTableView().convertPointTo(second.center(), window.get()));
    advance(0);
    EXPECT_EQ(tapped, QStringList { "10202 1" });
}

// Likes go out over the room socket, here a fake network.
class FamilyPanelLikeTest : public FamilyTest
{
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        // The fake socket starts after the base set-up and is destroyed before the base tear-down,
        // so it lives wholly inside the environment the base provides.
        roomSocket.emplace();
    }
    void TearDown() override
    {
        roomSocket.reset();
        FamilyTest::TearDown();
    }
    int likesSent() { return roomSocket->likesSent(); }
    // Optional, so that its life follows SetUp and TearDown rather than the fixture's constructor
    // and destructor.
    std::optional<FakeRoomSocket> roomSocket;
};

TEST_F(FamilyPanelLikeTest, OnlyAViewersTouchesOnThePanelAndUnderItsRowsAreLikes)
{
    auto panel = std::make_shared<LQFamilyView>(QRectF(0, 0, 80, 400));
    show(panel);
    for (const bool isPush : { false, true }) {
        panel->setIsPush(isPush);
        // The panel's handler is called directly with an empty set: a touch on the panel counts as
        // a like without any touch being looked at.
        ui::TouchSet touches;
        panel->touchesBegan(touches, ui::Event());
        window->tap(panel->convertPointTo(QPointF(40, 300), window.get())); // under the rows
        advance(0);
        // The viewer's two likes are the direct touch and the tap. The broadcaster's pass expects
        // 0 straight after, so likesSent must count from its previous call and not from the start;
        // an extra call in between would swallow likes.
        EXPECT_EQ(likesSent(), isPush ? 0 : 2) << (isPush ? "broadcaster" : "viewer");
    }
}

} // namespace
