/*
 * Drives one combo button on a clock that moves only through advance, and checks its count, its
 * pictures and what it tells its owner. SetUp starts the countdown once the owner's block and the
 * observer are in place, so each test begins at 0 ms of a running button. Both listeners write to
 * one list, where 0 stands for the notification, so their order can be compared.
 */
#include "GiftTestSupport.h"
#include "ImageView.h"
#include "LQGiftSendBtn.h"
#include "LQNotificationObserver.h"

#include <gtest/gtest.h>

namespace
{

class GiftSendBtnTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        button = std::make_shared<LQGiftSendBtn>(QRectF(0, 397, 375, 270));
        window->addSubview(button);
        button->actionBlock = [this](qint64 type) { told << type; };
        observer.observe(LQGiftSendBtn::kSendFinishNotification, [this](const LQNotification &) {
            told << 0; // the notification, in order with the owner's reports
        });
        button->startSendAnimation();
    }
    void TearDown() override
    {
        button.reset();
        ui::LayerAnimator::shared().reset();
        UiTest::TearDown();
    }
    std::shared_ptr<LQGiftSendBtn> button;
    QList<qint64> told;
    LQNotificationObserver observer;
};

TEST_F(GiftSendBtnTest, TapsWithinATenthOfASecondCountOnce)
{
    // The first tap takes the count to 2. The tap 50 ms later is dropped, the one 100 ms after
    // that gives 3, the one after 30 ms is dropped and the one after 150 ms gives 4.
    const struct {
        qint64 gapMs;
        qint64 count;
    } cases[] = { { 50, 2 }, { 100, 3 }, { 30, 3 }, { 150, 4 } };
    button->onClickSendBtn();
    for (const auto &c : cases) {
        advance(c.gapMs);
        button->onClickSendBtn();
        EXPECT_EQ(button->count, c.count) << c.gapMs;
    }
    EXPECT_EQ(told, QList<qint64>({ 1, 1, 1 })) << "the first tap and two that came late enough";
    EXPECT_EQ(button->timeImageView()->image(), LQGiftSendBtn::imageWithType(5))
        << "each restart shows 3";
    EXPECT_TRUE(button->aniView()->maskPath().isEmpty()) << "and the whole ring";
}

TEST_F(GiftSendBtnTest, CountdownEndsThreePointThreeFiveSecondsAfterTheStart)
{
    // Tick n falls at 300 + n x 50 ms: this is tick 19 at 1250 ms, and tick 20 at 1300 ms changes
    // the picture.
    advance(300 + 19 * 50);
    EXPECT_EQ(button->timeImageView()->image(), LQGiftSendBtn::imageWithType(5));
    advance(50);
    EXPECT_EQ(button->timeImageView()->image(), LQGiftSendBtn::imageWithType(4));
    EXPECT_FALSE(button->aniView()->maskPath().isEmpty());
    advance(3350 - (300 + 20 * 50) - 1); // tick 61 ends it, 0.3 + 61 x 0.05 s after the start
    EXPECT_TRUE(button->isShow());
    EXPECT_TRUE(told.isEmpty());
    advance(1);
    EXPECT_FALSE(button->isShow());
    EXPECT_EQ(button->superview(), nullptr);
    EXPECT_EQ(told, QList<qint64>({ 0, -1 })) << "posted, then the owner is told";

    told.clear();
    button->removeSendAnimation();
    button->removeSendAnimation();
    EXPECT_EQ(told, QList<qint64>({ 0, 0 })) << "each removal posts; the owner hears nothing";
}

TEST_F(GiftSendBtnTest, RingHidesTheWedgeClockwiseFromTwelve)
{
    // A rate of 25 hides a quarter of the ring; rate 0 gives an empty path, which stands for no
    // mask.
    button->cutAniViewWithRate(25);
    const QPainterPath mask = button->aniView()->maskPath();
    EXPECT_FALSE(mask.contains(QPointF(90, 30))) << "between twelve and three";
    EXPECT_TRUE(mask.contains(QPointF(30, 30)));
    EXPECT_TRUE(mask.contains(QPointF(90, 90)));
    button->cutAniViewWithRate(0);
    EXPECT_TRUE(button->aniView()->maskPath().isEmpty());
}

} // namespace
