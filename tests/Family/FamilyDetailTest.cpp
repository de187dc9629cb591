// The family detail against the stand-in, as the seeded user 10001, and the
// way the boards page opens it.
#include "FamilyFixture.h"

#include "ImageView.h"
#include "LQBoardRoutes.h"
#include "LQEmptyView.h"
#include "LQFamilyDetailHeaderView.h"
#include "LQFamilyDetailMemberCell.h"
#include "LQFamilyDetailView.h"
#include "LQRouter.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevFamilyBoardView.h"
#include "LQVevOzevFamilyDetailViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"

namespace
{

// Shows family details, alone or opened from the boards page, and checks the request sent, the
// header, the member rows and where taps lead. The router's zone handler is replaced by one that
// records each uid in zonesOpened, so a tap can be checked without opening a real page.
class FamilyDetailTest : public FamilyTest
{
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        LQRouter::shared().zone = [this](const QString &uid) { zonesOpened << uid; };
    }
    void TearDown() override
    {
        // The zone handler captures this fixture, so it is dropped before the fixture goes away.
        LQRouter::reset();
        FamilyTest::TearDown();
    }
    // A detail screen's view with its request answered.
    std::shared_ptr<LQFamilyDetailView> shownDetail(const QString &fid, bool lastWeek)
    {
        const int before = int(sent(kDetailPath).size());
        auto screen = std::make_shared<LQVevOzevFamilyDetailViewController>(fid, "家族", lastWeek);
        // Only the view is put in the window, so this list keeps its controller alive until the
        // test ends.
        screens.push_back(screen);
        auto detail = screen->detailView();
        show(detail);
        answered(kDetailPath, before + 1);
        window->layoutIfNeeded();
        return detail;
    }
    LQFamilyDetailMemberCell &member(LQFamilyDetailView &detail, int row)
    {
        // Members are in section 0, unlike the board's families in section 1.
        auto cell = detail.tableView().cellForRowAtIndexPath({ 0, row });
        EXPECT_TRUE(cell);
        return static_cast<LQFamilyDetailMemberCell &>(*cell);
    }
    void tapRow(LQFamilyDetailView &detail, int row)
    {
        const QRectF rect = detail.tableView().rectForRowAtIndexPath({ 0, row });
        window->tap(detail.tableView().convertPointTo(rect.center(), window.get()));
        advance(0);
    }
    QStringList zonesOpened;
    std::vector<std::shared_ptr<ui::ViewController>> screens;
};

TEST_F(FamilyDetailTest, BoardsPageRowPushesTheDetailOnTheHome)
{
    auto home = std::make_shared<LQVevOzevHomeViewController>();
    auto nav = std::make_shared<ui::NavigationController>(home);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto page = LQBoardRoutes::giveBoardsPage(*home);
    window->layoutIfNeeded();
    answered(kRankPath, 1);
    LQVevOzevFamilyBoardView &board = page->familyBoardView();
    // Last week is chosen before the Family tab is clicked. The click sends a third request but
    // must not reset the week, as the pushed detail has to open for last week too.
    board.headView().onClickSubTypeBtn(board.headView().lastWeekBtn());
    answered(kRankPath, 2);
    page->onClickTypeBtn(page->tabButton(LQVevOzevBoardView::Family));
    advance(1000);
    answered(kRankPath, 3);
    EXPECT_TRUE(board.tableView().scrollsToTop());
    // Moves the home sideways by one 375-point page, so that the board's row can be hit by a tap
    // in the window.
    home->scrView().setContentOffset({ 375, 0 });
    window->layoutIfNeeded();
    // 503 heads last week's board, so its first row is 501.
    const QRectF first = board.tableView().rectForRowAtIndexPath({ 1, 0 });
    window->tap(board.tableView().convertPointTo(first.center(), window.get()));
    advance(1000);
    auto *detail = dynamic_cast<LQVevOzevFamilyDetailViewController *>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->fid(), "501");
    EXPECT_EQ(detail->fname(), "星光家族");
    EXPECT_TRUE(detail->isLastWeek());
    EXPECT_EQ(detail->title(), "星光家族");
    answered(kDetailPath, 1);
    // The detail sends the week as a flag, "1" for last week and "0" for this week, where the
    // board sends the text of the week itself.
    EXPECT_EQ(sent(kDetailPath).first().value("week").toString(), "1");
    EXPECT_EQ(sent(kDetailPath).first().value("fid").toString(), "501");
    EXPECT_FALSE(logLines.join('\n').contains("尚未实现"));
}

// A family's name is its founder's choice: one that would turn the title
// around is shown as it reads.
TEST_F(FamilyDetailTest, TheTitleShowsAHostileFamilyNameAsItReads)
{
    // U+202E makes the text after it run right to left, so this name would be displayed as
    // "exe.png"; U+202C ends the effect. Both marks must be gone from the title while the letters
    // keep their order.
    auto screen = std::make_shared<LQVevOzevFamilyDetailViewController>(
        "503", QString::fromUtf16(u"\u202Egnp.exe\u202C"), false);
    screens.push_back(screen);
    screen->view();
    EXPECT_EQ(screen->title(), "gnp.exe");
}

TEST_F(FamilyDetailTest, MembersInReplyOrderWithTheirPlacesLevelsAndTaps)
{
    auto detail = shownDetail("503", false);
    EXPECT_EQ(sent(kDetailPath).first().value("week").toString(), "0");
    LQFamilyDetailHeaderView &header = detail->headerView();
    EXPECT_EQ(header.cubNumberLabel().text(), "获得奖杯数(3)");
    ASSERT_TRUE(header.cupNumberView());
    // Each trophy takes 30 points, so three make a row 90 wide, centred in 375 with its left edge
    // at 142.5, directly under the count label.
    EXPECT_EQ(header.cupNumberView()->subviews().size(), 3);
    EXPECT_EQ(header.cupNumberView()->frame(),
        QRectF((375 - 90) / 2.0, header.cubNumberLabel().frame().bottom(), 90, 30));
    EXPECT_EQ(header.hostNameLabel().text(), "北风");
    EXPECT_FALSE(header.hostImageView().isHidden());
    ASSERT_EQ(detail->dataSource().size(), 6);

    // A border width of 0 means the row has no border, and its colour is then not compared.
    struct Row {
        int row;
        QString nickname;
        QColor nameColor;
        qreal border;
        QColor borderColor;
    };
    // The letter case of the level's colour matters: "ffffff" gives a transparent border and
    // "FFFFFF" a white one, while both keep the nickname black.
    const Row rows[] = {
        { 0, "冬雪", Qt::black, 0, {} }, // level 0
        { 1, "远方来客", Qt::black, 0, {} }, // level in no table
        { 2, "白羽", Qt::black, 1, Qt::transparent }, // "ffffff"
        { 3, "白鹭", Qt::black, 1, Qt::white }, // "FFFFFF"
        { 4, "匿名成员", QColor("#9e9e9e"), 1, QColor("#9e9e9e") },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        LQFamilyDetailMemberCell &cell = member(*detail, r.row);
        // The place is the member's position in the reply, counted from 1.
        EXPECT_EQ(cell.rankLabel().text(), QString::number(r.row + 1));
        EXPECT_EQ(cell.nicknameLabel().text(), r.nickname);
        EXPECT_EQ(cell.nicknameLabel().textColor(), r.nameColor);
        EXPECT_EQ(cell.faceImageView().borderWidth(), r.border);
        if (r.border > 0) {
            EXPECT_EQ(cell.faceImageView().borderColor(), r.borderColor);
        }
    }
    writePicture(*window, "family-detail");

    // Member 4 has no uid, so this tap must open nothing. The list below therefore starts with row
    // 0's uid, followed by the host's.
    tapRow(*detail, 4); // no uid
    tapRow(*detail, 0);
    header.onClickHost();
    EXPECT_EQ(zonesOpened, (QStringList { "20104", "20103" }));
}

TEST_F(FamilyDetailTest, NoBoardThatWeekShowsTheEmptyTextOverAStillListUnderTheHost)
{
    struct Case {
        const char *fid;
        bool lastWeek;
        const char *cups;
        const char *host;
    };
    // Family 504 has 60 trophies but no board last week, which shows that the trophy count and the
    // host do not depend on there being members.
    for (const Case &c : { Case { "502", false, "获得奖杯数(0)", "夜行的猫咪" },
             Case { "504", true, "获得奖杯数(60)", "糖果" },
             Case { "505", false, "获得奖杯数(0)", "老王" } }) {
        SCOPED_TRACE(c.fid);
        auto detail = shownDetail(c.fid, c.lastWeek);
        ASSERT_TRUE(detail->emptyView());
        EXPECT_EQ(detail->emptyView()->contentLabel->text(), "暂时没有榜单");
        EXPECT_FALSE(detail->tableView().isScrollEnabled());
        EXPECT_TRUE(detail->dataSource().isEmpty());
        EXPECT_EQ(detail->headerView().cubNumberLabel().text(), c.cups);
        EXPECT_EQ(detail->headerView().hostNameLabel().text(), c.host);
        if (c.fid == QLatin1String("502"))
            writePicture(*window, "family-detail-empty");
        // Takes this view out of the window before the next case shows its own.
        detail->removeFromSuperview();
    }
}

TEST_F(FamilyDetailTest, SixtyTrophiesGiveACappedRowAndTheFullCount)
{
    auto detail = shownDetail("504", false);
    LQFamilyDetailHeaderView &header = detail->headerView();
    EXPECT_EQ(header.cubNumberLabel().text(), "获得奖杯数(60)");
    // Whole division gives 12 trophies, 360 points wide, which fits in 375; all 60 would need
    // 1800. The label still gives the full number.
    EXPECT_EQ(header.cupNumberView()->subviews().size(), size_t(375 / 30));
    EXPECT_LE(header.cupNumberView()->frame().width(), 375);
    EXPECT_GE(header.cupNumberView()->frame().left(), 0);
}

} // namespace
