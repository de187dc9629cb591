// The personal space page against the stand-in: its loads, its pieces, the
// scrolling look, follows, the blacklist and review mode.
#include "Button.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "LQBoardRichMenController.h"
#include "LQCharmRichView.h"
#include "LQFollowViewController.h"
#include "LQGiftsBoxView.h"
#include "LQGuardListView.h"
#include "LQGuardianListView.h"
#include "LQImageBrowserCollectionViewCell.h"
#include "LQImageBrowserViewController.h"
#include "LQMyRankViewController.h"
#include "LQProfileController.h"
#include "LQSelectImageView.h"
#include "LQZoneBottomView.h"
#include "LQZoneCacheOperate.h"
#include "LQZoneDBOperate.h"
#include "LQZoneDetailView.h"
#include "LQZoneGiftsView.h"
#include "LQZoneNavigationView.h"
#include "LQZonePhotosView.h"
#include "LQZoneStyle.h"
#include "LQZoneViewController.h"
#include "ScrollView.h"
#include "Settings.h"
#include "ZoneTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class ZonePageTest : public ZoneScreenTest
{
protected:
    std::shared_ptr<LQZoneViewController> openTab()
    {
        // Without this, requests left by an earlier page in the same test would satisfy the wait
        // below before this page had loaded.
        service.api().clearReceived();
        auto zone = std::make_shared<LQZoneViewController>();
        zone->setIsFromMain(true);
        show(zone);
        answered("zone/own_v2.html", 2);
        return zone;
    }
    std::shared_ptr<LQZoneViewController> openOther(const QString &uid)
    {
        // The wait below is for the other-user path, so this helper suits foreign uids only: the
        // signed-in user's uid loads through zone/own_v2.html instead.
        service.api().clearReceived();
        auto zone = std::make_shared<LQZoneViewController>();
        zone->setUid(uid);
        show(zone);
        answered("zone/other_v2.html", 2);
        return zone;
    }
    static void tap(ui::Button *button)
    {
        // A null button fails here and leaves only this helper; the calling test runs on.
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    ui::ViewController *top() const { return nav->topViewController(); }
};

} // namespace

TEST_F(ZonePageTest, TheTabRootLoadsTwiceOnAFirstVisitAndShowsTheOwnPieces)
{
    auto zone = openTab();
    // The helper waits for at least two requests; this exact count also fails on a third, needless
    // load.
    EXPECT_EQ(sent("zone/own_v2.html").size(), 2) << "the loaded view's and the appearance's loads";
    ASSERT_TRUE(zone->zoneModel());
    EXPECT_TRUE(zone->isMyzone());
    EXPECT_EQ(zone->uid(), "10001");
    EXPECT_EQ(zone->navigationView()->rightButton()->title(), "编辑");
    EXPECT_TRUE(zone->navigationView()->backButton()->isHidden());
    EXPECT_FALSE(zone->detailView()->assetView()->isHidden());
    EXPECT_FALSE(zone->bottomView());
    EXPECT_EQ(zone->photosView()->tileCount(), 7) << "the add tile and six photos";
    lookAt("zone-own");
    EXPECT_FALSE(zone->charmRichView()->crownImageView()->isHidden());
    // Format 'f' with no decimals keeps large amounts in plain digits: 1234567 gives "1234567",
    // where the default format would give "1.23457e+06".
    EXPECT_EQ(zone->detailView()->goldButton()->title(),
        QString::number(service.users().byUid("10001")->profile.value("gold").toDouble(), 'f', 0));
    // The scrolled content ends at the gifts bar's bottom plus 49 points; the same page opened
    // without the main flag ends exactly at that bottom.
    EXPECT_DOUBLE_EQ(
        zone->scrollView()->contentSize().height(), zone->giftsView()->frame().bottom() + 49)
        << "room for the tab bar";

    // A second page alive elsewhere: both go to the server on the tab's refresh.
    auto other = std::make_shared<LQZoneViewController>();
    other->setUid("10201");
    // Asking for the view loads it without putting it on screen, so only the loaded view's request
    // goes out and one answer is awaited instead of two.
    other->view();
    answered("zone/other_v2.html");
    // Cleared so that the counts below hold nothing but what the notification causes: one request
    // from each living page.
    service.api().clearReceived();
    LQNotificationCenter::sendNotificationWithName("ZoneInfoRefresh");
    answered("zone/other_v2.html");
    EXPECT_EQ(sent("zone/own_v2.html").size(), 1);
    EXPECT_EQ(sent("zone/other_v2.html").size(), 1);
}

TEST_F(ZonePageTest, OpenedElsewhereWithTheOwnUidIsTheOwnPageWithABackButton)
{
    auto zone = std::make_shared<LQZoneViewController>();
    // The main flag stays unset here, so the uid alone, equal to the signed-in user's, has to
    // select the own page and its path.
    zone->setUid("10001");
    show(zone);
    answered("zone/own_v2.html", 2);
    EXPECT_TRUE(zone->isMyzone());
    EXPECT_FALSE(zone->navigationView()->backButton()->isHidden());
    EXPECT_FALSE(zone->bottomView());
    EXPECT_TRUE(sent("zone/other_v2.html").isEmpty());
    EXPECT_DOUBLE_EQ(
        zone->scrollView()->contentSize().height(), zone->giftsView()->frame().bottom());
}

TEST_F(ZonePageTest, ScrollingStretchesTheBackgroundAndFadesTheTopBar)
{
    auto zone = openTab();
    ui::ScrollView &scroll = *zone->scrollView();
    // A negative offset is a pull past the top. The constant follows it less one point, so -100
    // gives -101, and at a positive offset such as 30 it rests at -1.
    scroll.setContentOffset(QPointF(0, -100));
    EXPECT_DOUBLE_EQ(zone->detailView()->detailBackgroundConstant(), -101);
    // The constant reaches the background's frame only when layout runs, so the frame is read
    // after forcing it.
    zone->detailView()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(zone->detailView()->bgImageView()->frame().top(), -101);
    lookAt("zone-own-pulled");
    scroll.setContentOffset(QPointF(0, 30));
    EXPECT_DOUBLE_EQ(zone->detailView()->detailBackgroundConstant(), -1);

    ui::View &bar = *zone->navigationView();
    // The bar darkens strictly beyond 64 points, so the boundary itself is tried before a value
    // past it.
    scroll.setContentOffset(QPointF(0, 64));
    EXPECT_EQ(bar.backgroundColor().alpha(), 0) << "64 is not past 64";
    scroll.setContentOffset(QPointF(0, 80));
    // The view's own colour takes its final value at once; the fade shows only in the presentation
    // layer read below.
    EXPECT_EQ(bar.backgroundColor(), LQZoneViewController::kDarkBar);
    // At 250 ms the fade must be under way, with an alpha strictly between the two ends; 300 ms
    // more, 550 in all, must have finished it.
    advance(250);
    ui::LayerAnimator::shared().update();
    const int midway = bar.presentationLayer().backgroundColor.alpha();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, LQZoneViewController::kDarkBar.alpha());
    advance(300);
    ui::LayerAnimator::shared().update();
    EXPECT_EQ(bar.presentationLayer().backgroundColor, LQZoneViewController::kDarkBar);
    lookAt("zone-own-scrolled");
    // Back under the threshold the bar fades out again, and 600 ms is enough for the presented
    // alpha to reach 0.
    scroll.setContentOffset(QPointF(0, 10));
    advance(600);
    ui::LayerAnimator::shared().update();
    EXPECT_EQ(bar.presentationLayer().backgroundColor.alpha(), 0);
}

TEST_F(ZonePageTest, TheGiftsBarShowsTheFirstGiftsTheBoxHolds)
{
    // One row for each space opened, with the number of gift pictures its bar must show. The 0 row
    // still expects the bar itself to exist.
    struct Case {
        const char *uid; // empty: the own tab
        int shown;
    };
    const Case cases[] = { { "", 2 }, { "10201", 1 }, { "10003", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid);
        // The first character decides: an empty string starts with the terminator, so that row
        // opens the own tab and the others open the given user's page.
        auto zone = *c.uid ? openOther(QString::fromLatin1(c.uid)) : openTab();
        // The gifts come by a request of their own, which the open helpers do not wait for. Those
        // helpers clear the log, so an earlier row's gift request cannot satisfy this wait.
        answered("zone/showGifts.html");
        ASSERT_TRUE(zone->giftsView());
        const auto &pictures = zone->giftsView()->giftImageViews();
        EXPECT_EQ(int(pictures.size()), c.shown);
        for (const auto &picture : pictures) {
            EXPECT_EQ(picture->superview(), zone->giftsView());
            // A picture has to lie wholly within the bar, so a row of gifts that runs over its
            // edge fails.
            EXPECT_TRUE(zone->giftsView()->bounds().contains(picture->frame()));
        }
    }
}

TEST_F(ZonePageTest, FollowingCarriesTheUsersUidAsRoomIdAndEveryCopyFollows)
{
    auto zone = openOther("10201");
    // Reads the signed-in user's count from the local table, or an empty string while that user
    // has no row. The fixture empties the table, so a value here shows that the row was written
    // during this test.
    const auto ownLikes = [] {
        const auto own = LQZoneDBOperate::selectZoneInfosTableWithUid("10001");
        return own ? own->like : QString();
    };
    ASSERT_TRUE(zone->bottomView());
    EXPECT_FALSE(zone->bottomView()->isLike());
    lookAt("zone-other");
    tap(zone->bottomView()->rightButton());
    answered("room/like.html");
    // The follow request alone does not show that the own row is stored, so the test waits for the
    // row and only then lets the page settle.
    ASSERT_TRUE(lqtest::waitUntil([&] { return !ownLikes().isEmpty(); }));
    advance(kSettleMs);
    EXPECT_EQ(sent("room/like.html")[0].value("roomId").toString(), "10201");
    EXPECT_EQ(toast(), "关注成功");
    EXPECT_TRUE(zone->bottomView()->isLike());
    EXPECT_EQ(zone->zoneModel()->isLike, "1");
    // The count moves by one with each action: 128 before, 129 after following, 128 again after
    // unfollowing. The model and the stored row must agree.
    EXPECT_EQ(zone->zoneModel()->follow, "129");
    EXPECT_EQ(LQZoneDBOperate::selectZoneInfosTableWithUid("10201")->follow, "129");
    EXPECT_EQ(ownLikes(), "2") << "the own follow count, from the seeded 1";

    tap(zone->bottomView()->rightButton());
    answered("room/unlike.html");
    EXPECT_EQ(sent("room/unlike.html")[0].value("roomId").toString(), "10201");
    EXPECT_EQ(toast(), "取消关注成功");
    EXPECT_FALSE(zone->bottomView()->isLike());
    EXPECT_EQ(zone->zoneModel()->follow, "128");
    EXPECT_EQ(LQZoneDBOperate::selectZoneInfosTableWithUid("10201")->isLike, "0");
    EXPECT_EQ(ownLikes(), "1");
}

TEST_F(ZonePageTest, BlacklistingFromTheSheetAndBackAndARefusalChangesNothing)
{
    // A friend in the signed-in user's friend book.
    auto zone = openOther("10101");
    zone->onOtherMoreButtonAction();
    EXPECT_EQ(sheetTitles(), (QStringList { "拉黑", "举报", "取消" }));
    tapSheet("拉黑");
    ui::AlertView *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "拉黑小鹿");
    // A name that would turn the title around is shown as it reads.
    alert->dismissWithClickedButtonIndex(0);
    const QString name = zone->zoneModel()->nickname;
    // U+202E makes the text after it run right to left and U+202C ends that. The expected title
    // contains neither character, just the letters in their stored order.
    zone->zoneModel()->nickname = QString::fromUtf16(u"\u202Egnp.exe\u202C");
    zone->onOtherMoreButtonAction();
    tapSheet("拉黑");
    alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "拉黑gnp.exe");
    zone->zoneModel()->nickname = name;
    alert->dismissWithClickedButtonIndex(1);
    answered("friend/black.html");
    EXPECT_EQ(zone->zoneModel()->black, "1");
    // The list holds the object of each refresh notification as a number, so this checks both that
    // one was sent and that it carried 1.
    EXPECT_EQ(refreshes, QList<int> { 1 });

    zone->onOtherMoreButtonAction();
    EXPECT_EQ(sheetTitles().value(0), "取消拉黑");
    // The refusal is set up before the tap because it applies to the next request on this path;
    // the later attempt goes through.
    service.api().refuseNext("friend/cancel/black.html", 1, -19, "拒绝");
    tapSheet("取消拉黑");
    // A refusal leaves no changed state to wait for. The condition is never true, so the full 400
    // ms pass and a wrong late change would have time to show.
    lqtest::waitUntil([] { return false; }, 400);
    advance(kSettleMs);
    EXPECT_EQ(zone->zoneModel()->black, "1") << "a refusal changes nothing";
    EXPECT_EQ(refreshes.size(), 1);

    zone->onOtherMoreButtonAction();
    tapSheet("取消拉黑");
    lqtest::waitUntil([] { return false; }, 400);
    advance(kSettleMs);
    EXPECT_EQ(zone->zoneModel()->black, "0");
    // Lifting the blacklist sends the same value as setting it, so the list gains a second 1; the
    // refused attempt added nothing.
    EXPECT_EQ(refreshes, (QList<int> { 1, 1 }));
}

TEST_F(ZonePageTest, AStrangersSheetOffersOnlyTheReportAndItsChatButtonAFriendRequest)
{
    auto zone = openOther("10003");
    EXPECT_DOUBLE_EQ(zone->photosView()->frame().height(), 0) << "no photos, no wall";
    // With the wall at height 0 the gifts bar sits 10 points under the charm piece, so the empty
    // wall leaves no second gap.
    EXPECT_DOUBLE_EQ(
        zone->giftsView()->frame().top(), zone->charmRichView()->frame().bottom() + 10);
    zone->onOtherMoreButtonAction();
    EXPECT_EQ(sheetTitles(), (QStringList { "举报", "取消" }));
    tapSheet("举报");
    tap(zone->bottomView()->leftButton());
    // This replaces the navigation stack, but the first page lives on through its shared pointer.
    // The opened list is not cleared, so the last check covers all three routes in order.
    auto friendPage = openOther("10101");
    tap(friendPage->bottomView()->leftButton());
    EXPECT_EQ(opened, (QStringList { "report 10003", "friend 10003", "chat 10101" }));
}

TEST_F(ZonePageTest, ReviewModeRestsTheMoneyAndBoardEntriesOnly)
{
    auto zone = openTab();
    // Set after the page has loaded, so the entries must look at the flag when pressed and not
    // just once at load time.
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    struct Case {
        int tag;
        // Tells which handler gets the tag: the tags come from two view classes and mean something
        // only to the handler of their own view.
        bool charmPiece;
        bool acts; // opens something in review mode
    };
    const Case cases[] = {
        { LQZoneDetailView::Diamond, false, false },
        { LQZoneDetailView::Fans, false, false },
        { LQZoneDetailView::Followed, false, false },
        { LQZoneDetailView::Level, false, false },
        { LQCharmRichView::Rich, true, false },
        { LQCharmRichView::Guarded, true, false },
        { LQZoneDetailView::Vehicle, false, true },
    };
    for (const Case &c : cases) {
        opened.clear();
        // An entry can act in three ways: a recorded route, a pushed page or a popup added to the
        // view. All three are noted before each press, so a change in any of them counts as
        // acting.
        const size_t before = nav->viewControllers().size();
        const size_t popups = zone->view()->subviews().size();
        if (c.charmPiece)
            zone->onCharmRichAction(c.tag);
        else
            zone->onDetailViewButtonAction(c.tag);
        const bool acted = !opened.isEmpty() || nav->viewControllers().size() != before
            || zone->view()->subviews().size() != popups;
        EXPECT_EQ(acted, c.acts) << c.tag << (c.charmPiece ? " charm" : " header");
    }
    zone->openGiftBox();
    // The newest popup is the last subview, so the back of the list is the gift box if it was
    // added.
    EXPECT_TRUE(dynamic_cast<LQGiftsBoxView *>(zone->view()->subviews().back().get()))
        << "the gift box opens in review mode";

    // The same page is used again with the flag off, which shows that the entries come back to
    // life without a reload.
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
    opened.clear();
    zone->onDetailViewButtonAction(LQZoneDetailView::Diamond);
    EXPECT_EQ(opened, (QStringList { "wallet" }));
    // The board pages are pushed on the space's own stack.
    zone->onDetailViewButtonAction(LQZoneDetailView::Followed);
    advance(kSettleMs);
    auto *followed = dynamic_cast<LQBoardRichMenController *>(nav->topViewController());
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->tableType(), LQBoardRichMenController::FollowedRooms);
    EXPECT_EQ(followed->zoneUserId(), "10001");
    // Popped without animation, so the space is on top again before the next entry pushes its
    // page.
    nav->popViewController(false);
    zone->onCharmRichAction(LQCharmRichView::Rich);
    advance(kSettleMs);
    auto *rich = dynamic_cast<LQBoardRichMenController *>(nav->topViewController());
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->tableType(), LQBoardRichMenController::RichBoard);
    // Unlike the followed rooms, which receive "10001", the rich board gets an empty uid from the
    // own tab.
    EXPECT_EQ(rich->zoneUserId(), "") << "the own tab's space gives no uid";
    nav->popViewController(false);
    zone->onDetailViewButtonAction(LQZoneDetailView::Level);
    advance(kSettleMs);
    EXPECT_TRUE(dynamic_cast<LQMyRankViewController *>(nav->topViewController()));
}

TEST_F(ZonePageTest, ACraftedUidOnlyFailsItsLoad)
{
    auto zone = std::make_shared<LQZoneViewController>();
    // The quotes would end a string literal if this uid were joined into SQL text. It also differs
    // from the signed-in uid, so the load takes the other user's path.
    zone->setUid("1' OR '1'='1");
    show(zone);
    answered("zone/other_v2.html", 2);
    EXPECT_FALSE(zone->zoneModel());
    EXPECT_FALSE(toast().isEmpty());
    // The table must still have its columns after the failed load, so the odd uid did not cost the
    // stored data its structure.
    EXPECT_FALSE(LQDBHelper::getTableStructWithTableName(LQStorageTables::kZoneInfos).isEmpty());
}

TEST_F(ZonePageTest, ALongPressDeletesAnOwnPhotoAndATapOpensTheBrowserAtIt)
{
    auto zone = openTab();
    zone->onPhotosActionWithClickType(LQZonePhotosView::LongPress, 0);
    EXPECT_TRUE(sheetTitles().isEmpty()) << "the add tile has no long press";
    // Tile 0 is the add tile, so tile 2 is the photo at index 1, zone/10001-b.jpg; deleting it
    // takes the wall from 7 tiles to 6.
    zone->onPhotosActionWithClickType(LQZonePhotosView::LongPress, 2);
    EXPECT_EQ(sheetTitles(), (QStringList { "删除照片", "取消" }));
    tapSheet("删除照片");
    ASSERT_TRUE(pumpUntil([&] { return zone->photosView()->tileCount() == 6; }));
    EXPECT_EQ(sent("zone/delete/img.html")[0].value("resource").toString(), "zone/10001-b.jpg");
    EXPECT_FALSE(zone->photosView()->dataSourceArray().contains("zone/10001-b.jpg"));

    const QString savedImageBase = platform::Settings::shared().value("image-base");
    platform::Settings::shared().set("image-base", service.httpBase() + "comm/");
    zone->onPhotosActionWithClickType(LQZonePhotosView::Tap, 2);
    // Presented from the top of the screen's family, the navigation controller.
    auto *browser = dynamic_cast<LQImageBrowserViewController *>(nav->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPage(), 1) << "tile 2 is the second photo behind the add tile";
    EXPECT_TRUE(browser->isMyzone());
    EXPECT_EQ(browser->dataArray(), zone->photosView()->dataSourceArray());

    // The presentation has to run its full length before the pages are examined; the extra 100 ms
    // puts the clock past its end.
    advance(ui::ViewController::kPresentDurationMs + 100);
    const ui::Image placeholder = ui::Image::named(LQZoneStyle::kPhotoPlaceholder);
    EXPECT_TRUE(pumpUntil([&] {
        // The page may not exist yet, or may still show the placeholder, so the photo counts as
        // loaded only when an image other than the placeholder is there.
        auto *page = browser->pageAt(browser->currentPage());
        return page && !page->imageView()->image().isNull()
            && !(page->imageView()->image() == placeholder);
    })) << "the page on show loads its photo";
    platform::Settings::shared().set("image-base", savedImageBase);
}

TEST_F(ZonePageTest, APicturePickedFromTheAlbumIsUploadedAndLeadsTheWall)
{
    const QString album = QDir(lqtest::dataDir()).filePath("album");
    QDir().mkpath(album);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(album + "/new.png"));
    // The album folder holds the single picture written above, and the setting is in place before
    // the picker opens, which is why the picker must count exactly one.
    platform::Settings::shared().set("album-dir", album);
    auto zone = openTab();
    zone->onPhotosActionWithClickType(LQZonePhotosView::Tap, 0);
    tapSheet("从相册选择");
    advance(ui::ViewController::kPresentDurationMs + 100);
    ui::ImagePickerController *picker = LQSelectImageView::shareView()->imagePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->numberOfPictures(), 1);
    // The touch goes through the window, so the picture's centre is converted from the picker's
    // coordinates to the window's.
    window->tap(picker->view()->convertPointTo(picker->pictureRect(0).center(), nullptr));
    ASSERT_TRUE(pumpUntil([&] { return !sent("zone/upload/img.html").isEmpty(); }));
    // The upload request arrives before the wall changes, so the new tile gets its own wait: 7
    // tiles become 8.
    ASSERT_TRUE(pumpUntil([&] { return zone->photosView()->tileCount() == 8; }));
    const QString key = service.zone().space("10001").value("imgs").toStringList().value(0);
    EXPECT_EQ(zone->zoneModel()->imgs.value(0).toString(), key);
    EXPECT_EQ(zone->photosView()->dataSourceArray().value(0), key) << "first on the wall";
    platform::Settings::shared().set("album-dir", "");
}

TEST_F(ZonePageTest, TheGuardiansPopupClosesForTheSpacesOwnUserAndOpensOthers)
{
    auto zone = openOther("10201");
    zone->onDetailViewButtonAction(LQZoneDetailView::Guardians);
    auto popup = std::dynamic_pointer_cast<LQGuardianListView>(zone->view()->subviews().back());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->uid(), "10201");
    // Another user's uid pushes a new page and leaves the popup on the old one; the space's own
    // uid, used below, pushes nothing new to see and removes the popup.
    popup->clickBlock("20001");
    advance(kSettleMs);
    auto *other = dynamic_cast<LQZoneViewController *>(nav->topViewController());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->uid(), "20001");
    EXPECT_EQ(popup->superview(), zone->view().get()) << "left in place";
    nav->popViewController(false);
    popup->clickBlock("10201");
    advance(kSettleMs);
    // The shared pointer keeps the popup alive after its removal, so its missing superview can
    // still be read.
    EXPECT_FALSE(popup->superview());
}

TEST_F(ZonePageTest, TheCharmAndRichPagesExplainTheirBoardInAPlainPage)
{
    auto zone = openTab();
    struct Case {
        int tag;
        QString title;
        QString article;
    };
    const Case cases[] = { { LQCharmRichView::Charm, "魅力榜说明", "web/charm-board.html" },
        { LQCharmRichView::Rich, "富豪等级说明", "web/rich-level.html" } };
    for (const Case &c : cases) {
        zone->onCharmRichAction(c.tag);
        advance(kSettleMs);
        auto *board = dynamic_cast<LQBaseViewController *>(nav->topViewController());
        ASSERT_TRUE(board);
        ui::Button *button = nullptr;
        // Keeps the first bar item whose custom view is a button; items with another kind of view,
        // or none, give null and are passed over.
        for (const auto &item : board->navigationItem().rightBarButtonItems())
            button = button ? button : dynamic_cast<ui::Button *>(item->customView());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->title(), "榜单说明");
        button->sendActionsForControlEvents(ui::Control::TouchUpInside);
        advance(kSettleMs);
        auto *page = dynamic_cast<LQProfileController *>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), c.title);
        // Only the end of the address is compared, because its beginning depends on the server in
        // use.
        EXPECT_TRUE(page->url().toString().endsWith(c.article))
            << page->url().toString().toStdString();
        EXPECT_FALSE(page->url().hasQuery()) << "no uid or token goes with the article";
        // Two pages were pushed, the board and its article; both must go so that the next row
        // starts from the space.
        nav->popToRootViewController(false);
    }
    EXPECT_EQ(LQProfileController(7).profileType(), 7);
    auto other = std::make_shared<LQProfileController>(7);
    // The title is checked after the view has been asked for, with type 7 standing for a value
    // outside the known ones.
    other->view();
    EXPECT_EQ(other->title(), "富豪等级说明") << "any other type: the rich article";
}
