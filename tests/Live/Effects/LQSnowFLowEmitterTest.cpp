/*
 * Follows the snow view's timeline: startSnowing() shows an emitter layer, births move out of
 * sight after snowTime, and ten seconds later the view removes itself and drops the layer. With
 * the fixture's snowTime of one second these steps fall at 1000 and 11000 ms. The other tests
 * start again at different stages, which must replace whatever countdown is running, or take the
 * view out early.
 */
#include "LQSnowFLowEmitter.h"
#include "EffectsTestSupport.h"

namespace
{

using effectstest::EffectsTest;

class SnowEmitterTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        container = std::make_shared<ui::View>(QRectF(0, 0, 750, 667));
        window->addSubview(container);
        snow = std::make_shared<LQSnowFLowEmitter>(QRectF(375, 0, 375, 667));
        snow->snowTime = 1.0;
        container->addSubview(snow);
    }
    // The emitter layer is a subview of the snow view, so this shows whether a second start left
    // an old layer behind.
    int layers() const { return int(snow->subviews().size()); }

    std::shared_ptr<ui::View> container;
    // Held here as well as by the container, so the view can still be questioned after it has
    // removed itself.
    std::shared_ptr<LQSnowFLowEmitter> snow;
};

TEST_F(SnowEmitterTest, BirthsMoveAwayAfterSnowTimeAndTheViewLeavesTenSecondsLater)
{
    snow->startSnowing();
    ASSERT_TRUE(snow->snowEmitterLayer());
    EXPECT_EQ(snow->snowEmitterLayer()->cells().size(), 1u); // the theme's one red packet
    EXPECT_FALSE(snow->isUserInteractionEnabled());
    at(999);
    // In the snow view's own coordinates: the middle of its 375 points, 50 above its top.
    EXPECT_EQ(snow->snowEmitterLayer()->emitterPosition(), QPointF(187.5, -50));
    EXPECT_GT(snow->snowEmitterLayer()->particleCount(), 0);
    at(1000);
    EXPECT_EQ(snow->snowEmitterLayer()->emitterPosition(), LQSnowFLowEmitter::kOutOfSightPoint);
    at(10999);
    EXPECT_EQ(snow->superview(), container.get());
    at(11000);
    EXPECT_EQ(snow->superview(), nullptr);
    EXPECT_EQ(snow->snowEmitterLayer(), nullptr);
}

TEST_F(SnowEmitterTest, SecondStartShowsOneLayerAndOwnsTheCountdown)
{
    snow->startSnowing();
    at(500);
    snow->startSnowing();
    EXPECT_EQ(layers(), 1);
    at(1000);
    // The first start would have ended the births now; the second one, at 500, moves that to 1500.
    EXPECT_NE(snow->snowEmitterLayer()->emitterPosition(), LQSnowFLowEmitter::kOutOfSightPoint);
    at(1500);
    EXPECT_EQ(snow->snowEmitterLayer()->emitterPosition(), LQSnowFLowEmitter::kOutOfSightPoint);
}

TEST_F(SnowEmitterTest, StartDuringTheFallOutCancelsTheRemoval)
{
    snow->startSnowing();
    // Births ended at 1000, so the removal is waiting for 11000.
    at(5000);
    EXPECT_TRUE(snow->hasPendingRemoval());
    snow->startSnowing();
    EXPECT_FALSE(snow->hasPendingRemoval());
    at(11000);
    EXPECT_EQ(snow->superview(), container.get());
    // Counted from the new start: 5000 + 1000 + 10000.
    at(16000);
    EXPECT_EQ(snow->superview(), nullptr);
}

TEST_F(SnowEmitterTest, EmptyPictureListAndEarlyRemovalStillEndOnTime)
{
    snow->snowImages = [] { return QList<ui::Image>(); };
    snow->startSnowing();
    // No pictures means no cells, yet the layer is still made and the timeline runs.
    EXPECT_TRUE(snow->snowEmitterLayer()->cells().empty());
    at(500);
    EXPECT_EQ(snow->snowEmitterLayer()->particleCount(), 0);
    snow->removeFromSuperview(); // the owner takes it out early
    // The countdown does not depend on the view having a superview.
    at(11000);
    EXPECT_EQ(snow->snowEmitterLayer(), nullptr);
    EXPECT_FALSE(snow->hasPendingRemoval());
    EXPECT_FALSE(snow->hasPendingStop());
}

} // namespace
