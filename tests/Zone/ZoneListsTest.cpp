// The screens and popups the personal space opens, against the stand-in:
// the fans list, the guard list, the gift box, the level board and the photo
// browser.
#include "Button.h"
#include "CollectionView.h"
#include "LQEmptyView.h"
#include "LQFollowViewController.h"
#include "LQGiftsBoxView.h"
#include "LQGuardListTableViewCell.h"
#include "LQGuardListView.h"
#include "LQImageBrowserCollectionViewCell.h"
#include "LQImageBrowserViewController.h"
#include "LQMyRankViewController.h"
#include "LQRankProgressView.h"
#include "LQRefreshAutoFooter.h"
#include "LQZoneViewController.h"
#include "Label.h"
#include "ScrollView.h"
#include "TableView.h"
#include "ZoneTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class ZoneListsTest : public ZoneScreenTest
{
protected:
    // Opens a popup over a blank controller. Popup can be any view with a rect constructor, a uid
    // and showViewWithSuperView(). The uid is set before the view is shown, and the tests then
    // wait for the list request without any further call. Each use replaces the window's root, so
    // a second popup in the same test is built by hand.
    template <class Popup> std::shared_ptr<Popup> popup(const QString &uid)
    {
        show(std::make_shared<ui::ViewController>());
        auto shown = std::make_shared<Popup>(ui::Screen::main().bounds());
        shown->uid = uid;
        shown->showViewWithSuperView(nav->topViewController()->view());
        return shown;
    }
    void settleReplies()
    {
        lqtest::waitUntil([] { return false; }, 300);
        advance(kSettleMs);
    }
    // Takes any list of pointers to models with a uid, so order and content can be compared in one
    // expectation.
    static QStringList uids(const auto &rows)
    {
        QStringList list;
        for (const auto &row : rows)
            list << row->uid;
        return list;
    }
};

} // namespace

// Three pages bring five rows, the first of them two. A failed fourth request leaves those rows in
// place, while a pull to refresh replaces them.
TEST_F(ZoneListsTest, FansPageByPageAndAPullReplacesThemFromTheReplysPage)
{
    auto fans = std::make_shared<LQFollowViewController>();
    fans->setUid("10001");
    show(fans);
    answered("zone/follow.html");
    EXPECT_EQ(fans->dataSource().size(), 2);
    EXPECT_EQ(fans->footer()->state(), ui::RefreshComponent::State::Idle);
    // Asks for the next page directly, without scrolling to the footer.
    fans->getDataSource();
    answered("zone/follow.html", 2);
    fans->getDataSource();
    answered("zone/follow.html", 3);
    // Index 2 is the third request. The page number must have grown by one with each reply.
    EXPECT_EQ(sent("zone/follow.html")[2].value("page").toString(), "3");
    EXPECT_EQ(fans->dataSource().size(), 5);
    lookAt("zone-fans");
    EXPECT_EQ(fans->footer()->state(), ui::RefreshComponent::State::NoMoreData)
        << "the last page ends paging even with rows";

    // Refuses just the next request of this path. The refresh further down is answered normally
    // again.
    service.api().refuseNext("zone/follow.html", 1, -19, "稍后再试");
    fans->getDataSource();
    answered("zone/follow.html", 4);
    EXPECT_EQ(fans->dataSource().size(), 5) << "a failed later page keeps the rows";
    EXPECT_EQ(toast(), "稍后再试");

    fans->refresh();
    answered("zone/follow.html", 5);
    // A refresh asks for page 0, yet page() ends at 2. The next page is counted from the page
    // named in the reply, here 1, and not from the 0 that was sent, which would give 1.
    EXPECT_EQ(sent("zone/follow.html")[4].value("page").toString(), "0");
    // Two rows, not seven: the refresh replaces the five loaded before instead of adding to them.
    EXPECT_EQ(uids(fans->dataSource()), (QStringList { "10002", "10003" }));
    EXPECT_EQ(fans->page(), 2);
    EXPECT_FALSE(fans->emptyView() && fans->emptyView()->superview());
}

// A second empty reply must reuse the placeholder. A pointer check alone would miss a copy left
// behind in the table, so the table's subviews are counted.
TEST_F(ZoneListsTest, AUserWithoutFansGetsThePlaceholderOnce)
{
    auto fans = std::make_shared<LQFollowViewController>();
    fans->setUid("10003");
    show(fans);
    answered("zone/follow.html");
    ASSERT_TRUE(fans->emptyView());
    EXPECT_EQ(fans->emptyView()->superview(), fans->tableView());
    EXPECT_EQ(fans->footer()->state(), ui::RefreshComponent::State::NoMoreData);
    fans->refresh();
    answered("zone/follow.html", 2);
    int placeholders = 0;
    for (const auto &child : fans->tableView()->subviews())
        placeholders += dynamic_cast<LQEmptyView *>(child.get()) ? 1 : 0;
    EXPECT_EQ(placeholders, 1);
}

TEST_F(ZoneListsTest, TheGuardListPagesWithItsMarksAndStaysOpenUnderATappedUser)
{
    // The user has three rows over two pages, two and then one, and the second page ends the
    // paging.
    auto list = popup<LQGuardListView>("10001");
    QStringList tapped;
    list->clickBlock = [&tapped](const QString &uid) { tapped << uid; };
    answered("zone/showGuards.html");
    ASSERT_EQ(list->dataModelArray().size(), 2);
    EXPECT_TRUE(list->promptLabel()->isHidden());
    list->getDataSource();
    answered("zone/showGuards.html", 2);
    EXPECT_EQ(sent("zone/showGuards.html")[1].value("page").toString(), "2");
    ASSERT_EQ(list->dataModelArray().size(), 3);
    EXPECT_EQ(list->footer()->state(), ui::RefreshComponent::State::NoMoreData);
    // Lays the table out so that cells exist for the three rows asked for below.
    list->tableView()->layoutIfNeeded();
    QStringList marks;
    for (int row = 0; row < 3; ++row) {
        auto *cell = dynamic_cast<LQGuardListTableViewCell *>(
            list->tableView()->cellForRowAtIndexPath({ 0, row }).get());
        // A missing cell ends the test here, before its flag is read.
        ASSERT_TRUE(cell) << row;
        marks << cell->flagImage();
    }
    lookAt("zone-guard-list");
    // The third row has no mark. Its empty name also shows that a row does not keep the image of
    // another.
    EXPECT_EQ(marks, (QStringList { "zone_guardlist_guiren", "zone_guardlist_guard", "" }));
    advance(kSettleMs); // the opening animation has ended
    ui::View *row = list->tableView()->cellForRowAtIndexPath({ 0, 1 }).get();
    // The centre is converted to window coordinates, so the tap takes the same way as a finger.
    // Row 1 belongs to user 10201, and the block must get that uid exactly once.
    window->tap(row->convertPointTo(row->bounds().center(), nullptr));
    advance(kSettleMs);
    EXPECT_EQ(tapped, QStringList { "10201" });
    EXPECT_TRUE(list->superview()) << "the popup stays open";
}

// Two replies without rows are told apart: code -7001 means nobody is there and gives only the
// text in the popup, while another error gives the failure text and a toast as well.
TEST_F(ZoneListsTest, AUserGuardingNobodyAndAFailureSayItInThePopup)
{
    auto nobody = popup<LQGuardListView>("10003");
    answered("zone/showGuards.html");
    EXPECT_FALSE(nobody->promptLabel()->isHidden());
    EXPECT_EQ(nobody->promptLabel()->text(), LQGuardListView::kNobodyText);
    EXPECT_TRUE(toast().isEmpty()) << "-7001 is no failure to show";

    service.api().refuseNext("zone/showGuards.html", 1, -19, "服务器忙");
    // Built by hand on the controller already on show, since popup() would replace the root with a
    // new one.
    auto failed = std::make_shared<LQGuardListView>(ui::Screen::main().bounds());
    failed->uid = "10001";
    failed->showViewWithSuperView(nav->topViewController()->view());
    // The first popup's request counts as one, so this popup's is the second.
    answered("zone/showGuards.html", 2);
    EXPECT_EQ(failed->promptLabel()->text(), LQGuardListView::kFailedText);
    EXPECT_EQ(toast(), "服务器忙");
}

// Three boxes open over one another on the same controller, so the expected number of requests
// rises from 1 to 3.
TEST_F(ZoneListsTest, TheGiftBoxFullEmptyAndRefused)
{
    auto full = popup<LQGiftsBoxView>("10001");
    answered("zone/showGifts.html");
    EXPECT_EQ(full->dataModelArray().size(), 2);
    EXPECT_TRUE(full->emptyView()->isHidden());
    // The text is chosen by whose box it is, even while the view is hidden: the signed-in user's
    // own box has one wording, and the box of 10003 below has the other.
    EXPECT_EQ(full->emptyView()->contentLabel->text(), LQGiftsBoxView::kOwnEmptyText);
    advance(kSettleMs);
    lookAt("zone-gift-box");

    auto empty = std::make_shared<LQGiftsBoxView>(ui::Screen::main().bounds());
    empty->uid = "10003";
    empty->showViewWithSuperView(nav->topViewController()->view());
    answered("zone/showGifts.html", 2);
    EXPECT_FALSE(empty->emptyView()->isHidden());
    EXPECT_EQ(empty->emptyView()->contentLabel->text(), LQGiftsBoxView::kOtherEmptyText);

    service.api().refuseNext("zone/showGifts.html", 1, -19, "礼物盒打不开");
    auto refused = std::make_shared<LQGiftsBoxView>(ui::Screen::main().bounds());
    refused->uid = "10001";
    refused->showViewWithSuperView(nav->topViewController()->view());
    answered("zone/showGifts.html", 3);
    EXPECT_TRUE(refused->superview()) << "the box stays open";
    EXPECT_TRUE(refused->dataModelArray().isEmpty());
    // After a refusal there are no rows, but the empty view stays hidden, because the box is not
    // known to be empty. The toast carries the reason instead.
    EXPECT_TRUE(refused->emptyView()->isHidden());
    EXPECT_EQ(toast(), "礼物盒打不开");

    refused->onCloseButtonAction();
    // The box leaves its parent by the end of this time, so the check for its parent comes after
    // it.
    advance(kSettleMs);
    EXPECT_FALSE(refused->superview());
}

// The board switches between the full ranking and the rows around the user's own place, each with
// its own request path. The button's title names the user's rank in the first view and the way
// back in the second.
TEST_F(ZoneListsTest, TheLevelBoardShowsTheNeighbourhoodAboveThirtyAndReloadsFromPageOne)
{
    auto board = std::make_shared<LQMyRankViewController>();
    show(board);
    answered("rank/exp.html");
    EXPECT_EQ(board->myRank(), "45");
    EXPECT_EQ(board->levelLabel()->text(), "Lv.12");
    EXPECT_DOUBLE_EQ(board->progressView()->progress(), 0.6);
    EXPECT_EQ(board->myRankBtn()->titleLabel()->text(), "我的排名：45");
    EXPECT_EQ(board->restHourLabel()->text(), "升级还需6小时");
    EXPECT_EQ(board->dataSource().size(), 10);
    // page() is text here and already names the next page to ask for, the first having arrived.
    EXPECT_EQ(board->page(), "2");
    lookAt("zone-level-board");

    board->onClickMyRank();
    answered("rank/expnear.html");
    EXPECT_TRUE(board->isMyRank());
    EXPECT_EQ(board->rankTypeLabel()->text(), "我的排名");
    EXPECT_EQ(board->myRankBtn()->titleLabel()->text(), "全部排名");
    ASSERT_EQ(board->dataSource().size(), 10);
    // The user's own row is the sixth of ten, with five ranked above.
    EXPECT_EQ(board->dataSource()[5]->uid, "10001");
    advance(kSettleMs);
    lookAt("zone-level-near");

    // The opening load also asked for page 1. Clearing the record makes index 0 below the reload,
    // so the check cannot pass on the old request.
    service.api().clearReceived();
    board->onClickMyRank();
    answered("rank/exp.html");
    // Coming back starts again from page 1, although page() had stood at 2.
    EXPECT_EQ(sent("rank/exp.html")[0].value("page").toString(), "1");
    EXPECT_FALSE(board->isMyRank());
    EXPECT_EQ(board->rankTypeLabel()->text(), "全部排名");
}

// The header's figures come with the first page, so they must be filled in even if that page
// brings no rows.
TEST_F(ZoneListsTest, AFirstPageWithoutRowsStillFillsTheHeader)
{
    // Signs in over the user from SetUp, before the board is made, so that its request goes out
    // for 10004.
    signIn("10004", "standin-token-10004");
    auto board = std::make_shared<LQMyRankViewController>();
    show(board);
    answered("rank/exp.html");
    EXPECT_DOUBLE_EQ(board->progressView()->progress(), 1) << "nextexp equals lastexp, reached";
    EXPECT_EQ(board->myRankBtn()->titleLabel()->text(), "我的排名：未上榜");
    EXPECT_EQ(board->restHourLabel()->text(), "升级还需0小时");
    EXPECT_TRUE(board->dataSource().isEmpty()) << "a first page without rows";
    EXPECT_EQ(board->footer()->state(), ui::RefreshComponent::State::NoMoreData);
}

// Two browsers are needed: one with several photos, where deleting moves to a neighbour, and one
// with a single photo, where deleting must close the screen.
TEST_F(ZoneListsTest, TheBrowserDeletesThePhotoOnShowAndClosesWithTheLast)
{
    auto browser = std::make_shared<LQImageBrowserViewController>();
    browser->setDataArray({ "zone/10001-a.jpg", "zone/10001-b.jpg", "zone/10001-c.jpg" });
    // The page index counts from 0 and the label from 1, so index 2 of three photos shows as 3 /
    // 3.
    browser->setCurrentPage(2);
    browser->setIsMyzone(true);
    show(browser);
    EXPECT_EQ(browser->pageLabel()->text(), "3 / 3");
    browser->moreBtnClick();
    EXPECT_EQ(sheetTitles(), (QStringList { "保存照片", "删除照片", "取消" }));
    tapSheet("删除照片");
    // The photo leaves the list only when the reply has come, so the test runs on until the list
    // shrinks. On a timeout the paths sent and the toast tell whether the request or its answer
    // was at fault.
    ASSERT_TRUE(pumpUntil([&] { return browser->dataArray().size() == 2; }))
        << sentPaths().join(' ').toStdString() << " " << toast().toStdString();
    EXPECT_EQ(sent("zone/delete/img.html")[0].value("resource").toString(), "zone/10001-c.jpg");
    EXPECT_EQ(browser->dataArray().size(), 2);
    // The last photo was on show, so the index has to fall from 2 to 1, or the label would point
    // past the two that are left.
    EXPECT_EQ(browser->pageLabel()->text(), "2 / 2");

    auto single = std::make_shared<LQImageBrowserViewController>();
    single->setDataArray({ "zone/10001-a.jpg" });
    single->setIsMyzone(true);
    auto presenter = std::make_shared<ui::ViewController>();
    show(presenter);
    // Presented over another controller, unlike the first browser, because closing is seen by the
    // presented controller going away.
    presenter->presentViewController(single, false);
    advance(kSettleMs);
    ASSERT_EQ(nav->presentedViewController(), single.get());
    // With one photo there is no position to tell, so the label is hidden.
    EXPECT_TRUE(single->pageLabel()->isHidden());
    single->moreBtnClick();
    tapSheet("删除照片");
    EXPECT_TRUE(pumpUntil([&] { return !nav->presentedViewController(); }))
        << "the only photo gone, the browser goes";
}

TEST_F(ZoneListsTest, AnotherUsersBrowserOnlySavesAndPagingAwayResetsTheZoom)
{
    auto browser = std::make_shared<LQImageBrowserViewController>();
    browser->setDataArray({ "zone/10201-a.jpg", "zone/10201-b.jpg", "zone/10201-c.jpg" });
    browser->setCurrentPage(1);
    show(browser);
    EXPECT_EQ(browser->pageLabel()->text(), "2 / 3");
    lookAt("zone-photo-browser");
    browser->moreBtnClick();
    // setIsMyzone() was not called, and without it the sheet has no entry for deleting.
    EXPECT_EQ(sheetTitles(), (QStringList { "保存照片", "取消" }));
    tapSheet("取消");

    // The cell for page 1 exists only after layout, and pageAt() gives null without it.
    browser->collectionView()->layoutIfNeeded();
    LQImageBrowserCollectionViewCell *page = browser->pageAt(1);
    ASSERT_TRUE(page);
    page->scrollView()->setZoomScale(2);
    ASSERT_TRUE(page->isZoomed());
    // Plays a swipe by hand: the drag begins, the offset moves, the scrolling comes to rest. The
    // new page is worked out at the end from the offset, two screen widths divided by one, which
    // is index 2.
    browser->scrollViewWillBeginDragging(*browser->collectionView());
    browser->collectionView()->setContentOffset(
        QPointF(2 * ui::Screen::main().bounds().width(), 0));
    browser->scrollViewDidEndDecelerating(*browser->collectionView());
    EXPECT_EQ(browser->currentPage(), 2);
    EXPECT_EQ(browser->pageLabel()->text(), "3 / 3");
    // The pointer was taken before the swipe, so this looks at the cell that was left and not at
    // the one now on show.
    EXPECT_FALSE(page->isZoomed()) << "the page left behind is zoomed out";
}
