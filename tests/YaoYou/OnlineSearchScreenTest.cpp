// The online user search against the stand-in: pages, stale replies, refusals, the hot-list link.
#include "Button.h"
#include "FindFriendsFixture.h"
#include "LQOnlineSearchViewController.h"
#include "LQRefreshAutoFooter.h"
#include "Label.h"
#include "StandinApi.h"
#include "TableView.h"
#include "TextField.h"

namespace
{

class OnlineSearchScreenTest : public FindFriendsScreenTest
{
protected:
    void SetUp() override
    {
        FindFriendsScreenTest::SetUp();
        screen = std::make_shared<LQOnlineSearchViewController>();
        show(screen);
    }
    void returnWith(const QString &text)
    {
        // Setting the text does not search by itself, so the helper calls what the return key
        // leads to.
        screen->searchTextField().setText(text);
        screen->startSearch();
    }
    // Turns each search request into keyword:page, for example 耀星:2, so that one list comparison
    // covers number, order and parameters.
    QStringList pages()
    {
        QStringList sentPages;
        for (const QVariantMap &params : sent("user/searchmore.html"))
            sentPages << params.value("keyword").toString() + ":" + params.value("page").toString();
        return sentPages;
    }
    void loadMore()
    {
        // The count is taken before the footer starts, and the helper then waits for one request
        // more. Use it only where a request is expected; the check before the first search starts
        // the footer directly.
        const int before = int(sent("user/searchmore.html").size());
        screen->refreshFooter().beginRefreshing();
        advance(kSettleMs);
        waitSent("user/searchmore.html", before + 1);
    }
    int rows() const { return int(screen->dataArray().size()); }

    std::shared_ptr<LQOnlineSearchViewController> screen;
};

TEST_F(OnlineSearchScreenTest, ReturnSendsTheKeywordAsTypedAndLoadMoreAppendsPages)
{
    screen->refreshFooter().beginRefreshing();
    advance(kSettleMs);
    lqtest::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(pages().isEmpty()) << "no load-more before a first search";

    // The leading space has to reach the service. With it nothing matches, so the table gives way
    // to the no-result text.
    returnWith(" 耀星");
    waitSent("user/searchmore.html", 1);
    EXPECT_EQ(pages(), QStringList({ " 耀星:1" })) << "untrimmed";
    EXPECT_TRUE(screen->searchTableView().isHidden());
    EXPECT_EQ(screen->contentBtn().titleLabel()->attributedText().string(),
        LQOnlineSearchViewController::kNoResult);
    // Positions 11 and 12 mark the edge of the coloured part: 12 already has the link colour, 11
    // does not yet.
    EXPECT_EQ(screen->contentBtn().titleLabel()->attributedText().attributesAt(12).foregroundColor,
        QColor(0xf9, 0xc2, 0x0a));
    EXPECT_NE(screen->contentBtn().titleLabel()->attributedText().attributesAt(11).foregroundColor,
        QColor(0xf9, 0xc2, 0x0a));

    // Clears the log so that the next wait is not met by the request already sent, and so pages()
    // starts with the new search.
    service.api().clearReceived();
    returnWith("耀星");
    waitSent("user/searchmore.html", 1);
    EXPECT_EQ(rows(), 10);
    EXPECT_FALSE(screen->searchTableView().isHidden());
    EXPECT_FALSE(screen->refreshFooter().isHidden()) << "more pages follow";
    // There are 25 hits at 10 a page, so the pages bring 10, 10 and 5 rows and the footer ends
    // with no more data.
    EXPECT_EQ(screen->totalPage(), 3);
    loadMore();
    EXPECT_EQ(rows(), 20);
    loadMore();
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(screen->dataArray().at(24)->nickname, "耀星25");
    EXPECT_EQ(screen->refreshFooter().state(), ui::RefreshComponent::State::NoMoreData);
    EXPECT_EQ(pages(), QStringList({ "耀星:1", "耀星:2", "耀星:3" }));

    // A new search starts over at page 1.
    returnWith("2020");
    waitSent("user/searchmore.html", 4);
    EXPECT_EQ(pages().last(), "2020:1");
    // The new rows replace the old ones: 2 rows, not 25 plus 2.
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(screen->refreshFooter().isHidden()) << "all on the first page";
}

TEST_F(OnlineSearchScreenTest, AReplyOfAnEarlierSearchIsDropped)
{
    returnWith("耀星");
    returnWith("夜猫"); // before the first reply is taken
    waitSent("user/searchmore.html", 2);
    // Leaves time for a late reply. Had the first search's page been taken as well, there would be
    // more than the one row of 夜猫.
    lqtest::waitUntil([] { return false; }, 200);
    advance(kSettleMs);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(screen->dataArray().at(0)->nickname, "夜猫子");
}

TEST_F(OnlineSearchScreenTest, ARefusedPageIsAskedForAgain)
{
    returnWith("耀星");
    waitSent("user/searchmore.html", 1);
    // Armed after page 1 has come in, so the refusal hits page 2. The page index stays at 1, and
    // the next load asks for page 2 again instead of skipping to 3.
    service.api().refuseNext("user/searchmore.html", 1, -1, "busy");
    loadMore();
    EXPECT_EQ(rows(), 10) << "rows stay";
    EXPECT_EQ(screen->pageIndex(), 1);
    loadMore();
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(pages(), QStringList({ "耀星:1", "耀星:2", "耀星:2" }));
}

TEST_F(OnlineSearchScreenTest, TheEmptyResultLinkOpensTheHotListAndCloses)
{
    int hotRooms = 0;
    int clicks = 0;
    LQRouter::shared().hotRooms = [&] { ++hotRooms; };
    screen->setHotTableClick([&] { ++clicks; });
    returnWith("没有这个人");
    waitSent("user/searchmore.html", 1);
    tap(screen->contentBtn());
    advance(kSettleMs);
    EXPECT_EQ(hotRooms, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(top(), screen.get()) << "the search pops itself";

    // The fixture still holds the popped screen, so it can be called. The count of 1 is the
    // request from before.
    returnWith("");
    lqtest::waitUntil([] { return false; }, 100);
    EXPECT_EQ(sent("user/searchmore.html").size(), 1u) << "an empty return sends nothing";
}

} // namespace
