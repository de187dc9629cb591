// The board page by table type: the rich board with its bar, a user's guard
// board and a user's followed rooms, against the stand-in as user 10001.
#include "BoardPagesFixture.h"

#include "ImageView.h"
#include "LQBoardEmptyView.h"
#include "LQBoardHeaderView.h"
#include "LQBoardRichMenController.h"
#include "LQBoardRichTableCell.h"
#include "LQOnlookerBoardViewController.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQSexAgeButton.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevRichBoardView.h"
#include "Label.h"
#include "StandinApi.h"

namespace
{

// Fixture for LQBoardRichMenController. It adds no set-up to BoardPagesTest: guardiansAre decides
// what rank/guard.html answers, guardPage puts a guard page on screen with its first reply
// handled, and emptyViews inspects the result. When the first reply matters, guardiansAre has to
// run before guardPage, because a guard board sends its request without waiting for its view.
class BoardRichMenTest : public BoardPagesTest
{
protected:
    std::shared_ptr<LQBoardRichMenController> guardPage(const QString &uid)
    {
        auto page
            = std::make_shared<LQBoardRichMenController>(LQBoardRichMenController::GuardBoard, uid);
        push(page);
        // The number given to answered counts requests for that path over the whole test, so this
        // helper suits only the test's first guard request; later ones wait for 2, then 3.
        answered("rank/guard.html", 1);
        return page;
    }
    int emptyViews(const LQBoardRichMenController &page) const
    {
        // Counting tags instead of looking for one view lets a test notice a second empty view
        // stacked on the first.
        int count = 0;
        for (const auto &child : page.guardTableView()->subviews())
            count += child->tag() == LQBoardEmptyView::kTag;
        return count;
    }
    // rank/guard.html answers this many made-up guardians, the first being `first`.
    void guardiansAre(int count, const QString &first = QStringLiteral("20001"))
    {
        // The handler runs long after this method has returned, so count and first are captured by
        // value. A later call takes over the path for the requests that follow.
        service.api().addHandler("rank/guard.html", [count, first](const StandinHttpRequest &) {
            QVariantList rows;
            // With count 4 and first 10201 the reply holds uids 10201, 21001, 21002 and 21003 at
            // places 1 to 4, with scores falling from 1000 to 997.
            for (int i = 0; i < count; ++i)
                rows << QVariantMap { { "uid", i == 0 ? first : QString::number(21000 + i) },
                    { "rankId", i + 1 }, { "nickname", QStringLiteral("守护%1").arg(i) },
                    { "score", 1000 - i }, { "sex", "1" }, { "age", "20" } };
            return QVariantMap { { "code", 1 }, { "page", 1 }, { "ranklist", rows } };
        });
    }
};

TEST_F(BoardRichMenTest, RichBarTakesTheRankOfBothRequestsAndOpensTheNeighbourhoodAbove30)
{
    auto page = std::make_shared<LQBoardRichMenController>(LQBoardRichMenController::RichBoard, "");
    push(page);
    answered("rank/rich.html", 2); // the page's own request and the board's
    // The bar's final position is checked below, so its slide has to be over first.
    advance(kSlideMs);
    EXPECT_EQ(page->title(), "富豪榜");
    EXPECT_EQ(page->myRank(), "31");
    EXPECT_EQ(page->datakey(), "dk-rich");
    ASSERT_TRUE(page->rankButton());
    EXPECT_EQ(page->rankButton()->rangeLabel().text(), "31 >");
    EXPECT_EQ(page->rankButton()->frame().top(), 667 - 40 - 64) << "slid up";
    tapBar(*page->rankButton());
    // The cast gives null when some other page is on top, and the assertion then ends the test
    // before near is used.
    auto *near = dynamic_cast<LQOnlookerBoardViewController *>(top());
    ASSERT_TRUE(near);
    EXPECT_EQ(near->type(), LQOnlookerBoardViewController::Rich);
    answered("rank/richnear.html", 1);
    // The key came with the rich board's reply; the neighbourhood has to send the same one.
    EXPECT_EQ(sent("rank/richnear.html").first().value("datakey").toString(), "dk-rich");
    EXPECT_EQ(near->myRank(), "31") << "the rich neighbourhood keeps its reply's rank";
    EXPECT_EQ(near->dataKey(), "dk-rich");
    EXPECT_EQ(near->page(), 2);
}

TEST_F(BoardRichMenTest, AGuardReplyBeforeTheViewIsShownWhenTheViewLoads)
{
    auto page
        = std::make_shared<LQBoardRichMenController>(LQBoardRichMenController::GuardBoard, "10003");
    // No push has happened yet: constructing the page is enough to send this request.
    answered("rank/guard.html", 1);
    EXPECT_FALSE(page->isViewLoaded());
    EXPECT_TRUE(page->dataModels().isEmpty()) << "kept until the view exists";
    push(page);
    EXPECT_EQ(page->dataModels().size(), 1);
    EXPECT_EQ(page->headerView()->name().text(), "夜行的猫咪今天也要早点睡觉");
    EXPECT_FALSE(page->headerView()->name().isHidden());
    // The first entry goes to the header view and the table gets the rest, so one model makes no
    // row and four models make three.
    EXPECT_EQ(page->guardTableView()->numberOfRowsInSection(0), 0) << "one entry: header only";
    EXPECT_EQ(emptyViews(*page), 0);
    EXPECT_EQ(sent("rank/guard.html").size(), 1) << "the early request is kept, not repeated";
}

TEST_F(BoardRichMenTest, AnEmptyGuardBoardShowsOneEmptyViewUntilRowsCome)
{
    auto page = guardPage("10005"); // nobody guards 10005: -7002
    EXPECT_EQ(emptyViews(*page), 1);
    EXPECT_TRUE(page->headerView()->name().isHidden());
    EXPECT_TRUE(page->headerView()->sexButton().isHidden());
    // This replaces the -7002 answer with a successful one that has no rows, a second way to reach
    // the same empty board.
    service.api().addHandler("rank/guard.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "page", 1 }, { "ranklist", QVariantList() } };
    });
    advance(1500); // the header's end of refreshing
    page->header()->beginRefreshing();
    answered("rank/guard.html", 2);
    EXPECT_EQ(emptyViews(*page), 1) << "a reply without rows leaves the one view";
    guardiansAre(4);
    advance(1500);
    page->header()->beginRefreshing();
    answered("rank/guard.html", 3);
    EXPECT_EQ(emptyViews(*page), 0);
    // Four guardians leave three rows. Row 0 is therefore the second guardian, which is why its
    // cell reads TOP2.
    EXPECT_EQ(page->guardTableView()->numberOfRowsInSection(0), 3);
    auto second = std::dynamic_pointer_cast<LQBoardRichTableCell>(
        page->guardTableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rankNum().attributedText().string(), "TOP2");
    EXPECT_FALSE(second->crown().isHidden());
}

TEST_F(BoardRichMenTest, APageOf35RowsIsFollowedByPage2WithoutDoubling)
{
    auto page = guardPage("10004");
    // One reply brought all 35 rows, and the next page to ask for is 2. This controller holds the
    // page number as a string.
    EXPECT_EQ(page->dataModels().size(), 35);
    EXPECT_EQ(page->page(), "2");
    page->footer()->beginRefreshing();
    answered("rank/guard.html", 2);
    EXPECT_EQ(sent("rank/guard.html").last().value("page").toString(), "2");
    EXPECT_EQ(page->dataModels().size(), 35) << "page 2 of this server is empty";
    EXPECT_EQ(page->footer()->state(), ui::RefreshComponent::State::NoMoreData);
}

TEST_F(BoardRichMenTest, TheOwnersOwnEntryGoesBackAnotherOpensItsSpace)
{
    QStringList opened;
    // The hook notes the uid where a space would be opened, so the test can tell opening a space
    // from going back.
    LQRouter::shared().zone = [&](const QString &uid) { opened << uid; };
    // The first guardian gets the same uid as the board's owner, which is the case the header tap
    // below needs.
    guardiansAre(4, QStringLiteral("10201"));
    auto page = guardPage("10201");
    // Table row 0 is entry 1 of the reply, uid 21001, because entry 0 sits on the header.
    tapRow(*page->guardTableView(), 0);
    EXPECT_EQ(opened, QStringList({ "21001" }));
    page->headerView()->onClickHeaderView();
    advance(kSlideMs);
    EXPECT_NE(top(), page.get()) << "the owner's entry on the header goes back";
    // Going back must not open a space as well, so the list still holds only 21001.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BoardRichMenTest, FollowedRoomsListThatUsersRoomsAndReloadOnlyWhenShownAgain)
{
    auto page = std::make_shared<LQBoardRichMenController>(
        LQBoardRichMenController::FollowedRooms, "10002");
    EXPECT_TRUE(sent("room/my.html").isEmpty()) << "nothing before the view";
    push(page);
    answered("room/my.html", 1);
    EXPECT_EQ(page->title(), "关注的包房");
    EXPECT_EQ(sent("room/my.html").first().value("fid").toString(), "10002");
    LQVevOzevHomeTableView &rooms = *page->hotTableView();
    QStringList ids;
    for (const auto &room : rooms.source().list().rooms())
        ids << room->roomId;
    EXPECT_EQ(ids, QStringList({ "30001", "30003", "30002", "30004" }))
        << "live first, the signed-in user's own room left out";
    // Comparing the first and last of the four rows shows that the top places get no larger cell
    // here.
    EXPECT_EQ(rooms.heightOfRow(0), rooms.heightOfRow(3)) << "every room as a row";
    EXPECT_EQ(rooms.page, 2);

    // Covering the page and uncovering it makes it appear a second time, and that alone has to
    // cause request number 2.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    nav->popViewController(false);
    answered("room/my.html", 2);
    EXPECT_EQ(sent("room/my.html").last().value("page").toString(), "1");
    // Still four rooms: the second reply for page 1 replaced the first and was not appended to it.
    EXPECT_EQ(rooms.source().list().rooms().size(), 4);
}

} // namespace
