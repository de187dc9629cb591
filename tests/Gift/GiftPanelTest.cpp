/*
 * Exercises the gift panel through its shared instance: how a catalogue is padded into pages, how
 * grid positions map to gifts, and what opening, tapping and the wallet buttons do. A test first
 * gives the panel its gifts, then opens it, then lays out the window, because taps and cell
 * lookups need cells in place. The last test works on a single cell instead and checks that
 * decoding an animated picture stays within a memory limit.
 */
#include "Button.h"
#include "CollectionView.h"
#include "GiftTestSupport.h"
#include "ImageCache.h"
#include "ImageDecoder.h"
#include "ImageView.h"
#include "LQGiftView.h"
#include "LQGiftViewCell.h"
#include "LQUserDefaultsStore.h"
#include "LQWalletRoutes.h"
#include "NavigationController.h"
#include "PageControl.h"
#include "ProcessMemory.h"
#include "TinyGif.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QCoreApplication>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Gift i gets gid 100 + i, so a gid tells its place in the catalogue: index 22 is "122".
QList<LQGiftView::Gift> catalogueOf(int n)
{
    QList<LQGiftView::Gift> gifts;
    for (int i = 0; i < n; ++i)
        gifts << LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap {
            { "gid", QString::number(100 + i) }, { "price", "1" }, { "currency", "3" } });
    return gifts;
}

class GiftPanelTest : public uitest::UiTest
{
protected:
    // The panel attaches itself to a window it is not handed, so the test window is made key
    // before the panel is used.
    void SetUp() override
    {
        UiTest::SetUp();
        window->makeKeyAndVisible();
        panel = LQGiftView::shareGiftView();
    }
    // Dropping the shared panel also drops its gifts, its selection and its open state, which the
    // next test would otherwise inherit.
    void TearDown() override
    {
        LQGiftView::resetShareGiftView();
        ui::LayerAnimator::shared().reset();
        UiTest::TearDown();
    }
    LQGiftView *panel = nullptr;
};

TEST_F(GiftPanelTest, CatalogueFillsWholePagesOfTen)
{
    const struct {
        int entries;
        int slotCount;
        int pages;
        bool dotsHidden;
    } cases[]
        = { { 23, 30, 3, false }, { 10, 10, 1, false }, { 0, 0, 0, true }, { 11, 20, 2, false } };
    // The slot count is rounded up to a multiple of ten: 23 gifts give 30 slots on 3 pages, 11
    // give 20 on 2, and 10 stay at 10. An empty catalogue has no page and hides the dots, so its
    // page number is not compared.
    for (const auto &c : cases) {
        panel->setDataSource(catalogueOf(c.entries));
        EXPECT_EQ(panel->dataSource().size(), c.slotCount) << c.entries;
        EXPECT_EQ(panel->pageControl()->isHidden(), c.dotsHidden) << c.entries;
        if (!c.dotsHidden) {
            EXPECT_EQ(panel->pageControl()->numberOfPages(), c.pages) << c.entries;
        }
    }
    panel->setDataSource(catalogueOf(23));
    EXPECT_EQ(panel->dataSource().at(22)->gid, "122");
    // Slots after the last gift hold null, so code reading dataSource() must expect null entries.
    EXPECT_EQ(panel->dataSource().at(23), nullptr);
}

TEST_F(GiftPanelTest, ItemsRunDownColumnsAndPagesTurnAtHalfAPage)
{
    // The grid numbers its items down columns of two, the data runs along lines of five. The index
    // is page * 10 + (item % 2) * 5 + (item % 10) / 2: item 21 gives 20 + 5 + 0 = 25, item 26
    // gives 20 + 0 + 3 = 23.
    const struct {
        int item;
        int index;
    } items[]
        = { { 0, 0 }, { 1, 5 }, { 2, 1 }, { 9, 9 }, { 8, 4 }, { 20, 20 }, { 21, 25 }, { 26, 23 } };
    for (const auto &c : items)
        EXPECT_EQ(LQGiftView::dataIndexForItem(c.item), c.index) << c.item;
    // With a width of 375 the page turns somewhere above 186.4 and no later than 187.0, just short
    // of the exact half of 187.5.
    const struct {
        qreal offset;
        int page;
    } pages[] = { { 187.0, 1 }, { 186.4, 0 }, { 0, 0 }, { 750, 2 } };
    for (const auto &c : pages)
        EXPECT_EQ(LQGiftView::pageForOffset(c.offset, 375), c.page) << c.offset;
}

TEST_F(GiftPanelTest, OpeningChoosesTheFirstGiftOnTheFirstPage)
{
    panel->setDataSource(catalogueOf(23));
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    EXPECT_TRUE(panel->isShow());
    EXPECT_EQ(panel->superview(), window.get());
    EXPECT_DOUBLE_EQ(panel->bgView()->y(), 667 - LQGiftView::kSheetHeight);
    window->layoutIfNeeded();
    // Moves to the second page without animation, so the tap on its second cell means data index
    // 10 + 1 = 11.
    panel->giftCollectionView()->setContentOffset(QPointF(375, 0), false);
    window->tap(QPointF(375 / 5 * 1.5, 667 - 270 + 5 + 50)); // the second cell of the page
    EXPECT_EQ(panel->selectedIndex(), 11);

    // Opened again without closing in between: the choice and the scroll position from before must
    // both be dropped.
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    window->layoutIfNeeded();
    EXPECT_EQ(panel->selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(panel->giftCollectionView()->contentOffset().x(), 0);
    auto *first = dynamic_cast<LQGiftViewCell *>(
        panel->giftCollectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)).get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isChosen());
}

TEST_F(GiftPanelTest, OnlyATapAboveTheSheetClosesThePanel)
{
    panel->setDataSource(catalogueOf(3));
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    window->layoutIfNeeded();
    // The sheet's top edge is at 667 - 270 = 397. This tap, at y = 637, falls on the sheet and the
    // next one, at 396, just above it.
    window->tap(QPointF(200, 667 - 270 + 240)); // on the sheet, between its buttons
    EXPECT_TRUE(panel->isShow());
    window->tap(QPointF(200, 667 - 270 - 1));
    EXPECT_FALSE(panel->isShow());
    // isShow() turns false at once, but the panel stays in the window until its closing animation
    // is over.
    advance(300);
    EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(GiftPanelTest, AnEmptySlotChoosesNothingAndSendsNothing)
{
    panel->setDataSource(catalogueOf(3));
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    window->layoutIfNeeded();
    // x = 75 * 4.5 = 337.5 is the fifth column, index 4, while the gifts end at index 2.
    window->tap(QPointF(375 / 5 * 4.5, 667 - 270 + 5 + 50)); // the top line's last slot is blank
    // Opening had chosen gift 0. A tap on a blank slot takes that choice away instead of keeping
    // it, and no cell may stay marked.
    EXPECT_EQ(panel->selectedIndex(), LQGiftView::kNotFound);
    for (const auto &cell : panel->giftCollectionView()->visibleCells())
        EXPECT_FALSE(static_cast<LQGiftViewCell &>(*cell).isChosen());
    // Cleared so that the message found below can come from this send alone.
    logLines.clear();
    panel->onClickSendBtn();
    EXPECT_TRUE(logLines.join('\n').contains(QStringLiteral("送礼失败，礼物数据错误")));
}

TEST_F(GiftPanelTest, WalletButtonsOpenTheirScreensExceptBalancesInReviewMode)
{
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    QStringList opened;
    // Comparing addresses proves that the route receives the navigation controller holding root,
    // and not some other one.
    LQWalletRoutes::shared().recharge = [&](ui::NavigationController &nav) {
        opened << (&nav == navigation.get() ? "recharge" : "recharge elsewhere");
    };
    LQWalletRoutes::shared().orangeDiamond
        = [&](ui::NavigationController &) { opened << "wallet"; };
    panel->setDataSource(catalogueOf(3));
    // An empty opened means that the button must do nothing: in review mode the two balances stay
    // put while the charge button still works.
    const struct {
        bool review;
        ui::Button *(LQGiftView::*button)() const;
        QString opened;
    } cases[] = { { true, &LQGiftView::diamondCountBtn, "" },
        { true, &LQGiftView::coinCountBtn, "" }, { true, &LQGiftView::chargeBtn, "recharge" },
        { false, &LQGiftView::coinCountBtn, "wallet" } };
    for (const auto &c : cases) {
        // The flag is stored before the panel opens, so the panel sees it whether it reads the
        // flag on opening or on the tap.
        LQUserDefaultsStore::addUserDefaultsWithKey("AppStoreReviewStatus", c.review);
        opened.clear();
        panel->showGiftViewWithAnimation(false, true, 0, root, "501");
        (panel->*c.button)()->sendActionsForControlEvents(ui::Control::TouchUpInside);
        EXPECT_EQ(opened.join(""), c.opened);
        EXPECT_EQ(panel->isShow(), c.opened.isEmpty())
            << "a screen opened closes the panel at once";
    }
    // Both settings are global. The routes hold references to this test's locals, so they have to
    // be reset before those go out of scope; the loop uses EXPECT, so a failed check still gets
    // here.
    LQUserDefaultsStore::removeUserDefaultsWithKey("AppStoreReviewStatus");
    LQWalletRoutes::reset();
}

// A gift's animated picture is decoded off the main thread within the
// cell's budget: a small animation plays its frames; one asking for far more
// (a GIF of 1.4 KB with 60 frames of 1000 x 1000) keeps its first frame,
// decoded once, and memory stays bounded.
TEST_F(GiftPanelTest, AnimatedPicturesAreDecodedWithinABudget)
{
    // A cache of this test's own: the shared one may sit in the data folder of
    // an earlier test, removed since, where nothing reaches the disk.
    QTemporaryDir cacheDir;
    ui::WebImageManager::setShared(
        std::make_shared<ui::WebImageManager>(std::make_shared<ui::ImageCache>(cacheDir.path())));
    // At four bytes a pixel, 60 frames of 1000 x 1000 would take about 240 MB against the limit of
    // 64 MiB below, while a single frame takes about 4 MB. played is 0 for that case because no
    // frame list is set.
    const struct {
        const char *name;
        QSize size;
        int frames;
        int played;
    } cases[] = {
        { "small", { 100, 100 }, 6, 6 },
        { "over-budget", { 1000, 1000 }, 60, 0 },
    };
    for (const auto &c : cases) {
        const QByteArray gif = lqtest::tinyGif(c.size, c.frames);
        const auto model = LQBaseModel::initWithJsonDict<LQGiftDataModel>(
            QVariantMap { { "gid", "9" }, { "price", "1" }, { "currency", "3" },
                { "resource", QStringLiteral("gift/%1.gif").arg(c.name) } });
        // Stored under the very key the cell derives from its model, together with the original
        // GIF bytes, so the cell finds the picture without a download.
        ui::WebImageManager::shared().imageCache().storeImage(ui::ImageDecoder::decode(gif),
            ui::WebImageManager::cacheKey(LQGiftViewCell::pictureUrl(*model)), true, gif);
        // Taken after the picture is stored, so that the figure compared below is the growth
        // caused by the cell and its decoding.
        const qint64 before = lqtest::residentBytes();
        lqtest::resetPeakResident();

        auto cell = add<LQGiftViewCell>(QRectF(0, 0, 75, 105.5));
        cell->setupWithGiftModel(model);
        cell->setCellChoosen(true);
        // A pass waits for the decode queue, then delivers what it posted to the main thread. That
        // delivery can start the next decode, so a single pass would not reach the frames.
        for (int i = 0; i < 3; ++i) { // the picture, then its frames
            ui::WorkQueue::decodeQueue().waitForDone();
            QCoreApplication::sendPostedEvents();
        }
        ui::ImageView &picture = *cell->giftImageView();
        EXPECT_EQ(picture.animationImages().size(), c.played) << c.name;
        EXPECT_EQ(picture.isAnimating(), c.played > 0) << c.name;
        // Over budget or not, the still picture keeps its full size.
        EXPECT_EQ(picture.image().bitmap().size(), c.size) << c.name << ": the first frame";
        if (lqtest::kResidentMemoryMeasurable) {
            EXPECT_LT(lqtest::peakResidentBytes() - before, 64 << 20) << c.name;
        }
        cell->removeFromSuperview();
    }
    // The manager must go before cacheDir is destroyed at the end of the test and its folder
    // removed.
    ui::WebImageManager::setShared(nullptr);
}

} // namespace
