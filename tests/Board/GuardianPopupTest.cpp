// The guardian popup against the stand-in as 10001: its podium and rows,
// paging, taps and the help button.
#include "BoardPagesFixture.h"

#include "LQGuardianListCell.h"
#include "LQGuardianListHeaderView.h"
#include "LQGuardianListView.h"
#include "LQRefreshAutoFooter.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "StandinApi.h"

namespace
{

// Fixture whose helper shows a popup over any view and returns once its first page is in. Taps
// reported by the popup's clickBlock gather in tappedUids, so a test can compare which users were
// reported, in what order and how often.
class GuardianPopupTest : public BoardPagesTest
{
protected:
    std::shared_ptr<LQGuardianListView> shownPopup(const QString &uid, ui::View &over)
    {
        auto popup = std::make_shared<LQGuardianListView>(QRectF(0, 0, 375, 667));
        popup->setUid(uid);
        popup->clickBlock = [this](const QString &tapped) { tappedUids << tapped; };
        popup->showViewWithSuperView(over);
        // Read before the reply is let through, since the same label later shows the empty text or
        // is hidden.
        EXPECT_EQ(popup->promptLabel().text(), LQGuardianListView::kLoadingText);
        // Requests are counted over the whole test, so the popup waits for one more than there
        // were so far: 1 for the first popup, 2 for the second. This lets a test call the helper
        // in a loop.
        answered("rank/guard.html", int(sent("rank/guard.html").size()) + 1);
        advance(300);
        window->layoutIfNeeded();
        return popup;
    }
    QStringList tappedUids;
};

TEST_F(GuardianPopupTest, ThePodiumTakesThreeAndTheRowsTheRest)
{
    // One reply size with what it should fill: which of the three podium places are visible, and
    // how many table rows are left over.
    struct Case {
        int guardians;
        std::array<bool, 3> places;
        int rows;
    };
    const Case cases[] = { { 1, { true, false, false }, 0 }, { 3, { true, true, true }, 0 },
        { 4, { true, true, true }, 1 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.guardians);
        // The case is captured by value because the handler stays registered after this turn of
        // the loop.
        service.api().addHandler("rank/guard.html", [c](const StandinHttpRequest &) {
            QVariantList rows;
            for (int i = 0; i < c.guardians; ++i)
                rows << QVariantMap { { "uid", QString::number(20001 + i) }, { "rankId", i + 1 },
                    { "nickname", QStringLiteral("守护%1").arg(i) }, { "score", "100" },
                    { "level", "12" }, { "lev", "3" } };
            return QVariantMap { { "code", 1 }, { "page", 1 }, { "ranklist", rows } };
        });
        auto popup = shownPopup("10001", *window);
        // Places count from 1 and the array from 0, hence place - 1. The container's hidden flag
        // is negated to compare it with "is filled".
        for (int place = 1; place <= 3; ++place)
            EXPECT_EQ(!popup->headerView().place(place).container->isHidden(), c.places[place - 1])
                << place;
        // The rows are what remains after three: 1 and 3 guardians leave none, 4 leave one.
        EXPECT_EQ(popup->tableView().numberOfRowsInSection(0), c.rows);
        EXPECT_TRUE(popup->promptLabel().isHidden());
        if (c.rows) {
            auto row = std::dynamic_pointer_cast<LQGuardianListCell>(
                popup->tableView().cellForRowAtIndexPath({ 0, 0 }));
            ASSERT_TRUE(row);
            // The table's first row continues the podium's numbering, so it reads 4 and not 1.
            EXPECT_EQ(row->rankLabel().text(), "4");
        }
        // Each case gets a popup of its own; the old one leaves the window before the next is
        // shown.
        popup->removeFromSuperview();
    }
}

TEST_F(GuardianPopupTest, NoGuardiansReadsVacantWithoutAToast)
{
    // Nobody guards 10005, so the prompt has to stay visible and change from the loading text to
    // the empty one.
    auto popup = shownPopup("10005", *window);
    EXPECT_FALSE(popup->promptLabel().isHidden());
    EXPECT_EQ(popup->promptLabel().text(), LQGuardianListView::kEmptyText);
}

TEST_F(GuardianPopupTest, AFullFirstPageLetsAPullAskPage2AppendedAfterIt)
{
    auto popup = shownPopup("10201", *window);
    // The first page holds 30 entries, podium included, and the page number moves on to 2.
    ASSERT_EQ(popup->dataModelArray().size(), 30);
    EXPECT_EQ(popup->page(), 2);
    popup->footer().beginRefreshing();
    answered("rank/guard.html", 2);
    EXPECT_EQ(sent("rank/guard.html").last().value("page").toString(), "2");
    ASSERT_EQ(popup->dataModelArray().size(), 35);
    // Page 2 added five entries behind the first 30, so index 30 is place 31. Had it replaced the
    // list, the size would be 5.
    EXPECT_EQ(popup->dataModelArray().at(30)->rankId, "31");
    EXPECT_EQ(popup->footer().state(), ui::RefreshComponent::State::NoMoreData);
}

TEST_F(GuardianPopupTest, ATapRunsTheCallbackAndLeavesThePopupOpen)
{
    auto popup = shownPopup("10001", *window);
    ASSERT_EQ(popup->dataModelArray().size(), 5);
    // The podium holds entries 0 to 2, so row 1 is entry 4, the fifth guardian, uid 20004.
    tapRow(popup->tableView(), 1);
    EXPECT_EQ(tappedUids, QStringList({ "20004" }));
    // Podium taps come by index from 0, so this is the first guardian.
    popup->onClickWithIndex(0);
    EXPECT_EQ(tappedUids.last(), "10002");
    // There are only five entries, so index 7 names nobody: it must be ignored and no uid
    // reported.
    popup->onClickWithIndex(7);
    EXPECT_EQ(tappedUids.size(), 2);
    EXPECT_EQ(popup->superview(), window.get());
    // Outside any screen the help button has nowhere to go.
    popup->headerView().helpButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(popup->superview(), window.get());
    popup->dismissView();
    advance(300);
    EXPECT_FALSE(popup->superview());
}

TEST_F(GuardianPopupTest, TheHelpButtonOfAPopupOnAScreenPushesTheRichArticle)
{
    auto screen = std::make_shared<ui::ViewController>();
    push(screen);
    // The popup lies on the screen's own view this time, not on the bare window, which gives the
    // help button a navigation stack to push on.
    auto popup = shownPopup("10001", *screen->view());
    popup->headerView().helpButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(kSlideMs);
    auto *web = dynamic_cast<LQWebViewController *>(top());
    ASSERT_TRUE(web);
    // Only the end of the address is compared, so the test does not depend on the server's name.
    EXPECT_TRUE(web->webUrlString().endsWith("/web/rich-level.html"));
}

TEST_F(GuardianPopupTest, ARowColoursByLevelWithBlackDrawnWhite)
{
    LQModelArray levels = LQCacheDataShare::shareStore()->levelModelArray();
    // A level coloured black is added to the table, as the row is expected to turn just that
    // colour into white.
    levels.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(
        QVariantMap { { "level", "98" }, { "color", "000000" }, { "icon", "level/98.png" } }));
    LQCacheDataShare::shareStore()->setLevelModelArray(levels);
    auto cell = std::make_shared<LQGuardianListCell>();
    // White is expected three times for different reasons: 98 is black in the table, 4242 is not
    // in it, and kWhiteLevel is white already. One cell takes all three.
    const std::pair<QString, QColor> cases[]
        = { { "98", Qt::white }, { "4242", Qt::white }, { kWhiteLevel, Qt::white } };
    for (const auto &[level, colour] : cases) {
        auto row = std::make_shared<LQBoardModel>();
        row->level = level;
        row->rankId = "4";
        cell->setupCellWithModel(row);
        EXPECT_EQ(cell->nicknameLabel().textColor(), colour) << level.toStdString();
    }
    EXPECT_EQ(cell->ringColor(), QColor(Qt::white));
    auto header = std::make_shared<LQGuardianListHeaderView>(QRectF(0, 0, 327, 300));
    auto top = std::make_shared<LQBoardModel>();
    top->level = "98";
    header->setupPlace(1, top);
    // The substitution belongs to the rows: the same level 98 keeps its black on the podium.
    EXPECT_EQ(header->place(1).nameLabel->textColor(), QColor(Qt::black)) << "the podium unchanged";
}

} // namespace
