// The rooms home's boards page against the stand-in, as the seeded user 10001.
#include "BoardFixture.h"

#include "Button.h"
#include "LQTitleView.h"
#include "LQVevOzevBoardHeaderView.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevRichBoardView.h"
#include "Label.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "TableView.h"

namespace
{

// Drives the boards page, alone and inside the rooms home, and checks the requests it sends, the
// own-rank label and which list answers the status-bar tap. Tests of the page alone start from
// shownPage(), which puts the page in the window and waits for its replies, then act through
// tapTab() and read the page once time has run on. A tap on the own rank can end in a call that
// the page reports back, and myRangeAsked collects these. The home tests build the controller
// themselves and work with title taps and scroll offsets instead.
class BoardPageTest : public BoardTest
{
protected:
    // The page with both boards' first replies handled, at the size the home
    // gives it (the screen less the navigation and tab bars).
    std::shared_ptr<LQVevOzevBoardView> shownPage()
    {
        auto page = std::make_shared<LQVevOzevBoardView>(QRectF(0, 0, 375, 667 - 64 - 49));
        // Each call becomes one string such as "0 dk-rich", so a joined list that is empty proves
        // that nothing was asked, and a second call would show up after a comma.
        page->onClickMyRank = [this](int type, const QString &key) {
            myRangeAsked << QStringLiteral("%1 %2").arg(type).arg(key);
        };
        show(page);
        answered("rank/daycharm.html", 1);
        answered("rank/dayrich.html", 1);
        return page;
    }
    void tapTab(LQVevOzevBoardView &page, LQVevOzevBoardView::Kind kind)
    {
        // The handler is called directly, with no hit test in the window. Time then runs on so
        // that callers read offsets and labels after the switch.
        page.onClickTypeBtn(page.tabButton(kind));
        advance(600);
    }
    QString shownRank(const LQVevOzevBoardView &page) const
    {
        // Drops the two characters before the number: "我:25" gives "25".
        return page.myRankLabel().text().mid(2);
    }
    QStringList myRangeAsked;
};

TEST_F(BoardPageTest, StartsOnTodaysCharmBoardAndShowsTheRankOfTheBoardOnShow)
{
    auto page = shownPage();
    EXPECT_EQ(page->popularityBoardView().type(), 14);
    EXPECT_EQ(page->richBoardView().type(), 4);
    EXPECT_EQ(page->type(), LQVevOzevBoardView::Charm);
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_TRUE(page->tabButton(LQVevOzevBoardView::Charm).isSelected());
    // Both replies are in by now, 7 for charm and 25 for rich, so the label has to follow the tab
    // on show and not the latest reply.
    EXPECT_EQ(page->myRankLabel().text(), "我:7") << "the rich rank arrived off screen";
    tapTab(*page, LQVevOzevBoardView::Rich);
    EXPECT_EQ(shownRank(*page), "25");
    EXPECT_EQ(page->selectedIndex(), 2);
    EXPECT_TRUE(page->richMenTableView().scrollsToTop());
    // The selected index counts from 1 but the offset from 0, so index 2 sits one page width of
    // 375 along.
    EXPECT_EQ(page->scrollView().contentOffset().x(), 375);
    EXPECT_EQ(
        page->indicator().center().x(), page->tabButton(LQVevOzevBoardView::Rich).center().x());
    tapTab(*page, LQVevOzevBoardView::Family);
    EXPECT_TRUE(page->myRankLabel().isHidden());
    EXPECT_EQ(page->selectedIndex(), 3);
    tapTab(*page, LQVevOzevBoardView::Charm);
    EXPECT_FALSE(page->myRankLabel().isHidden());
    EXPECT_EQ(shownRank(*page), "7");
    writePicture(*page, "boards-page");
}

TEST_F(BoardPageTest, EveryTabTapReloadsItsBoard)
{
    auto page = shownPage();
    tapTab(*page, LQVevOzevBoardView::Charm);
    answered("rank/daycharm.html", 2);
    tapTab(*page, LQVevOzevBoardView::Rich);
    tapTab(*page, LQVevOzevBoardView::Rich);
    // One request from the start and one for each of the two taps, though the second tap hits a
    // tab that is already selected.
    answered("rank/dayrich.html", 3);
    EXPECT_EQ(sent("rank/daycharm.html").size(), 2);
}

TEST_F(BoardPageTest, OwnRankTapScrollsOrAsksForTheNeighbourhood)
{
    using Kind = LQVevOzevBoardView::Kind;
    using P = LQVevOzevBoardHeaderView::Period;
    // One tap on the own rank, with its outcome: the list scrolls, the neighbourhood is asked for,
    // or neither. Without a period the day's list stays and path is null.
    struct Case {
        const char *name;
        Kind tab;
        std::optional<P> period; // the list switched first
        const char *path;
        bool scrolls;
        QString asked;
    };
    const Case cases[] = {
        { "today's charm, 7", Kind::Charm, {}, nullptr, false, {} },
        { "today's rich, 25", Kind::Rich, {}, nullptr, true, {} },
        { "total rich, 31", Kind::Rich, P::Total, "rank/rich.html", false, "0 dk-rich" },
        { "weekly rich, 3", Kind::Rich, P::Weekly, "rank/richweek.html", true, {} },
        { "total charm, 2", Kind::Charm, P::Total, "rank/charm.html", true, {} },
        { "weekly charm, none", Kind::Charm, P::Weekly, "rank/charmweek.html", false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives a case, so an earlier case's call would
        // otherwise count here.
        myRangeAsked.clear();
        auto page = shownPage();
        tapTab(*page, c.tab);
        LQVevOzevRichBoardView &board
            = c.tab == Kind::Rich ? page->richBoardView() : page->popularityBoardView();
        answered(c.tab == Kind::Rich ? "rank/dayrich.html" : "rank/daycharm.html", 2);
        if (c.period) {
            // Later counts build on this one: the period switch adds a request and the tab tap
            // after it adds another.
            const int before = c.path ? int(sent(c.path).size()) : 0;
            board.headerView().onClickPeriod(*c.period);
            answered(c.path, before + 1);
            tapTab(*page, c.tab); // the label takes the list's rank
            answered(c.path, before + 2);
        }
        // Starting from the top means that an offset above 0 can only come from the rank tap.
        board.tableView().setContentOffset({ 0, 0 });
        page->onClickMyRankBtn();
        // Stops one millisecond short of the delay, where the list must still be at rest; the
        // longer run below covers the delay and the scroll.
        advance(LQVevOzevBoardView::kMyRankDelayMs - 1);
        EXPECT_EQ(board.tableView().contentOffset().y(), 0) << "not before 0.3 s";
        advance(1000);
        EXPECT_EQ(board.tableView().contentOffset().y() > 0, c.scrolls);
        EXPECT_EQ(myRangeAsked.join(','), c.asked);
        page->removeFromSuperview();
    }
}

TEST_F(BoardPageTest, HomeReloadsTheBoardsAfterATitleTapAndHandsOverScrollToTop)
{
    auto home = std::make_shared<LQVevOzevHomeViewController>();
    auto nav = std::make_shared<ui::NavigationController>(home);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto page = std::make_shared<LQVevOzevBoardView>(QRectF(375, 0, 375, 618));
    home->setBoardView(page);
    window->layoutIfNeeded();
    answered("rank/daycharm.html", 1);
    EXPECT_EQ(&home->boardView(), page.get());

    home->titleTapped(1);
    // One millisecond before the reload is due the count is still 1. The next millisecond sends
    // the second request.
    advance(LQVevOzevHomeViewController::kTitleReloadMs - 1);
    EXPECT_EQ(sent("rank/daycharm.html").size(), 1);
    advance(1);
    answered("rank/daycharm.html", 2);
    // Of the three lists checked, just the one in sight may take the status-bar tap.
    EXPECT_TRUE(page->tableView().scrollsToTop());
    EXPECT_FALSE(page->richMenTableView().scrollsToTop());
    EXPECT_FALSE(home->hotTableView().scrollsToTop());

    home->titleTapped(0);
    advance(1000);
    EXPECT_TRUE(home->hotTableView().scrollsToTop());
    EXPECT_FALSE(page->tableView().scrollsToTop());

    // A swipe to the boards hands the status-bar tap over but reloads nothing.
    page->onClickTypeBtn(page->tabButton(LQVevOzevBoardView::Rich));
    // The tab tap reloads rich and leaves it as the board on show, which is why the rich list
    // takes over scroll-to-top below.
    answered("rank/dayrich.html", 2);
    // A swipe played by hand: the offset and the title are set first, then the delegate call that
    // ends a real swipe is made.
    home->scrView().setContentOffset({ 375, 0 });
    home->titleView().setSelectedIndex(1);
    static_cast<ui::ScrollViewDelegate &>(*home).scrollViewDidEndDecelerating(home->scrView());
    advance(1000);
    EXPECT_EQ(sent("rank/daycharm.html").size(), 2);
    EXPECT_TRUE(page->richMenTableView().scrollsToTop());
    EXPECT_FALSE(home->hotTableView().scrollsToTop());
}

// Off screen at first, the page is made when it first comes into sight, by a
// swipe or a title tap, and then asks for its board once.
TEST_F(BoardPageTest, HomeMakesTheBoardsPageWhenItFirstComesIntoSight)
{
    const QString path = "rank/daycharm.html";
    for (const bool byTap : { false, true }) {
        SCOPED_TRACE(byTap ? "title tap" : "swipe");
        const int before = int(sent(path).size());
        auto home = std::make_shared<LQVevOzevHomeViewController>();
        int made = 0;
        home->setBoardsPageMaker([&made] {
            ++made;
            return std::make_shared<LQVevOzevBoardView>(QRectF(0, 0, 375, 618));
        });
        window->setRootViewController(std::make_shared<ui::NavigationController>(home));
        window->layoutIfNeeded();
        // The frame of the view that holds the page's place until the page is made. The maker's
        // frame starts at x 0, so the home has to move the new page here.
        const QRectF place = home->boardView().frame();
        home->scrView().setContentOffset({ 0, 0 });
        advance(1000);
        // The condition never holds, so this waits out the whole timeout and gives a stray request
        // time to appear.
        lqtest::waitUntil([] { return false; }, 150);
        EXPECT_EQ(made, 0);
        EXPECT_FALSE(home->boardsPage());
        EXPECT_EQ(sent(path).size(), before) << "nothing asked for a page out of sight";

        if (byTap)
            home->titleTapped(1);
        else
            home->scrView().setContentOffset({ 1, 0 });
        // An offset of a single point is enough to make the page. The lines below rely on it,
        // hence the assert.
        ASSERT_TRUE(home->boardsPage());
        EXPECT_EQ(&home->boardView(), home->boardsPage());
        EXPECT_EQ(home->boardView().frame(), place);
        answered(path, before + 1);
        home->scrView().setContentOffset({ 375, 0 });
        advance(1000);
        lqtest::waitUntil([] { return false; }, 150);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(sent(path).size(), before + 1) << "the page made by the tap is not reloaded";
    }
}

} // namespace
