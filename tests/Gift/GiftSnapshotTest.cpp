/*
 * Brings the gift panel, combo button, banners and shortage alert into chosen states, checks them
 * and can save each as a picture. The session's local server supplies the catalogue and the
 * images, so SetUp points the image base at it. Each test builds a scene, waits for its pictures
 * to load, moves the clock to the wanted moment and calls keep. The panel and the centre are
 * shared objects, so TearDown resets both before the window goes.
 */
#include "AlertView.h"
#include "Button.h"
#include "CollectionView.h"
#include "GiftTestSupport.h"
#include "ImageView.h"
#include "LQGiftSendBtn.h"
#include "LQGiftView.h"
#include "LQGiftViewCell.h"
#include "Settings.h"
#include "Snapshot.h"
#include "StandinSessionFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// Pictures of the gift views for a look, written when LQ_SNAPSHOT_DIR is set;
// the checks are what each picture must show.
class GiftSnapshotTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        platform::Settings::shared().set("image-base", service.httpBase() + "/comm");
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        window->setBackgroundColor(QColor("#3A4660"));
        signIn("10001", "standin-token-10001");
        auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        user->uid = "10001";
        user->diamond = "500";
        user->gold = "2000";
    }
    void TearDown() override
    {
        LQGiftView::resetShareGiftView();
        LQGiftCenter::resetShareGiftCenter();
        window.reset();
        ui::LayerAnimator::shared().reset();
        StandinSessionTest::TearDown();
    }
    void keep(const QString &name)
    {
        // Brings running animations up to the present clock time, so the picture shows this
        // moment; without the variable nothing is written and the test's checks still count.
        ui::LayerAnimator::shared().update();
        const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            ui::snapshot(*window, 2).save(QDir(dir).filePath(name + ".png"));
    }
    // Lets pictures arrive from the stand-in.
    void settlePictures(const std::function<bool()> &ready)
    {
        // Each poll moves the clock by 10 ms, so animations play on while pictures load. A wait
        // that runs out is not reported here; the caller's checks have to notice it.
        lqtest::waitUntil([&] {
            advance(10);
            return ready();
        });
    }
    // Null when there is no such cell at present, which is why the waits test the result before
    // using it. The pointer does not own the cell, so fetch it again after a scroll or layout
    // instead of keeping it.
    LQGiftViewCell *cell(int item) const
    {
        auto *panel = LQGiftView::shareGiftView();
        return dynamic_cast<LQGiftViewCell *>(
            panel->giftCollectionView()
                ->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0))
                .get());
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(GiftSnapshotTest, PanelPagesAndTheComboButton)
{
    LQGiftView *panel = LQGiftView::shareGiftView();
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    ASSERT_TRUE(lqtest::waitUntil([panel] { return panel->dataSource().size() == 30; }));
    window->layoutIfNeeded();
    settlePictures([this] {
        // Item 2 shows entry 1, which has a corner mark.
        return cell(0) && !cell(0)->giftImageView()->animationImages().isEmpty() && cell(2)
            && !cell(2)->remarkView()->image().isNull();
    });
    ASSERT_NE(cell(0), nullptr);
    // Nothing was tapped: the panel opens with its first gift chosen.
    EXPECT_TRUE(cell(0)->isChosen());
    EXPECT_TRUE(cell(0)->giftImageView()->isAnimating()) << "the chosen gift plays its frames";
    EXPECT_FALSE(cell(2)->remarkView()->isHidden()) << "the second entry has a corner mark";
    EXPECT_TRUE(cell(4)->remarkView()->isHidden());
    EXPECT_EQ(panel->diamondCountBtn()->title(), "500");
    keep("gift-panel");

    // Two pages of 375 each, which brings up page 3 with items 20 to 29.
    panel->giftCollectionView()->setContentOffset(QPointF(750, 0), false);
    window->layoutIfNeeded();
    settlePictures([this] { return cell(20) && !cell(20)->giftImageView()->image().isNull(); });
    EXPECT_EQ(cell(20)->currentModel()->gid, "205");
    // Items run down the columns, so item 21 lies under item 20 and shows entry 25, one of the
    // empty ones.
    EXPECT_EQ(cell(1 + 20)->currentModel(), nullptr) << "the bottom line of page 3 is blank";
    keep("gift-panel-page-3");

    // Built directly instead of through a send, so the picture does not depend on the network or
    // the balance.
    auto combo = std::make_shared<LQGiftSendBtn>(QRectF(0, 397, 375, 270));
    window->addSubview(combo);
    combo->startSendAnimation();
    // Tick 18 of the countdown: 300 + 18 x 50 ms. Part of the ring is gone, but the digit changes
    // only at tick 20.
    advance(1200);
    EXPECT_EQ(combo->timeImageView()->image(), LQGiftSendBtn::imageWithType(5)) << "3 until 1.3 s";
    EXPECT_FALSE(combo->aniView()->maskPath().isEmpty());
    keep("gift-combo-1.2s");
    combo->removeSendAnimation();
}

TEST_F(GiftSnapshotTest, BannersAndTheGlobalBanner)
{
    // Emptied first, so the wait below sees this load and not a list kept from earlier. The 23
    // gifts are the panel's 30 entries without the blank ones.
    LQCacheDataShare::shareStore()->setGiftModelArray({});
    LQGiftView::shareGiftView()->requestGiftDataWithType(3);
    ASSERT_TRUE(lqtest::waitUntil(
        [] { return LQCacheDataShare::shareStore()->giftModelArray().size() == 23; }));
    auto layer = std::make_shared<ui::View>(window->bounds());
    window->addSubview(layer);
    LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
    centre->setBgView(layer);
    // The message id joins sender, gift and number, as in 900011031, so the two frames below count
    // as different messages.
    auto body = [](const QString &from, const QString &name, const QString &gid, int num) {
        return QVariantMap { { "gid", gid }, { "num", num },
            { "msgId", from + gid + QString::number(num) },
            { "touser", QVariantMap { { "uid", "501" } } },
            { "fromuser",
                QVariantMap { { "uid", from }, { "nickname", name }, { "level", "12" },
                    { "face", "face/" + from + ".png" } } } };
    };
    centre->addGiftFrame(body("90001", "小红", "103", 1), "501");
    advance(350);
    settlePictures(
        [centre] { return !centre->firstBubbleView()->giftImageView()->image().isNull(); });
    keep("gift-banner-x1-0.35s");
    advance(1000);

    // Comes from another sender while the first banner has had little more than a second, and
    // takes the second bubble.
    centre->addGiftFrame(body("90002", "阿明", "105", 12345), "501");
    advance(700);
    settlePictures(
        [centre] { return !centre->secondBubbleView()->giftImageView()->image().isNull(); });
    EXPECT_EQ(centre->secondBubbleView()->dataModel->num, "12345");
    keep("gift-banner-x12345");
    // Clears both banners, so they do not appear in the next picture.
    centre->dismissGiftAnimation();

    // The push names room 502 while 501 is passed with it, and the banner is still expected.
    centre->addGlobalGiftPush(
        { { "info",
              QVariantMap { { "content", "土豪阿明 在 501 房间送出 丘比特 x1" }, { "gid", "20020" },
                  { "roomId", "502" },
                  { "tips",
                      QVariantMap { { "mark", QVariantList { "0-3", "12-14" } },
                          { "color", QVariantList { "FFD23F", "FF7BAC" } } } } } },
            { "user", QVariantMap { { "level", "20" }, { "face", "face/90002.png" } } } },
        "501");
    advance(3000);
    ASSERT_NE(centre->globalAnimation(), nullptr);
    keep("gift-global-banner-3.0s");
}

TEST_F(GiftSnapshotTest, ShortageAlert)
{
    LQGiftView *panel = LQGiftView::shareGiftView();
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    ASSERT_TRUE(lqtest::waitUntil([panel] { return panel->dataSource().size() == 30; }));
    // 20020 costs 9999 of the 500 diamonds.
    for (int i = 0; i < panel->dataSource().size(); ++i)
        if (panel->dataSource().at(i) && panel->dataSource().at(i)->gid == "20020") {
            const int column = i % 10 % 5;
            const int line = i % 10 / 5;
            panel->giftCollectionView()->setContentOffset(QPointF(i / 10 * 375.0, 0), false);
            window->layoutIfNeeded();
            window->tap(QPointF(75 * column + 37, 667 - 270 + 5 + 105.5 * line + 50));
        }
    panel->onClickSendBtn();
    // The refusal needs the network and the alert needs the clock, so each poll serves both.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        advance(10);
        return std::any_of(window->subviews().begin(), window->subviews().end(),
            [](const auto &v) { return dynamic_cast<ui::AlertView *>(v.get()); });
    }));
    keep("gift-shortage-alert");
}

} // namespace
