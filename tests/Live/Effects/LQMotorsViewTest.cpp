/*
 * Drives one banner through layout, entrance, early stop and tap on a clock that the tests move by
 * hand. The fixture builds the banner, fills it with a tip and adds it to the window; its two
 * handlers only count ends and collect tapped uids. Positions are read from the presentation
 * layers, since those show where a view is in the middle of an animation.
 */
#include "LQMotorsView.h"
#include "EffectsTestSupport.h"

namespace
{

using effectstest::EffectsTest;

class MotorsViewTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        banner = std::make_shared<LQMotorsView>(QRectF(0, 340, 375, 100));
        banner->animationDidEnd = [this](LQMotorsView &) { ++ends; };
        banner->tapContentHandler = [this](const QString &uid) { taps << uid; };
        // An empty context is enough, as the message carries neither marks nor level tags.
        LQMotorsTipContext context;
        banner->setupMotorsViewWithTipDict(
            { { "msg", QStringLiteral("欢迎 小明 开着跑车进入直播间") } }, "u7", "vehicle/car1.png",
            context);
        window->addSubview(banner);
    }
    // Left edge of the view as currently drawn: the animated centre less half the width.
    static qreal shownX(const ui::View &view)
    {
        return view.presentationLayer().center.x() - view.width() / 2;
    }

    std::shared_ptr<LQMotorsView> banner;
    int ends = 0;
    QStringList taps;
};

TEST_F(MotorsViewTest, LayoutFitsTheStripToTheText)
{
    // The strip lies under the 75-point-high car and fills the banner's 100 points: 75 + 25. Its
    // width leaves 3 points on either side: 375 - 2 * 3 = 369.
    EXPECT_EQ(banner->contentView().frame(), QRectF(3, 75, 369, 25));
    EXPECT_EQ(banner->carView().frame(), QRectF(0, 0, 120, 75));
    EXPECT_GT(banner->contentLabel().width(), 100);
    EXPECT_LT(banner->contentLabel().width(), 357);
    EXPECT_EQ(banner->bgImageView().width(), banner->contentLabel().width());
    EXPECT_TRUE(banner->starImageView().isAnimating());
    EXPECT_EQ(banner->uid(), "u7");
}

TEST_F(MotorsViewTest, EntranceFollowsItsTimelineAndEndsOnce)
{
    banner->startEnterAnimation();
    EXPECT_TRUE(banner->isAnimating());
    const qreal stripWidth = banner->contentView().width();
    struct Point {
        qint64 ms;
        qreal stripX;
        qreal carX;
    };
    // Both views start wholly off the left edge, each at minus its own width. The car then comes
    // to 187.5 - 30 = 157.5 and rolls slowly on to 172.5.
    const Point points[] = {
        { 0, -stripWidth, -120 },
        { 400 + basetest::kLastFrameMs, 18, -120 + 0 }, // the car waits its 0.2 s, then moves
        { 600 + basetest::kLastFrameMs, 18, 375 / 2.0 - 30 },
        { 2580, 18, 375 / 2.0 - 15 }, // the end of the roll
    };
    for (const auto &p : points) {
        at(p.ms);
        EXPECT_NEAR(shownX(banner->contentView()), p.stripX, 0.5) << p.ms;
        // The car is under way at this moment, so its entry in the table is not compared.
        if (p.ms != 400 + basetest::kLastFrameMs) {
            EXPECT_NEAR(shownX(banner->carView()), p.carX, 0.5) << p.ms;
        }
    }
    at(3300);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(banner->superview());
    at(3400 + 2 * basetest::kLastFrameMs);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(banner->superview());
    EXPECT_FALSE(banner->isAnimating());
    // Well past the end, to show that the handler is not called a second time.
    at(6000);
    EXPECT_EQ(ends, 1);
}

TEST_F(MotorsViewTest, StoppedBannerNeverReportsItsEnd)
{
    // The stops fall in the strip's entrance, in the car's roll and after the roll, all before the
    // end at about 3.4 s.
    for (qint64 stopMs : { 100, 700, 3000 }) {
        banner->animationDidEnd = [this](LQMotorsView &) { ++ends; };
        // The clock runs on from one pass to the next, so times are counted from each start.
        const qint64 base = platform::RunLoop::main().nowMs();
        banner->startEnterAnimation();
        at(base + stopMs);
        banner->stopAnimation();
        banner->removeFromSuperview();
        at(base + 5000);
        EXPECT_EQ(ends, 0) << stopMs;
        EXPECT_FALSE(banner->isAnimating()) << stopMs;
        EXPECT_EQ(ui::LayerAnimator::shared().animatedViewCount(), 0) << stopMs;
        // The banner was taken out above and has to be back in the window for the next pass.
        window->addSubview(banner);
    }
}

TEST_F(MotorsViewTest, TapOnTheStripGivesTheUidAlsoWhileEntering)
{
    banner->startEnterAnimation();
    // The strip has arrived by now, but the car is still rolling and the entrance is not over.
    at(1000);
    tapView(banner->contentView(), QRectF(0, 0, 20, 25));
    EXPECT_EQ(taps, QStringList { "u7" });
}

} // namespace
