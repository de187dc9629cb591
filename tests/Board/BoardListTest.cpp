// The board list view against the stand-in, as the seeded user 10001.
#include "BoardFixture.h"

#include "Button.h"
#include "Conversions.h"
#include "LQBoardRowTexts.h"
#include "LQBoardTableViewCell.h"
#include "LQBoardTypes.h"
#include "LQEmptyView.h"
#include "LQRefreshAutoFooter.h"
#include "LQReplyRows.h"
#include "LQVevOzevBoardHeaderView.h"
#include "LQVevOzevDBOperate.h"
#include "LQVevOzevRichBoardView.h"
#include "Label.h"
#include "LayoutLabel.h"
#include "RunLoop.h"
#include "StandinApi.h"
#include "StandinBoards.h"
#include "TableScrollSupport.h"

namespace
{

QVariantMap row(int rank, const QString &uid = {})
{
    // Without a uid, one is made from the rank: rank 5 gives uid 30005 and score 995. Scores fall
    // as ranks rise, so the order of the rows agrees with both.
    return { { "rankId", rank }, { "uid", uid.isEmpty() ? QString::number(30000 + rank) : uid },
        { "nickname", QStringLiteral("第%1名").arg(rank) }, { "score", 1000 - rank } };
}

QVariantList rows(int from, int to)
{
    // Both ends are included, so rows(1, 3) gives exactly the three podium places.
    QVariantList list;
    for (int rank = from; rank <= to; ++rank)
        list << row(rank);
    return list;
}

class BoardListTest : public BoardTest
{
protected:
    // A view of the type with everything it first asked answered.
    std::shared_ptr<LQVevOzevRichBoardView> loaded(int type, const QString &path)
    {
        // Counted before the view exists, because a test may load the same path several times and
        // must wait for the answer to this view's own request.
        const int before = int(sent(path).size());
        auto view = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), type);
        ranks = {};
        // Connected after construction, so a rank reported by the constructor itself is not
        // recorded. The list is emptied for each view, which lets tests look at one view's reports
        // alone.
        view->didLoadMyRank = [this](const QString &rank) { ranks << rank; };
        show(view);
        answered(path, before + 1);
        return view;
    }
    // The path answers with this reply from now on.
    void answerWith(const QString &path, const QVariantMap &reply)
    {
        // The reply is copied into the handler, which outlives this call. The code 1 of a
        // successful answer is added here, so the tests' replies leave it out.
        service.api().addHandler(path, [reply](const StandinHttpRequest &) {
            QVariantMap answer = reply;
            answer.insert("code", 1);
            return answer;
        });
    }
    QStringList ranks;
};

TEST_F(BoardListTest, RepliesFillPodiumRowsEmptyTextAndOwnRank)
{
    struct Case {
        const char *name;
        QVariantMap reply;
        int rowCount;
        bool firstPlace;
        bool emptyText;
        QString myRank;
    };
    const QString path = "rank/daycharm.html";
    // Places 1 to 3 go to the podium and the rest to the list, so 60 places leave 57 rows. The
    // empty text depends on first place: with only places 2 and 3 it is still shown. A missing
    // rank reads as "暂无", and so does rank 51 on this board, while 50 is still reported.
    const Case cases[] = {
        { "podium only", { { "ranklist", rows(1, 3) }, { "page", 1 }, { "myrank", 2 } }, 0, true,
            false, "2" },
        { "no first place", { { "ranklist", rows(2, 3) }, { "page", 1 } }, 0, false, true, "暂无" },
        { "empty", { { "ranklist", QVariantList() }, { "page", 1 }, { "myrank", 7 } }, 0, false,
            true, "7" },
        { "missing page and list", { { "myrank", "50" } }, 0, false, true, "50" },
        { "daily charm past 50", { { "ranklist", rows(1, 60) }, { "myrank", 51 } }, 57, true, false,
            "暂无" },
    };
    // All cases share one path and one cache entry, so a new view can first show the page the case
    // before it stored. The checks hold only because loaded() waits for the new reply.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answerWith(path, c.reply);
        auto view = loaded(14, path);
        EXPECT_EQ(view->dataSource()->size(), c.rowCount);
        EXPECT_EQ(bool(view->headerView().top1Model()), c.firstPlace);
        EXPECT_EQ(view->emptyView() != nullptr, c.emptyText);
        if (c.emptyText)
            EXPECT_EQ(view->emptyView()->contentLabel->text(), "魅力榜空缺，快去直播吧！");
        EXPECT_EQ(view->myRank(), c.myRank);
        EXPECT_EQ(ranks.last(), c.myRank);
        EXPECT_EQ(view->page(), 2) << "a missing page reads 1";
        EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::NoMoreData)
            << "today's board never pages";
        // The page is stored in every case, even when the board came back empty.
        EXPECT_FALSE(LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeCharmToday")
                         .isEmpty());
    }
}

TEST_F(BoardListTest, FailuresKeepRowsExceptAClosedBoardWhichStoresNothing)
{
    auto view = loaded(13, "rank/ytdcharm.html");
    ASSERT_EQ(view->dataSource()->size(), 37);
    EXPECT_EQ(view->myRank(), "12");
    // Refuses just the next request, with code -1. It is the second one for this path, so the wait
    // below counts to two.
    service.api().refuseNext("rank/ytdcharm.html", 1, -1, "忙");
    view->reloadData();
    answered("rank/ytdcharm.html", 2);
    EXPECT_EQ(view->dataSource()->size(), 37) << "a failure keeps what is shown";
    EXPECT_FALSE(view->emptyView());

    // A closed board is treated differently from a refusal: rows and podium are cleared, the empty
    // text appears, the rank reads "暂无", and the stored page becomes an empty string.
    service.boards().setClosed(true);
    view->reloadData();
    answered("rank/ytdcharm.html", 3);
    EXPECT_TRUE(view->dataSource()->isEmpty());
    EXPECT_FALSE(view->headerView().top1Model());
    ASSERT_TRUE(view->emptyView());
    EXPECT_EQ(view->emptyView()->contentLabel->text(), "魅力榜空缺，快去直播吧！");
    EXPECT_EQ(ranks.last(), "暂无");
    EXPECT_EQ(
        LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeCharmYesterday"), "");

    // The next creation finds no cache: nothing before the reply.
    service.api().hold("rank/ytdcharm.html");
    auto again = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), 13);
    EXPECT_TRUE(again->dataSource()->isEmpty());
    EXPECT_FALSE(again->headerView().top1Model());
    service.api().release("rank/ytdcharm.html");
}

TEST_F(BoardListTest, CachedFirstPageShowsBeforeTheReplyAfterARestart)
{
    loaded(3, "rank/dayrich.html"); // yesterday's rich board is seeded empty
    // The seeded board is empty, so a filled reply is put in its place and loaded once to get it
    // into the cache.
    answerWith(
        "rank/dayrich.html", { { "ranklist", rows(1, 10) }, { "page", 1 }, { "myrank", 5 } });
    loaded(3, "rank/dayrich.html");
    // Restarts the client and opens the user's database again, so the rows checked below come from
    // storage and not from memory.
    useAccount("10001");
    service.api().hold("rank/dayrich.html");
    auto view = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), 3);
    // Ten places were stored, and three of them stand on the podium, which leaves seven rows.
    EXPECT_EQ(view->dataSource()->size(), 7) << "the cache before the reply";
    EXPECT_EQ(view->headerView().place(1).model->rankId, "1");
    EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::NoMoreData);

    // Another user on the same machine sees none of it.
    useAccount("10002");
    auto other = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), 3);
    EXPECT_TRUE(other->dataSource()->isEmpty());
    service.api().release("rank/dayrich.html");
}

TEST_F(BoardListTest, UnreadableCacheShowsNothingAndReportsNothing)
{
    // This text is valid JSON but an array, while a stored page is an object with named fields. It
    // must be passed over like a missing cache.
    ASSERT_TRUE(LQVevOzevDBOperate::writeBoardJSONString("[1, 2]", "BoardTypeRichYesterday"));
    service.api().hold("rank/dayrich.html");
    auto view = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), 3);
    EXPECT_TRUE(view->dataSource()->isEmpty());
    EXPECT_FALSE(view->headerView().top1Model());
    service.api().release("rank/dayrich.html");
}

TEST_F(BoardListTest, TotalBoardPagesWithItsKeyAndKeepsRankAndCache)
{
    auto view = loaded(1, "rank/rich.html");
    // A page holds 20 places, of which the podium takes three on the first page.
    ASSERT_EQ(view->dataSource()->size(), 17);
    // The first request has no key yet. The reply brings one, and the request for page 2 must send
    // it back.
    EXPECT_EQ(sent("rank/rich.html").first().value("datakey").toString(), "");
    EXPECT_EQ(view->myRank(), "31");
    // Kept for comparison: later pages must leave the stored first page as it is, since a new
    // start shows only that page.
    const QString cached
        = LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeRichTotal");
    QList<LQVevOzevRichBoardView::RowList> handed;
    view->didLoadDataSource
        = [&](const LQVevOzevRichBoardView::RowList &list, const QString &) { handed << list; };
    EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::Idle);
    view->loadMoreData();
    answered("rank/rich.html", 2);
    EXPECT_EQ(sent("rank/rich.html").last().value("page").toString(), "2");
    EXPECT_EQ(sent("rank/rich.html").last().value("datakey").toString(), "dk-rich");
    EXPECT_EQ(view->dataSource()->size(), 37);
    // The second page is added behind the first. Index 17 is the first new row and holds rank 21,
    // as places 1 to 20 came before.
    EXPECT_EQ(view->dataSource()->at(17)->rankId, "21");
    EXPECT_EQ(view->page(), 3);
    EXPECT_EQ(view->myRank(), "31");
    EXPECT_EQ(ranks.size(), 1) << "a later page reports no rank";
    EXPECT_EQ(LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeRichTotal"), cached);
    // The counter is also the total number of requests expected so far. Pages 3 and 4 bring 20
    // rows each, from 37 over 57 to 77, and page 5 is empty, which ends the paging.
    for (int more = 3; more <= 5; ++more) {
        view->loadMoreData();
        answered("rank/rich.html", more);
    }
    EXPECT_EQ(view->dataSource()->size(), 77);
    EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::NoMoreData)
        << "an empty page ends paging";

    // A first page empties the list handed out before and hands a new one.
    ASSERT_FALSE(handed.isEmpty());
    // Refers to the same list that was handed out, not to a copy of its rows, so the reload is
    // seen through it. Whoever keeps an earlier list must expect it to become empty.
    const auto old = handed.last();
    view->reloadData();
    answered("rank/rich.html", 6);
    EXPECT_TRUE(old->isEmpty());
    EXPECT_NE(handed.last(), old);
    EXPECT_EQ(handed.last()->size(), 17);
}

TEST_F(BoardListTest, ReplyOfAPeriodLeftIsDropped)
{
    service.api().hold("rank/dayrich.html");
    // Built by hand because loaded() waits for an answer, and the held path gives none.
    auto view = std::make_shared<LQVevOzevRichBoardView>(QRectF(0, 0, 375, 560), 4);
    show(view);
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return service.api().heldCount("rank/dayrich.html") == 1; }));
    // Switching to the week changes the type from 4 to 2 and asks another path while today's
    // request is still open.
    view->headerView().onClickPeriod(LQVevOzevBoardHeaderView::Weekly);
    EXPECT_EQ(view->type(), 2);
    answered("rank/richweek.html", 1);
    EXPECT_EQ(view->dataSource()->size(), 27);
    service.api().release("rank/dayrich.html");
    // That something does not happen can't be waited for, so the late reply gets a fixed time to
    // arrive before the rows are checked again.
    lqtest::waitUntil([] { return false; }, 300);
    advance(0);
    EXPECT_EQ(view->dataSource()->size(), 27) << "today's late reply is not shown";
    EXPECT_EQ(view->myRank(), "3");
}

TEST_F(BoardListTest, ScrollsToTheOwnRowByRankTypeAndLoadedRows)
{
    struct Case {
        int type;
        QString path;
        int listed; // places in the reply
        int myrank;
        int row; // the row brought to the middle, -1 none
    };
    // The podium takes three places and rows count from 0, so a rank's row is the rank minus 4: 50
    // gives row 46 and 25 gives row 21. Rank 2 stands on the podium and goes to row 0. Rank 51 on
    // the charm board and 31 on the rich board are not scrolled to, although their rows are
    // loaded.
    const Case cases[] = {
        { 14, "rank/daycharm.html", 60, 50, 46 },
        { 14, "rank/daycharm.html", 60, 51, -1 },
        { 4, "rank/dayrich.html", 40, 25, 21 },
        { 4, "rank/dayrich.html", 40, 31, -1 },
        { 4, "rank/dayrich.html", 10, 25, -1 }, // not loaded
        { 4, "rank/dayrich.html", 40, 2, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " rank " << c.myrank);
        answerWith(
            c.path, { { "ranklist", rows(1, c.listed) }, { "page", 1 }, { "myrank", c.myrank } });
        auto view = loaded(c.type, c.path);
        view->tableView().setContentOffset({ 0, 0 });
        view->scrollToMyRank();
        // Gives the scroll time to finish, so the offset read next is the final one.
        advance(1000);
        const qreal y = view->tableView().contentOffset().y();
        if (c.row < 0) {
            EXPECT_EQ(y, 0);
            continue;
        }
        const QRectF rect = view->tableView().rectForRowAtIndexPath({ 0, c.row });
        const qreal middle = y + view->tableView().bounds().height() / 2;
        // A row near the end can't reach the middle, because the table stops at its largest
        // offset. That end position therefore counts as well.
        EXPECT_TRUE(
            rect.contains(QPointF(10, middle)) || y == view->tableView().maximumContentOffset().y())
            << "row " << c.row << " at " << rect.top() << ", middle " << middle;
    }
}

TEST_F(BoardListTest, PodiumGrowsWhenPulledAndDriftsWhenScrolled)
{
    auto view = loaded(4, "rank/dayrich.html");
    ui::ScrollView &table = view->tableView();
    // A pull of 50 enlarges the podium to one and a half times its size.
    table.setContentOffset({ 0, -50 });
    EXPECT_EQ(view->headerView().transform(), QTransform::fromScale(1.5, 1.5));
    table.setContentOffset({ 0, 100 });
    EXPECT_EQ(view->headerView().transform(), QTransform::fromTranslate(0, 30));
    // The drift is already 30 at an offset of 100 and is still 30 at 400, so it stops there
    // instead of following the rows.
    table.setContentOffset({ 0, 400 });
    EXPECT_EQ(view->headerView().transform(), QTransform::fromTranslate(0, 30));
}

TEST_F(BoardListTest, DriftingPodiumIsDrawnFromOnePicture)
{
    auto view = loaded(4, "rank/dayrich.html");
    ui::ScrollView &table = view->tableView();
    LQVevOzevBoardHeaderView &podium = view->headerView();
    table.setContentOffset({ 0, -20 });
    EXPECT_FALSE(podium.shouldRasterize()) << "pulled, it is drawn at each size";
    // One point of scrolling is enough to switch to the picture. Drifting only moves the podium,
    // so a single picture can serve at each offset.
    table.setContentOffset({ 0, 1 });
    ASSERT_TRUE(podium.shouldRasterize());
    window->layoutIfNeeded();
    // Drawing once makes the picture, so the generation read next is the one that all later steps
    // must keep.
    ui::snapshot(*window, 2);
    const quint64 pictured = podium.displayGeneration();
    // Steps of 7 starting at 8 give uneven offsets, whose drift would often fall between pixels if
    // it were not rounded.
    for (qreal y = 8; y < 250; y += 7) {
        table.setContentOffset({ 0, y });
        window->layoutIfNeeded();
        ui::snapshot(*window, 2);
        EXPECT_EQ(podium.displayGeneration(), pictured) << "repictured at " << y;
        // On whole pixels of the screen, so the picture is copied, not resampled.
        const qreal pixels = podium.transform().dy() * ui::Screen::main().scale();
        EXPECT_DOUBLE_EQ(pixels, std::round(pixels));
    }
}

TEST_F(BoardListTest, RowTextsAreLaidOutOncePerRowAndWidth)
{
    constexpr int kTextsPerRow = 4; // place, nickname, lev, score
    constexpr int kRows = 60;
    // Three places more than the wanted rows are sent, because the podium takes them out of the
    // list.
    answerWith("rank/charm.html",
        { { "ranklist", rows(1, kRows + 3) }, { "page", 1 }, { "datakey", "dk" } });
    // The counter is shared by all views, so the test works with differences from this value.
    const qint64 before = LQBoardRowTexts::layoutCount();
    auto view = loaded(11, "rank/charm.html");
    ASSERT_EQ(view->dataSource()->size(), kRows);
    ui::TableView &table = view->tableView();
    EXPECT_EQ(
        LQBoardRowTexts::layoutCount() - before, qint64(table.visibleCells().size()) * kTextsPerRow)
        << "laid out as the rows come on screen";
    // Down to the end and back, drawing each step: nothing is measured again.
    const auto scrollThrough = [&] {
        // Each cell's labels must draw the layout prepared for their row. A layout count of their
        // own above 0 would mean that a label measured its text again.
        lqtest::scrollDownAndBack(table, *window, [](ui::TableViewCell &cell) {
            const auto &row = static_cast<LQBoardTableViewCell &>(cell);
            for (const ui::LayoutLabel *label :
                { &row.rankLabel(), &row.nicknameLabel(), &row.levLabel(), &row.scoreLabel() })
                EXPECT_EQ(label->ownLayoutCount(), 0) << "drawn as laid out";
        });
    };
    scrollThrough();
    const qint64 arrived = LQBoardRowTexts::layoutCount();
    // Sixty rows with four texts each make 240 layouts, including those done when the view first
    // appeared.
    EXPECT_EQ(arrived - before, kRows * kTextsPerRow) << "each row once";
    scrollThrough();
    EXPECT_EQ(LQBoardRowTexts::layoutCount(), arrived);

    // Narrower, each row lays out again what the width changes (the room
    // its nickname has), once.
    view->setFrame({ 0, 0, 320, 560 });
    scrollThrough();
    // Only the nickname's room depends on the width, so the narrower table costs one layout a row,
    // 60 in all and not 240. The pass after it adds none.
    EXPECT_EQ(LQBoardRowTexts::layoutCount() - arrived, kRows);
    scrollThrough();
    EXPECT_EQ(LQBoardRowTexts::layoutCount() - arrived, kRows);
}

// A reply of 50,000 rows: the list keeps what a board shows, stores no more
// for the next start, lays out only the rows on screen and pages no further.
TEST_F(BoardListTest, AHugeReplyKeepsTheShownRowsAndLaysOutOnlyThoseOnScreen)
{
    constexpr int kTextsPerRow = 4;
    answerWith(
        "rank/charm.html", { { "ranklist", rows(1, 50'000) }, { "page", 1 }, { "datakey", "dk" } });
    const qint64 before = LQBoardRowTexts::layoutCount();
    auto view = loaded(11, "rank/charm.html");
    ASSERT_FALSE(view->dataSource()->isEmpty());
    // The list may be shorter than the limit, since the podium places are not among its rows. The
    // stored page below counts all places and must match the limit exactly.
    EXPECT_LE(view->dataSource()->size(), LQReplyRows::kShownRowLimit);
    const int onScreen = int(view->tableView().visibleCells().size());
    EXPECT_GT(onScreen, 0);
    // Creating the view must not prepare every row it holds: the number of rows laid out equals
    // the number of visible cells, with four texts for each.
    EXPECT_EQ(view->laidOutRows(), onScreen);
    EXPECT_EQ(LQBoardRowTexts::layoutCount() - before, onScreen * kTextsPerRow);
    EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::NoMoreData);
    // The cache holds JSON text, so it is parsed back into a map before its places can be counted.
    const QVariantMap stored
        = Conversions::converToDictionary(LQVevOzevDBOperate::selectBoardJSONStringWithBoardName(
                                              LQBoardTypes::boardNameWithBoardType(11)))
              .toMap();
    EXPECT_EQ(stored.value("ranklist").toList().size(), LQReplyRows::kShownRowLimit);
}

TEST_F(BoardListTest, FamilyTypesPlaceByRankAndReportNoRank)
{
    auto view = loaded(31, "family/familyrank.html");
    ASSERT_EQ(view->dataSource()->size(), 3);
    EXPECT_EQ(view->dataSource()->first()->fname, "糖果屋");
    // The family in first place stands on the podium, so the first list row shows a different
    // family.
    ASSERT_TRUE(view->headerView().top1Model());
    EXPECT_EQ(view->headerView().place(1).nicknameLabel->text(), "星光家族");
    EXPECT_EQ(view->headerView().place(2).scoreBtn->title(), "1");
    EXPECT_TRUE(ranks.isEmpty() || ranks == QStringList { "暂无" }) << "only the cache's";
    EXPECT_EQ(view->footer().state(), ui::RefreshComponent::State::NoMoreData);
    const QVariantMap week = sent("family/familyrank.html").first();
    // The week sent is worked out from the moment one day ago, 86,400,000 ms back. The board
    // therefore turns to a new week a day later than weekText would for the current time.
    EXPECT_EQ(week.value("week").toString(),
        LQBoardHttpHelper::weekText(platform::RunLoop::main().epochMs() - 86'400'000LL));
    // Reporting no rank does not keep the family board out of the cache.
    EXPECT_FALSE(LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeFamilyThisWeek")
                     .isEmpty());
}

TEST_F(BoardListTest, TapsOnRowsAndPlacesReportTheUid)
{
    auto view = loaded(14, "rank/daycharm.html");
    QStringList tapped;
    view->clickHandler = [&](const QString &uid) { tapped << uid; };
    // Row rectangles and window positions are valid only after layout, and both are needed for the
    // tap.
    window->layoutIfNeeded();
    view->headerView().onClickTop(1);
    const QRectF first = view->tableView().rectForRowAtIndexPath({ 0, 0 });
    // The row's rectangle is in the table's coordinates, while the window takes the tap in its
    // own, so the point is converted first.
    window->tap(view->tableView().convertPointTo(first.center(), window.get()));
    advance(0);
    // The size is asserted before the two entries are read, because reading past the end of a
    // shorter list would stop the test program.
    ASSERT_EQ(tapped.size(), 2);
    EXPECT_EQ(tapped[0], view->headerView().top1Model()->uid);
    EXPECT_EQ(tapped[1], view->dataSource()->first()->uid);
    writePicture(*window, "board-list");
}

} // namespace
