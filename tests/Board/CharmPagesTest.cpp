// The total and yesterday's charm board pages against the stand-in as 10001
// (place 2 on the total board, 12 on yesterday's unless moved).
#include "BoardPagesFixture.h"

#include "LQCharmViewController.h"
#include "LQCharmYesterdayViewController.h"
#include "LQOnlookerBoardViewController.h"
#include "LQVevOzevRichBoardView.h"
#include "Label.h"

#include <QDate>

namespace
{

using CharmPagesTest = BoardPagesTest;

TEST_F(CharmPagesTest, APodiumRankScrollsToTheTopAndARankAbove30OpensTheNeighbourhood)
{
    auto page = std::make_shared<LQCharmViewController>();
    push(page);
    answered("rank/charm.html", 1);
    advance(kSlideMs);
    EXPECT_EQ(page->title(), "魅力榜");
    ASSERT_TRUE(page->rankButton());
    EXPECT_EQ(page->rankButton()->rangeLabel().text(), "2 >");
    ui::TableView &table = page->popularityView()->tableView();
    // Starting away from the top makes the scroll visible; from offset 0 a tap that did nothing
    // would pass as well.
    table.setContentOffset({ 0, 400 });
    tapBar(*page->rankButton());
    EXPECT_EQ(table.contentOffset().y(), 0);

    service.boards().setMyRank("charm", "10001", 45);
    page->popularityView()->reloadData();
    answered("rank/charm.html", 2);
    EXPECT_EQ(page->myRank(), "45");
    tapBar(*page->rankButton());
    auto *near = dynamic_cast<LQOnlookerBoardViewController *>(top());
    ASSERT_TRUE(near);
    EXPECT_EQ(near->type(), LQOnlookerBoardViewController::Charm);
    EXPECT_EQ(near->dataKey(), "dk-charm");
    answered("rank/charmnear.html", 1);
    // The neighbourhood starts six places above the user's own: 45 - 6 = 39.
    EXPECT_EQ(near->dataSource().first()->rankId, "39");
}

TEST_F(CharmPagesTest, YesterdaysTitleNamesTheDayBefore)
{
    // The first of March is tried in a leap year and in a common one, then a change of year, then
    // a plain day. Months and days carry no leading zero.
    const std::pair<QDate, QString> cases[] = {
        { QDate(2024, 3, 1), "2月29日魅力榜" },
        { QDate(2023, 3, 1), "2月28日魅力榜" },
        { QDate(2025, 1, 1), "12月31日魅力榜" },
        { QDate(2025, 6, 15), "6月14日魅力榜" },
    };
    for (const auto &[today, title] : cases)
        EXPECT_EQ(LQCharmYesterdayViewController::titleForToday(today), title)
            << today.toString(Qt::ISODate).toStdString();
}

TEST_F(CharmPagesTest, YesterdaysBarDoesNothingForNoRank)
{
    service.boards().setMyRank("ytdcharm", "10001", 0);
    auto page = std::make_shared<LQCharmYesterdayViewController>();
    push(page);
    answered("rank/ytdcharm.html", 1);
    ASSERT_TRUE(page->myRankBtn());
    EXPECT_EQ(page->myRankBtn()->rangeLabel().text(), "暂无");
    ui::TableView &table = page->boardView()->tableView();
    // An offset of 300 that survives the tap proves that the bar did not scroll the list to its
    // top.
    table.setContentOffset({ 0, 300 });
    tapBar(*page->myRankBtn());
    EXPECT_EQ(table.contentOffset().y(), 300);
}

} // namespace
