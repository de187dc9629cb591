// The followers screen against the stand-in, as the seeded user 10001: the
// seeded followers come on two pages of twenty.
#include "LQSubscribeViewController.h"
#include "AlertTestSupport.h"
#include "ImageView.h"
#include "LQRouter.h"
#include "LQSexAgeButton.h"
#include "LQSubscribeTableViewCell.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinFollowers.h"
#include "StandinSessionFixture.h"
#include "TableView.h"
#include "Window.h"

#include <QSet>

namespace
{

// One constant serves both for counting requests and for holding, releasing or refusing them, so
// the two uses cannot drift apart.
const QString kFollowersPath = QStringLiteral("room/likeme.html");

// A test first changes the followers if it needs to, then calls showScreen(), which loads page 1;
// from there scrollToBottom() provokes further requests and replied() waits for their answers.
// Request counts are totals since SetUp, so a test counts upwards: the first page is request 1,
// the next is 2, and a refused one counts too.
class LQSubscribeViewControllerTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        // The animator is shared by the whole process, so TearDown has to switch this back off.
        ui::LayerAnimator::shared().setJumpsToEnd(true);
        signIn("10001", "standin-token-10001");
        // Picture addresses start from this base, so the rows load their head pictures from the
        // test service.
        platform::Settings::shared().set("image-base", service.httpBase() + "comm/");
        // The totals that replied() and askedPages() read start from zero here.
        service.api().clearReceived();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        LQRouter::reset();
        ui::LayerAnimator::shared().setJumpsToEnd(false);
        StandinSessionTest::TearDown();
    }
    // The screen on show with its first page.
    void showScreen()
    {
        screen = std::make_shared<LQSubscribeViewController>();
        window->setRootViewController(std::make_shared<ui::NavigationController>(screen));
        window->layoutIfNeeded();
        replied(1);
    }
    // Waits until `count` requests in all have had their answer.
    void replied(int count)
    {
        // The count alone says that a request has arrived, not that its answer has been handled;
        // isLoading() covers that second half. A failed ASSERT in here leaves this helper only,
        // not the calling test.
        ASSERT_TRUE(lqtest::waitUntil([&] {
            advance(0);
            return sent(kFollowersPath).size() >= count && !screen->isLoading();
        }));
        window->layoutIfNeeded();
    }
    // The offset ends `beyond` points past the last full screen of rows. Calls with different
    // values give different offsets, so each one is a fresh scroll position.
    void scrollToBottom(qreal beyond = 1)
    {
        ui::TableView &table = *screen->xTableView();
        table.setContentOffset(
            { 0, table.contentSize().height() - table.bounds().height() + beyond });
    }
    QStringList askedPages()
    {
        QStringList pages;
        // One entry per request in the order sent, as page/pageSize: "2/20" is page 2 with twenty
        // rows to a page.
        for (const QVariantMap &params : sent(kFollowersPath))
            pages << params.value("page").toString() + "/" + params.value("pageSize").toString();
        return pages;
    }
    QStringList shownUids() const
    {
        QStringList uids;
        for (const auto &user : screen->dataArray())
            uids << user->uid;
        return uids;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQSubscribeViewController> screen;
};

// The 25 seeded followers make a full page of 20 and a second one of 5. The second is held at the
// service while the scrolling goes on, which keeps the screen in its loading state for as long as
// the test needs.
TEST_F(LQSubscribeViewControllerTest, PagesToTheSecondPageOnceWithoutADuplicate)
{
    showScreen();
    ASSERT_EQ(screen->dataArray().size(), 20);
    EXPECT_EQ(screen->totalPage(), 2);
    EXPECT_EQ(screen->title(), "关注我的人");

    // Every scroll event at the bottom while the page is on its way asks nothing more.
    service.api().hold(kFollowersPath);
    for (qreal beyond : { 1, 5, 9 })
        scrollToBottom(beyond);
    ASSERT_TRUE(lqtest::waitUntil([&] { return service.api().heldCount(kFollowersPath) == 1; }));
    EXPECT_EQ(askedPages(), (QStringList { "1/20", "2/20" }));
    service.api().release(kFollowersPath);
    replied(2);

    const QStringList uids = shownUids();
    EXPECT_EQ(uids.size(), 25);
    // A set drops repeats, so 25 here means that no uid of page 1 came again with page 2.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 25);
    EXPECT_EQ(screen->xTableView()->numberOfRowsInSection(0), 25);

    // The last page is in: the bottom asks for nothing.
    scrollToBottom();
    // The condition can't come true, so this is a plain pause of 100 ms in which an unwanted
    // request could still arrive.
    lqtest::waitUntil([] { return false; }, 100);
    EXPECT_EQ(askedPages(), (QStringList { "1/20", "2/20" }));
}

TEST_F(LQSubscribeViewControllerTest, OnePageAtATimeAndAFailedPageIsAskedAgain)
{
    QVariantList users;
    // The uids run from 30001 to 30045 without a repeat, which the distinct count at the end
    // relies on. At twenty to a page, 45 users give pages of 20, 20 and 5.
    for (int i = 0; i < 45; ++i)
        users << QVariantMap { { "uid", QString::number(30001 + i) }, { "nickname", "粉丝" } };
    // This has to come before showScreen(), as showing the screen already asks for page 1.
    StandinFollowers::install(service.api(), { { "users", users } });
    showScreen();
    ASSERT_EQ(screen->totalPage(), 3);

    // Scroll events at the bottom while page 2 is on its way ask for nothing more.
    service.api().hold(kFollowersPath);
    for (qreal beyond : { 1, 5, 9 })
        scrollToBottom(beyond);
    ASSERT_TRUE(lqtest::waitUntil([&] { return service.api().heldCount(kFollowersPath) == 1; }));
    lqtest::waitUntil([] { return false; }, 100);
    EXPECT_EQ(askedPages(), (QStringList { "1/20", "2/20" }));
    service.api().release(kFollowersPath);
    replied(2);
    EXPECT_EQ(screen->dataArray().size(), 40);

    // A refused page leaves the page where it was: the next bottom asks it again.
    service.api().refuseNext(kFollowersPath, 1, -1, "服务器繁忙");
    scrollToBottom();
    ASSERT_TRUE(lqtest::waitUntil([&] {
        advance(0);
        return lqtest::shownAlert(*window, "服务器繁忙") != nullptr;
    }));
    // Still 3 after the refusal, so the next scroll sends 3/20 a second time and skips nothing.
    EXPECT_EQ(screen->pageIndex(), 3);
    auto alert = lqtest::shownAlert(*window, "服务器繁忙");
    EXPECT_TRUE(alert->title().isEmpty());
    lqtest::tapAlertButton(*window, *alert, 0);

    // The value differs from the 1 used for the refused request, so the offset really changes.
    scrollToBottom(3);
    // Four in all: pages 1 and 2, the refused page 3 and its repeat.
    replied(4);
    EXPECT_EQ(askedPages(), (QStringList { "1/20", "2/20", "3/20", "3/20" }));
    const QStringList uids = shownUids();
    EXPECT_EQ(uids.size(), 45);
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 45);
}

TEST_F(LQSubscribeViewControllerTest, RowsShowTheRemarkNameAndATapOpensTheSpace)
{
    showScreen();
    QStringList opened;
    // The handler refers to a local list; TearDown resets the router, so no later test can call
    // it.
    LQRouter::shared().zone = [&](const QString &uid) { opened << uid; };
    ui::TableView &table = *screen->xTableView();
    auto row = [&](int index) {
        return std::static_pointer_cast<LQSubscribeTableViewCell>(
            table.cellForRowAtIndexPath({ 0, index }));
    };
    ASSERT_TRUE(row(0) && row(2));
    EXPECT_EQ(row(0)->nameLabel().text(), "小鹿");
    EXPECT_EQ(row(2)->nameLabel().text(), "桃子同学") << "the remark name goes before the nickname";
    EXPECT_EQ(
        table.rectForRowAtIndexPath({ 0, 1 }).height(), LQSubscribeViewController::kRowHeight);
    const ui::Image placeholder = ui::Image::named("icon_vevozev_default");
    EXPECT_TRUE(lqtest::waitUntil([&] {
        advance(0);
        // The row is looked up anew on each pass, and the wait ends once its picture is no longer
        // the default one.
        return !(row(0)->headPicImageView().image() == placeholder);
    })) << "the head pictures come from the stand-in";
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "vevozev-followers");

    // The row's rectangle is in the table's coordinates, while the window wants a point in its
    // own, hence the conversion before the tap.
    window->tap(table.convertRectTo(table.rectForRowAtIndexPath({ 0, 1 }), nullptr).center());
    EXPECT_EQ(opened, (QStringList { "10202" }));
}

TEST_F(LQSubscribeViewControllerTest, NoFollowersShowTheEmptyPlaceholder)
{
    // Empty settings leave the user without followers, so the first reply carries no rows.
    StandinFollowers::install(service.api(), {});
    showScreen();
    EXPECT_TRUE(screen->dataArray().isEmpty());
    ASSERT_NE(screen->xTableView()->tableHeaderView(), nullptr);
    EXPECT_EQ(
        screen->xTableView()->tableHeaderView()->frame().size(), screen->view()->frame().size());
    scrollToBottom();
    EXPECT_EQ(askedPages(), (QStringList { "1/20" })) << "no page to ask for";
}

} // namespace
