// The recommended anchors against the stand-in: the card page opened from
// its row (follow by the heart and by a drag to the right, pass by a drag to
// the left, the last card stays), and the full-screen grid that follows the
// chosen anchors in one request.
#include "Button.h"
#include "CardStackView.h"
#include "ContrastRatio.h"
#include "CustomCardView.h"
#include "LQButton.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQNotificationObserver.h"
#include "LQRecommandController.h"
#include "LQRecommendedHosterView.h"
#include "LQStorageTables.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoxinRecommendedViewController.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinOfficialPushes.h"
#include "StandinRoomLists.h"
#include "StandinSessionFixture.h"
#include "Window.h"

namespace
{

class LQRecommendPagesTest : public StandinSessionTest
{
protected:
    static constexpr qint64 kSettleMs = 3000;
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // The stored count is 2, so the 0 read after a page opens shows a change made by that
        // page.
        auto row = std::make_shared<LQYaoXinModel>();
        row->typeId = "RecommendAnchor";
        row->unread = "2";
        row->time = "1765700000000";
        ASSERT_TRUE(LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, { "typeId" }));
        window->makeKeyAndVisible();
        window->setRootViewController(root);
        window->layoutIfNeeded();
        // The fixture object is built anew for each test, so the count starts at zero every time.
        observer.observe(
            "FocuseVevOzevRefresh", [this](const LQNotification &) { ++followRefreshes; });
        // Comes last, so requests received while signing in are dropped before a test counts its
        // own.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        // Runs the clock on before the base class tears down, while the window, root and observer
        // still exist.
        advance(kSettleMs);
        StandinSessionTest::TearDown();
    }
    int recommendUnread()
    {
        for (const LQYaoXinPtr &row : LQYaoXinDBOperate::selectYaoXinInfosTable()) {
            if (row->typeId == "RecommendAnchor")
                return row->unread.toInt();
        }
        // A missing row gives -1, so it can't pass for a row whose unread count was cleared to 0.
        return -1;
    }
    void present(ui::ViewController::Ptr page)
    {
        // The page gets its own navigation controller, and that is what the root presents. A
        // closed page therefore shows as a null presentedViewController on the root.
        root->presentViewController(
            std::make_shared<ui::NavigationController>(std::move(page)), false);
        advance(600);
    }
    // Lets replies land, then the toasts and animations run on.
    void settle()
    {
        // The condition is never true, so the wait runs to its limit and its result is dropped.
        // The clock moves on only afterwards, since a reply has to land before the toast or
        // animation it starts can run.
        lqtest::waitUntil([] { return false; }, 200);
        advance(600);
    }
    QStringList likes() { return service.roomLists().liked(); }
    void drag(ui::View &card, qreal dx)
    {
        // The start is taken once, before the card moves, and each step is measured from it. With
        // dx 250 the finger moves 25 further every 16 ms, and it lifts at the point of the tenth
        // move.
        const QPointF start = card.convertPointTo(card.bounds().center(), window.get());
        window->touchDown(1, start);
        for (int step = 1; step <= 10; ++step) {
            advance(16);
            window->touchMove(1, start + QPointF(dx * step / 10, 0));
        }
        window->touchUp(1, start + QPointF(dx, 0));
        advance(600);
    }
    void press(ui::Button &button)
    {
        // Sends TouchDown, while the close, skip and follow buttons in these tests get
        // TouchUpInside. The event must be the one the button listens for, or the press does
        // nothing.
        button.sendActionsForControlEvents(ui::Control::TouchDown);
        advance(600);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    LQNotificationObserver observer;
    int followRefreshes = 0;
};

TEST_F(LQRecommendPagesTest, TheCardPageFollowsToTheRightPassesToTheLeftAndKeepsTheLastCard)
{
    auto page = std::make_shared<LQRecommandController>();
    present(page);
    EXPECT_EQ(recommendUnread(), 0) << "cleared on opening";
    // The container stays null until the cards are built, so the reference below can't be taken
    // before this wait succeeds.
    ASSERT_TRUE(lqtest::waitUntil([&] { return page->container() != nullptr; }));
    advance(600);
    ui::CardStackView &stack = *page->container();
    ASSERT_EQ(page->dataSources().size(), 4);
    EXPECT_EQ(page->title(), "你掉的主播吗？");
    EXPECT_EQ(page->backgroundIndex(), 0);

    // Looks the card up on every call, because the top card changes after each follow or pass.
    auto top = [&] { return dynamic_cast<CustomCardView *>(stack.topCard()); };
    ASSERT_NE(top(), nullptr);
    press(*top()->loveBtn()); // 10201 by the heart
    settle();
    EXPECT_EQ(page->backgroundIndex(), 1);
    drag(*top(), 250); // 10204 by a drag to the right
    settle();
    EXPECT_EQ(page->backgroundIndex(), 2);
    drag(*top(), -250); // 10202 passed
    settle();
    EXPECT_EQ(page->backgroundIndex(), 3);
    // The passed 10202 leaves no like, and the two follows are recorded as separate entries in the
    // order they were made. Both this and the refresh count are checked before the last card's
    // heart is pressed.
    EXPECT_EQ(likes(), (QStringList { "10201", "10204" }));
    EXPECT_EQ(followRefreshes, 2);

    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(stack.topCardIndex(), 3);
    EXPECT_EQ(top()->changeBtn(), nullptr) << "the last card has no change button";
    press(*top()->loveBtn());
    settle();
    EXPECT_EQ(stack.topCardIndex(), 3) << "the last card stays where it is";
    EXPECT_EQ(page->backgroundIndex(), 3);

    page->closeButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(600);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(LQRecommendPagesTest, ARefusedListStillClearsTheRowAndBuildsNoCards)
{
    // Set before the page is presented, because the page asks for its list on opening without any
    // further action.
    service.api().refuseNext("room/recommend.html", 1, -40, "服务器繁忙");
    auto page = std::make_shared<LQRecommandController>();
    present(page);
    // Waits a fixed time instead of for a condition, since the test shows that something does not
    // appear.
    settle();
    EXPECT_EQ(recommendUnread(), 0);
    EXPECT_EQ(page->container(), nullptr);
    EXPECT_EQ(sent("room/recommend.html").size(), 1) << "no retry";
}

TEST_F(LQRecommendPagesTest, ThePushedGridFollowsEveryChosenAnchorInOneRequestAndCloses)
{
    const QVariant list = StandinOfficialPushes::hostsPush(service.context()).body.value("list");
    auto page = std::make_shared<LQYaoxinRecommendedViewController>(list);
    present(page);
    ASSERT_NE(page->recommendedView(), nullptr);
    LQRecommendedHosterView &grid = *page->recommendedView();
    EXPECT_TRUE(grid.isFullScreen());
    EXPECT_EQ(grid.dataSource().size(), 6);
    EXPECT_TRUE(sent("room/recommend.html").isEmpty()) << "the pushed list is used";
    grid.followBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    settle();
    // One request is one entry holding the uids joined by commas. They are sorted before
    // comparing, so the order of sending doesn't matter. The list has six anchors, and the one
    // without a uid leaves five.
    ASSERT_EQ(likes().size(), 1) << "one request";
    QStringList uids = likes().first().split(',');
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (QStringList { "10201", "10202", "10204", "10205", "10206" }))
        << "the anchor without a uid is not sent";
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the page closes after the follow";
}

TEST_F(LQRecommendPagesTest, AGridPushedWithoutAListAsksForItAndARefusedFollowKeepsThePage)
{
    // An invalid QVariant stands for no list. The grid view exists at once and its data arrives
    // later, so the wait is on the data's size.
    auto page = std::make_shared<LQYaoxinRecommendedViewController>(QVariant());
    present(page);
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return page->recommendedView()->dataSource().size() == 4; }));
    advance(600);
    service.api().refuseNext("room/likes.html", 1, -40, "服务器繁忙");
    page->recommendedView()->followBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    settle();
    EXPECT_NE(root->presentedViewController(), nullptr)
        << "a refused follow leaves the page for another try";
    // The choice outlasts the refusal: the same uids are still selected after the failed request.
    QStringList chosen = page->recommendedView()->chosenUids();
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QStringList { "10201", "10202", "10204" }));
    page->skipButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    advance(600);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The white title and "关闭" over the pale blurred picture read against what
// lies under them, measured from the window's pixels with the bar hidden.
TEST_F(LQRecommendPagesTest, TheBarsWhiteTextsReadOverThePicture)
{
    auto page = std::make_shared<LQRecommandController>();
    present(page);
    ASSERT_TRUE(lqtest::waitUntil([&] { return page->container() != nullptr; }));
    settle();
    ui::NavigationController &nav = *page->navigationController();
    ui::NavigationBar &bar = nav.navigationBar();
    ui::Label &close = *page->closeButton()->titleLabel();
    const struct {
        const char *text;
        QRectF box; // in the window
        QColor ink;
    } texts[] = {
        { "the title", bar.convertRectTo(bar.titleRect(), window.get()),
            bar.titleTextAttributes().color },
        { "关闭", close.convertRectTo(close.bounds(), window.get()), close.textColor() },
    };
    constexpr qreal kScale = 2;
    lqtest::saveSnapshot(ui::snapshot(*window, kScale), "recommended-anchors-bar");
    // The bar is hidden so that the texts' own pixels don't enter the measurement. Their boxes and
    // colours were read beforehand, while the bar was showing.
    bar.setHidden(true);
    const QImage under = ui::snapshot(*window, kScale);
    bar.setHidden(false);
    for (const auto &t : texts) {
        // An empty box would skip both loops, leave the starting value of 100 in place and pass
        // the check below without measuring a pixel.
        ASSERT_FALSE(t.box.isEmpty()) << t.text;
        double least = 100;
        // Boxes are in window points and the picture has two pixels to a point, so a box from y 20
        // to 40 covers pixel rows 40 to 79.
        for (int y = int(t.box.top() * kScale); y < int(t.box.bottom() * kScale); ++y) {
            for (int x = int(t.box.left() * kScale); x < int(t.box.right() * kScale); ++x)
                least = std::min(least, lqtest::contrast(t.ink, under.pixelColor(x, y)));
        }
        // The worst pixel decides, not the average, so a single pale spot under a text is enough
        // to fail.
        EXPECT_GE(least, 4.5) << t.text;
    }
}

} // namespace
