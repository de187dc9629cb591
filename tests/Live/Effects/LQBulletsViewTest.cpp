/*
 * Launches bullets across a 375 by 220 view on the hand clock and checks which lane each one takes
 * and when it gives it back. A launch takes the lowest free lane, of 176, 132, 88 and 44, and the
 * bullet joins the end of the list of those in flight. After 8 s it lands, leaves that list and
 * returns its lane to the free ones. With no lane free, the oldest bullet is removed and the new
 * one takes its place.
 */
#include "LQBulletsView.h"
#include "EffectsTestSupport.h"

namespace
{

using effectstest::EffectsTest;

class BulletsViewTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        bullets = std::make_shared<LQBulletsView>(QRectF(0, 300, 375, 220));
        window->addSubview(bullets);
    }
    void launch(const QString &text)
    {
        bullets->launchBulletWithAttrString(ui::AttributedString(text));
    }
    // Follows the order of launch, oldest first, so the position in the result tells the age and
    // the value tells the lane.
    std::vector<qreal> tops() const
    {
        std::vector<qreal> result;
        for (const auto &bullet : bullets->bulletCellArr())
            result.push_back(bullet->y());
        return result;
    }
    std::shared_ptr<LQBulletsView> bullets;
};

TEST_F(BulletsViewTest, LanesFillFromTheBottomAndAFifthReplacesTheOldest)
{
    for (int i = 0; i < 4; ++i) {
        at(100 * i);
        launch(QStringLiteral("弹幕 %1").arg(i));
    }
    EXPECT_EQ(tops(), (std::vector<qreal> { 176, 132, 88, 44 }));
    EXPECT_TRUE(bullets->yPositionArr().empty());
    // Taken before the fifth launch, which drops this bullet from the front of the list.
    const auto oldest = bullets->bulletCellArr().front();
    at(400);
    launch(QStringLiteral("第五条"));
    // The fifth takes lane 176 from the oldest but stands last, as the newest.
    EXPECT_EQ(tops(), (std::vector<qreal> { 132, 88, 44, 176 }));
    EXPECT_EQ(oldest->superview(), nullptr);
    EXPECT_EQ(bullets->subviews().size(), 4u);
    at(1000);
    // The recycled bullet's lane is not freed a second time.
    EXPECT_TRUE(bullets->yPositionArr().empty());
}

TEST_F(BulletsViewTest, ALandedBulletFreesItsLaneAndTheLowestFreeLaneGoesFirst)
{
    for (int i = 0; i < 3; ++i) {
        at(100 * i);
        launch(QStringLiteral("line"));
    }
    // The launches at 0 and 100 land at 8000 and 8100, and the one from 200 is still flying in
    // lane 88.
    at(8100); // the first two have crossed
    EXPECT_EQ(tops(), (std::vector<qreal> { 88 }));
    // Returned lanes are sorted back in front of 44, which was never used, so the next launch gets
    // 176.
    EXPECT_EQ(bullets->yPositionArr(), (std::vector<qreal> { 176, 132, 44 }));
    launch(QStringLiteral("next"));
    EXPECT_EQ(tops(), (std::vector<qreal> { 88, 176 }));
}

TEST_F(BulletsViewTest, EveryBulletCrossesInTheSameTime)
{
    launch(QStringLiteral("短"));
    launch(QStringLiteral("一条长长长长长长长长长长长长的弹幕"));
    const auto shortOne = bullets->bulletCellArr()[0];
    const auto longOne = bullets->bulletCellArr()[1];
    // Time does not move here, but a frame is drawn, so the presentation layers hold the start
    // position: the left edge at 375, just outside the view.
    at(0);
    EXPECT_EQ(shortOne->presentationLayer().center.x() - shortOne->width() / 2, 375);
    EXPECT_GT(longOne->width(), shortOne->width());
    at(4000);
    // Half way in time: each has covered half of its own distance.
    for (const auto &bullet : { shortOne, longOne }) {
        // A bullet travels the view's width plus its own, so a longer one moves faster. With a
        // width of 50 the distance is 425, and half way the left edge is at 162.5.
        const qreal distance = 375 + bullet->width();
        EXPECT_NEAR(
            bullet->presentationLayer().center.x() - bullet->width() / 2, 375 - distance / 2, 1.0);
    }
    at(7999);
    EXPECT_EQ(bullets->bulletCellArr().size(), 2u);
    at(8000 + basetest::kLastFrameMs);
    EXPECT_TRUE(bullets->bulletCellArr().empty());
    EXPECT_EQ(bullets->yPositionArr().size(), 4u);
}

TEST_F(BulletsViewTest, EdgeCases)
{
    bullets->launchBulletWithAttrString(std::nullopt);
    EXPECT_TRUE(bullets->bulletCellArr().empty());
    EXPECT_TRUE(bullets->subviews().empty());

    // An empty text still launches a bullet, of 50 by 34, whereas no text at all launches nothing.
    launch(QString());
    ASSERT_EQ(bullets->bulletCellArr().size(), 1u);
    EXPECT_EQ(bullets->bulletCellArr()[0]->frame().size(), QSizeF(50, 34));

    // Lanes are built once: a later height does not move them.
    bullets->setHeight(400);
    launch(QStringLiteral("b"));
    EXPECT_EQ(tops(), (std::vector<qreal> { 176, 132 }));

    // No lanes at all: each bullet replaces the one in flight, at 44.
    auto bare = std::make_shared<LQBulletsView>(QRectF(0, 0, 375, 220));
    // Set before the first launch, because lanes are not rebuilt later.
    bare->numberOfLine = 0;
    for (int i = 0; i < 2; ++i) {
        bare->launchBulletWithAttrString(ui::AttributedString(QStringLiteral("x")));
        ASSERT_EQ(bare->bulletCellArr().size(), 1u);
        EXPECT_EQ(bare->bulletCellArr()[0]->y(), 44);
    }
}

} // namespace
