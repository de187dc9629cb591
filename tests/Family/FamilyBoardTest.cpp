// The family board against the stand-in, as the seeded user 10001.
#include "FamilyFixture.h"

#include "Button.h"
#include "ImageView.h"
#include "LQEmptyView.h"
#include "LQFamilyStyle.h"
#include "LQRoundRectLabel.h"
#include "LQRowText.h"
#include "LQVevOzevBoardFamilyCell.h"
#include "LQVevOzevFamilyBoardView.h"
#include "LQVevOzevFamilyHeadView.h"
#include "Label.h"
#include "LayoutLabel.h"
#include "TableScrollSupport.h"
#include "TableView.h"

namespace
{

class FamilyBoardTest : public FamilyTest
{
protected:
    // A board with its first request answered.
    std::shared_ptr<LQVevOzevFamilyBoardView> shownBoard()
    {
        // Counted before the board exists, so its first request is the one waited for even if the
        // test has already sent others on this path.
        const int before = int(sent(kRankPath).size());
        auto board = std::make_shared<LQVevOzevFamilyBoardView>(QRectF(0, 0, 375, 560));
        board->familyClickHandler
            = [this](const QString &fid, const QString &name) { tapped << fid + ' ' + name; };
        show(board);
        answered(kRankPath, before + 1);
        return board;
    }
    void tapWeek(LQVevOzevFamilyBoardView &board, int type)
    {
        LQVevOzevFamilyHeadView &head = board.headView();
        // Goes through the head's own click method, so the head's selection changes along with the
        // board's week. Type 1 is last week; any other value picks this week.
        head.onClickSubTypeBtn(type == 1 ? head.lastWeekBtn() : head.thisWeekBtn());
    }
    static QStringList fids(const LQVevOzevFamilyBoardView &board)
    {
        QStringList list;
        for (const auto &row : board.dataSource())
            list << row->fid;
        return list;
    }
    LQVevOzevBoardFamilyCell &cell(LQVevOzevFamilyBoardView &board, int row)
    {
        // A row has a cell only once layout has brought it on screen, so layout runs before the
        // lookup. The family rows sit in section 1, whose cells are of the type cast to below.
        window->layoutIfNeeded();
        auto found = board.tableView().cellForRowAtIndexPath({ 1, row });
        EXPECT_TRUE(found);
        return static_cast<LQVevOzevBoardFamilyCell &>(*found);
    }
    QStringList tapped;
};

TEST_F(FamilyBoardTest, ThisWeekFillsHeadAndRowsAndStoresTheReply)
{
    auto board = shownBoard();
    EXPECT_EQ(sent(kRankPath).first().value("week").toString(),
        StandinFamilies::thisWeek(platform::RunLoop::main().epochMs()));
    LQVevOzevFamilyHeadView &head = board->headView();
    EXPECT_EQ(head.fid(), "501");
    EXPECT_EQ(head.familyNameLabel().text(), "星光家族");
    EXPECT_EQ(head.familyHostLabel().text(), "族长:星河");
    EXPECT_EQ(head.rankBtn().title(), "2");
    // The first family of the reply, 501, goes to the head and is left out of the data source, so
    // row 0 holds the family in second place.
    EXPECT_EQ(fids(*board), (QStringList { "502", "503", "504", "505", "506", "507" }));
    EXPECT_FALSE(board->emptyView());
    EXPECT_FALSE(storedBoard().isEmpty());

    // What each row should show. An invalid nickname colour marks the row without a host nickname,
    // where only the "族长:" prefix is expected.
    struct Row {
        int row;
        QString rank;
        QString change;
        QColor nickname;
    };
    const Row rows[] = {
        { 0, "2", "1", QColor("#ff9800") }, // fell one place, level 25
        { 1, "3", "", QColor("#e91e63") }, // unchanged, level 31
        { 2, "4", "3", QColor("#9c27b0") }, // rose three places, level 17
        { 3, "5", "2", LQFamilyStyle::kPale }, // level 97: "FFFFFF"
        { 4, "6", "", LQFamilyStyle::kPale }, // level 96: "ffffff"
        { 5, "--", "", {} }, // no place, no host nickname
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        LQVevOzevBoardFamilyCell &row = cell(*board, r.row);
        EXPECT_EQ(row.rankLabel().text(), r.rank);
        EXPECT_EQ(row.scoreBtn().title(), r.change);
        if (r.nickname.isValid()) {
            // The prefix "族长:" takes positions 0 to 2, so position 3 is the first character of the
            // nickname and carries the level's colour.
            EXPECT_EQ(
                row.familyHostLabel().attributedText().attributesAt(3).foregroundColor, r.nickname);
        } else {
            EXPECT_EQ(row.familyHostLabel().attributedText().string(), "族长:");
        }
    }
    // The change is printed without a sign: row 0 fell one place and shows "1", row 2 rose three
    // and shows "3". Only the colour tells a fall from a rise.
    EXPECT_EQ(cell(*board, 0).scoreBtn().titleColor(), LQFamilyStyle::kPale);
    EXPECT_EQ(cell(*board, 2).scoreBtn().titleColor(), LQFamilyStyle::kRise);
    writePicture(*board, "family-board");
}

TEST_F(FamilyBoardTest, WeekSwitchEmptiesAtOnceAndShowsOnlyTheChosenWeek)
{
    auto board = shownBoard();
    tapWeek(*board, 0);
    // Time passes so that a wrongly sent request would show up in the count.
    advance(10);
    EXPECT_EQ(sent(kRankPath).size(), 1) << "the selected week again does nothing";

    // With the reply held back, the state between the tap and the answer can be checked.
    service.api().hold(kRankPath);
    tapWeek(*board, 1);
    EXPECT_EQ(board->headView().currentType(), 1);
    EXPECT_TRUE(board->dataSource().isEmpty()) << "emptied at once";
    EXPECT_EQ(board->tableView().numberOfRowsInSection(1), 0);
    // Rows and head behave differently here: the rows vanish with the tap, while the head keeps
    // this week's family until the new reply replaces it.
    EXPECT_EQ(board->headView().fid(), "501") << "the head waits for the new week";
    ASSERT_TRUE(lqtest::waitUntil([&] { return service.api().heldCount(kRankPath) == 1; }));
    advance(10);
    EXPECT_TRUE(board->dataSource().isEmpty()) << "last week has no stored copy";
    service.api().release(kRankPath);
    answered(kRankPath, 2);
    EXPECT_EQ(sent(kRankPath).last().value("week").toString(),
        StandinFamilies::lastWeek(platform::RunLoop::main().epochMs()));
    EXPECT_EQ(board->headView().fid(), "503");
    // Last week's reply has four families: 503 becomes the head and the other three become rows.
    EXPECT_EQ(fids(*board), (QStringList { "501", "504", "506" }));
    writePicture(*board, "family-board-last-week");

    // Back to this week: the stored copy shows before the reply, here and
    // in a board of a new run.
    service.api().hold(kRankPath);
    // The path is held again, so whatever appears after this tap can come only from the stored
    // copy.
    tapWeek(*board, 0);
    EXPECT_EQ(board->headView().fid(), "501");
    EXPECT_EQ(board->dataSource().size(), 6);
    restartClient();
    useAccount("10001");
    // This board is never put in the window and its path is still held, so the stored copy must
    // already be in place when the constructor returns.
    auto again = std::make_shared<LQVevOzevFamilyBoardView>(QRectF(0, 0, 375, 560));
    EXPECT_EQ(again->headView().fid(), "501");
    EXPECT_EQ(again->dataSource().size(), 6);
    service.api().release(kRankPath);
}

TEST_F(FamilyBoardTest, ThisWeeksLateReplyIsStoredButNotShownOverLastWeek)
{
    // Seeds the store with an empty list that lacks 星光家族, so finding that name at the end proves
    // the late reply overwrote it.
    ASSERT_TRUE(LQVevOzevDBOperate::writeBoardJSONString(
        QStringLiteral("{\"ranklist\":[]}"), "BoardTypeFamilyThisWeak"));
    service.api().hold(kRankPath);
    auto board = std::make_shared<LQVevOzevFamilyBoardView>(QRectF(0, 0, 375, 560));
    show(board);
    tapWeek(*board, 1);
    // Two requests are waiting: this week's from opening the board and last week's from the
    // switch. Releasing the path lets both answers arrive while last week is selected.
    ASSERT_TRUE(lqtest::waitUntil([&] { return service.api().heldCount(kRankPath) == 2; }));
    service.api().release(kRankPath);
    answered(kRankPath, 2);
    EXPECT_EQ(board->headView().fid(), "503") << "last week's head";
    EXPECT_EQ(fids(*board), (QStringList { "501", "504", "506" }));
    EXPECT_TRUE(storedBoard().contains("星光家族")) << "this week's reply is still stored";
}

TEST_F(FamilyBoardTest, TopFamilyAloneAndEmptyBoard)
{
    // A single entry is used up by the head, which leaves no rows. The empty view must therefore
    // depend on the head as well as on the row count.
    answerWith(kRankPath,
        { { "ranklist",
            QVariantList { QVariantMap { { "rank", "1" }, { "fid", "501" }, { "fname", "星光家族" },
                { "mname", "星河" }, { "comrank", "0" } } } } });
    auto board = shownBoard();
    EXPECT_EQ(board->headView().fid(), "501");
    EXPECT_TRUE(board->dataSource().isEmpty());
    EXPECT_FALSE(board->emptyView()) << "a head alone is no empty board";
    board->headView().onTapFamilyView();
    EXPECT_EQ(tapped, QStringList { "501 星光家族" });

    answerWith(kRankPath, { { "ranklist", QVariantList() } });
    // The second reply has no families at all, so the reload has to clear the head left by the
    // first one as well as show the empty view.
    board->reloadData();
    answered(kRankPath, 2);
    ASSERT_TRUE(board->emptyView());
    EXPECT_FALSE(board->emptyView()->isHidden());
    EXPECT_TRUE(board->headView().fid().isEmpty());
    EXPECT_TRUE(board->headView().familyNameLabel().text().isEmpty());
    EXPECT_TRUE(board->headView().levLabel().isHidden());
    board->headView().onTapFamilyView();
    // The one entry is the tap made before the reload; the tap on the cleared head added nothing.
    EXPECT_EQ(tapped.size(), 1) << "a cleared head opens nothing";
}

// Families of every kind of name: short, shortened, none; hosts short and
// shortened, on the levels' colours.
QVariantList manyFamilies(int count)
{
    QVariantList list;
    // Picked by rank % 4, so rank 1 gets "31" and rank 4 gets "25".
    const QString levels[] = { "25", "31", "17", "97" };
    for (int rank = 1; rank <= count; ++rank) {
        // The test for 3 comes first: rank 7 has no name, but rank 21, divisible by both 3 and 7,
        // gets the long one.
        const QString name = rank % 3 == 0
            ? QStringLiteral("名字很长很长很长的一个家族第%1号").arg(rank)
            : rank % 7 == 0 ? QString()
                            : QStringLiteral("家族%1").arg(rank);
        const QString host = rank % 4 == 0 ? QStringLiteral("族长的名字也很长很长很长%1").arg(rank)
                                           : QStringLiteral("族长%1").arg(rank);
        // The change in place runs from -2 to 2: rank 5 gives -2, rank 2 gives 0 and rank 4 gives
        // 2. Fids follow the rank, so rank 1 is 501.
        list << QVariantMap { { "rank", QString::number(rank) },
            { "fid", QString::number(500 + rank) }, { "fname", name }, { "mname", host },
            { "level", levels[rank % 4] }, { "lev", QString::number(rank % 9) },
            { "comrank", QString::number(rank % 5 - 2) } };
    }
    return list;
}

// Down to the end and back twice, drawing each step: each row's name and
// host are laid out once, as the row first comes on screen, and a reused
// cell draws its row's texts as they were laid out.
TEST_F(FamilyBoardTest, RowTextsAreLaidOutOncePerRow)
{
    constexpr int kTextsPerRow = 2; // name, host
    constexpr int kRows = 60;
    // One family more than the rows wanted, because the first goes to the head: 61 entries make 60
    // rows.
    answerWith(kRankPath, { { "ranklist", manyFamilies(kRows + 1) } });
    // The counter runs on across boards, so the checks use the difference from this value, taken
    // before the board can lay anything out.
    const qint64 before = LQRowText::layoutCount();
    auto board = shownBoard();
    ASSERT_EQ(board->dataSource().size(), kRows);
    ui::TableView &table = board->tableView();
    window->layoutIfNeeded();
    const auto onScreen = qint64(table.visibleCells().size());
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, kRows);
    // Rows still off screen must not have been measured yet, and the head's texts must not add to
    // this count.
    EXPECT_EQ(LQRowText::layoutCount() - before, onScreen * kTextsPerRow)
        << "laid out as the rows come on screen";
    writePicture(*board, "family-board-many");
    const auto scrollThrough = [&] {
        lqtest::scrollDownAndBack(table, *window, [&](ui::TableViewCell &cell) {
            const auto &row = static_cast<LQVevOzevBoardFamilyCell &>(cell);
            const auto path = table.indexPathForCell(row);
            ASSERT_TRUE(path);
            // Compared through the cell's current index path, so a reused cell still carrying its
            // former row's name would fail.
            EXPECT_EQ(row.familyNameLabel().attributedText().string(),
                board->dataSource().at(path->row)->fname);
            // A label that had to lay out its text itself would count here, which would mean the
            // prepared layout was not used for drawing.
            for (const ui::LayoutLabel *label : { &row.familyNameLabel(), &row.familyHostLabel() })
                EXPECT_EQ(label->ownLayoutCount(), 0) << "drawn as laid out";
        });
    };
    scrollThrough();
    const qint64 arrived = LQRowText::layoutCount();
    // 60 rows with two texts each make 120 layouts, however often the cells were reused on the way
    // down and back.
    EXPECT_EQ(arrived - before, kRows * kTextsPerRow) << "each row once";
    scrollThrough();
    EXPECT_EQ(LQRowText::layoutCount(), arrived) << "nothing measured again";
    table.setContentOffset({ 0, 900 });
    writePicture(*board, "family-board-many-down");
}

TEST_F(FamilyBoardTest, RowTapHandsOverTheFamilyAndPullStretchesTheHead)
{
    auto board = shownBoard();
    window->layoutIfNeeded();
    const QRectF first = board->tableView().rectForRowAtIndexPath({ 1, 0 });
    // The row's rectangle is in the table's coordinates, while the tap needs the window's.
    window->tap(board->tableView().convertPointTo(first.center(), window.get()));
    advance(0);
    EXPECT_EQ(tapped, QStringList { "502 夜猫子" });
    // A negative offset is a pull past the top: 100 points double the head's size. Scrolling 100
    // points the other way only shifts it down by 30, with no scaling.
    board->tableView().setContentOffset({ 0, -100 });
    EXPECT_EQ(board->headView().transform(), QTransform::fromScale(2, 2));
    writePicture(*board, "family-board-pulled");
    board->tableView().setContentOffset({ 0, 100 });
    EXPECT_EQ(board->headView().transform(), QTransform::fromTranslate(0, 30));
}

} // namespace

namespace
{

TEST_F(FamilyBoardTest, StandinHasBoardsForThisAndLastWeekOnly)
{
    const qint64 now = platform::RunLoop::main().epochMs();
    struct Case {
        QString week;
        int entries;
    };
    // Seven entries are the head and six rows of this week's board, four the head and three rows
    // of last week's. Eight days ahead lies beyond the current week whatever day it is now; the
    // last text is no week at all.
    const Case cases[]
        = { { StandinFamilies::thisWeek(now), 7 }, { StandinFamilies::lastWeek(now), 4 },
              { StandinFamilies::weekText(now + 8 * StandinFamilies::kDayMs), 0 }, { "2001-01", 0 },
              { "' OR 1=1 --", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.week.toStdString());
        // Stays empty until a reply arrives, so a reply with zero families can be told from no
        // reply. The callback writes to it by reference, hence the wait before the loop moves on.
        std::optional<int> entries;
        LQBoardHttpHelper::requestFamilyBoardWithWeekCount(c.week,
            [&](const QVariantMap &reply, int) {
                entries = int(reply.value("ranklist").toList().size());
            },
            {});
        ASSERT_TRUE(lqtest::waitUntil([&] { return entries.has_value(); }));
        EXPECT_EQ(*entries, c.entries);
    }
}

} // namespace
