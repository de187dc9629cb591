/*
 * Plays the full-screen gift shows on a hand-moved clock and compares what is on screen, and when
 * each show reports its end, with a timeline in milliseconds. The fixture registers the shows, and
 * start builds one, attaches it to the window, gives it a gift and notes its start time. Tests
 * then go to moments counted from that start and sample views there. The same table of durations
 * drives the run to the end and the removal at many moments. The last test lets the centre choose
 * and remove a show instead.
 */
#include "ContentsLayer.h"
#include "GiftTestSupport.h"
#include "ImageView.h"
#include "LQCupidAnimateView.h"
#include "LQFlowerRainFactory.h"
#include "LQGiftCupidAnimation.h"
#include "LQGiftHighHeelAnimation.h"
#include "LQGiftLobsterAnimation.h"
#include "LQGiftRingAnimation.h"
#include "LQGiftRoastPigAnimation.h"
#include "LQGiftShows.h"
#include "LQGiftWineAnimation.h"
#include "LQHeartRainFactory.h"
#include "LQWineAnimateView.h"
#include "Screen.h"

#include <gtest/gtest.h>

namespace showstest
{

// The step of the hand clock and also the unit in which late steps are allowed for.
constexpr qint64 kFrameMs = 16;
const QRectF kShowFrame(0, 0, 375, 667);

// The real shows on the hand clock, each started alone (as the centre does)
// with its life-cycle blocks noting the time they run.
class GiftShowsTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LQCacheDataShare::resetShareStore();
        gifttest::installCatalogue();
        LQGiftShows::registerShows();
        ui::LayerAnimator::shared().reset();
        // Taken last, so work that the setup itself left waiting is not blamed on a show.
        basePending = platform::RunLoop::main().pendingCount();
    }
    void TearDown() override
    {
        show.reset();
        // Puts an empty entry in place of each registered show, so other tests do not inherit
        // them. The loop relies on the types running without a gap from Ring to Wine.
        for (int type = LQGiftAnimation::Ring; type <= LQGiftAnimation::Wine; ++type)
            LQGiftAnimation::registerAnimationType(type, {});
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }

    void start(int type, const QString &gid)
    {
        show = LQGiftAnimation::animationWithType(type, kShowFrame);
        ASSERT_NE(show, nullptr) << "type " << type;
        // The show is in the window before it gets its model or starts, and its blocks are set
        // before the start, so no report can be missed.
        window->addSubview(show);
        show->setupAnimationModel(
            LQGiftAnimationModel::initWithDataDict({ { "gid", gid }, { "num", 1 },
                { "fromuser", QVariantMap { { "uid", "7" }, { "nickname", "阿明" } } } }));
        startedMs = now();
        willEndMs = didEndMs = -1;
        // Counts both reports together: a show that runs to its end brings this to 2.
        ends = 0;
        show->willEndAnimation = [this] { willEndMs = now() - startedMs, ++ends; };
        show->didEndAnimation = [this] { didEndMs = now() - startedMs, ++ends; };
        show->startGiftAnimation();
    }
    // Moves the clock frame by frame (as the display link would) and samples.
    void play(qint64 ms)
    {
        // The last step is cut to fit, so play(40) moves 16, 16 and 8 ms and ends exactly on the
        // requested time.
        for (qint64 done = 0; done < ms;) {
            const qint64 step = std::min(kFrameMs, ms - done);
            advance(step);
            done += step;
        }
        // Brings the animations to the final moment before a test samples them; with play(0) it is
        // the only thing done.
        ui::LayerAnimator::shared().update();
    }
    // Takes a time since the start, not a distance: playTo(560) after playTo(100) moves 460 ms. A
    // time already passed moves nothing.
    void playTo(qint64 msFromStart) { play(msFromStart - (now() - startedMs)); }
    static qint64 now() { return platform::RunLoop::main().nowMs(); }
    static qreal presentedX(const ui::View &view)
    {
        // The left edge as shown in the middle of an animation. A view 180 wide with its centre
        // shown at 187.5 gives 97.5.
        return view.presentationLayer().center.x() - view.bounds().width() / 2;
    }
    // Casts to a reference, so a show of another class throws and fails the test instead of
    // handing on a null pointer.
    template <class T> T &as() { return dynamic_cast<T &>(*show); }

    LQGiftAnimation::Ptr show;
    int basePending = 0;
    qint64 startedMs = 0;
    qint64 willEndMs = -1;
    qint64 didEndMs = -1;
    int ends = 0;
};

struct ShowCase {
    int type;
    const char *gid;
    const char *name;
    qint64 endMs; // when the show ends itself, with our frame lists
    qint64 exitMs; // its closing
    int lateFrames; // each step that waits on an animation's end may come a frame late
    // Distance between the removal moments. The lobster is tried every 125 ms up to 5350 ms, 43
    // times; the cupid every 300 ms up to 13350 ms, 45 times.
    qint64 removalStepMs;
};

// With our lists: lobster 20 fall frames at 20/s and 12 shake frames at 24/s;
// roast pig 12 fall and 18 fire frames; high heel 12 shake and 12 light
// frames; ring 16 light frames (all at 24/s).
// The cupid: rise, pause, flight, hover; the wine: slide-in and pause, rise,
// pour, move, pour, return, pour, then its 5.0 s rain.
const ShowCase kShows[] = {
    { LQGiftAnimation::Lobster, "20008", "lobster", 500 + 1000 + 750 + 500 + 2000, 500, 2, 125 },
    { LQGiftAnimation::RoastPig, "20009", "roast pig", 500 + 500 + 750 + 2000, 500, 2, 125 },
    { LQGiftAnimation::HighHeel, "20018", "high heel", 500 + 500 + 500 + 750 + 500 + 1250, 500, 2,
        125 },
    { LQGiftAnimation::Ring, "20019", "ring", 3000 + 500 + 667 + 1250, 500, 2, 125 },
    { LQGiftAnimation::Cupid, "20020", "cupid", 750 + 250 + 900 + 11000, 350, 4, 300 },
    { LQGiftAnimation::Wine, "20010", "wine",
        1500 + 500 + 1000 + 800 + 1500 + 800 + 2000 + 1500 + 5000, 500, 8, 300 },
};

TEST_F(GiftShowsTest, EachShowEndsOnItsTimelineAndReportsAfterItsExit)
{
    for (const ShowCase &c : kShows) {
        SCOPED_TRACE(c.name);
        start(c.type, c.gid);
        // Just short of the earliest possible end, where neither report may have come.
        playTo(c.endMs - 40);
        EXPECT_TRUE(show->isAnimating());
        EXPECT_EQ(willEndMs, -1);
        // Leaves room for the late steps: for the lobster this is 4750 + 500 + 3 x 16 = 5298 ms,
        // and its closing may begin between 4750 and 4782 ms.
        playTo(c.endMs + c.exitMs + (c.lateFrames + 1) * kFrameMs);
        // Steps wait on frame-clock completions, so they may be a frame late.
        EXPECT_GE(willEndMs, c.endMs);
        EXPECT_LE(willEndMs, c.endMs + c.lateFrames * kFrameMs);
        EXPECT_GE(didEndMs, willEndMs + c.exitMs);
        EXPECT_LE(didEndMs, willEndMs + c.exitMs + 2 * kFrameMs);
        EXPECT_FALSE(show->isAnimating());
        show->removeGiftAnimation();
    }
}

TEST_F(GiftShowsTest, FrameListsRunFromOneUpToTheFirstMissingPicture)
{
    EXPECT_EQ(LQGiftShowAnimation::loadFrames("lobster_fall_sequence_%1").size(), 20);
    EXPECT_EQ(LQGiftShowAnimation::loadFrames("lobster_shake_sequence_%1").size(), 12);
    EXPECT_TRUE(LQGiftShowAnimation::loadFrames("no_such_sequence_%1").isEmpty());
    // Frames divided by frames per second, in ms; an empty list lasts 0 ms, so there is nothing to
    // wait for.
    EXPECT_EQ(LQGiftShowAnimation::durationMs(20, 20.0), 1000);
    EXPECT_EQ(LQGiftShowAnimation::durationMs(0, 24.0), 0);
}

TEST_F(GiftShowsTest, TheLobsterWaitsItsFallBeforeTheLightAndStaysTwoSecondsAfterTheShake)
{
    start(LQGiftAnimation::Lobster, "20008");
    auto &lobster = as<LQGiftLobsterAnimation>();
    // The steps end at about 500 ms (slide), 1500 (fall), 2250 (light), 2750 (shake) and 4750
    // (stay). The samples lie between these, with some room for late frames.
    playTo(100);
    EXPECT_LT(presentedX(*lobster.aniLayer()), 0) << "slides in from the left";
    playTo(560);
    EXPECT_TRUE(lobster.lobsterImageView()->isAnimating()) << "falls once the slide is over";
    EXPECT_DOUBLE_EQ(lobster.aniLayer()->x(), (375 - 375 * 0.48) / 2);
    playTo(1500);
    EXPECT_FALSE(lobster.lobsterLightImageView()->isAnimating())
        << "the light waits 20 frames / 20";
    playTo(1540);
    EXPECT_TRUE(lobster.lobsterLightImageView()->isAnimating());
    // While the light plays, the lobster already holds the first picture of its shake.
    EXPECT_EQ(
        lobster.lobsterImageView()->displayedImage(), lobster.lobsterShakeSequence().value(0));
    playTo(2300);
    EXPECT_TRUE(lobster.lobsterImageView()->isAnimating()) << "shakes 0.75 s after the light";
    playTo(2850);
    EXPECT_FALSE(lobster.lobsterImageView()->isAnimating());
    EXPECT_EQ(willEndMs, -1) << "stays 2.0 s after the shake";
}

TEST_F(GiftShowsTest, TheHighHeelFliesInFromTheLeftAfterHalfASecond)
{
    // The layer is 120 wide and waits another 200 beyond its own width: -320.
    const qreal offscreen = -(375 * 0.32) - 200;
    start(LQGiftAnimation::HighHeel, "20018");
    auto &heel = as<LQGiftHighHeelAnimation>();
    for (qint64 t : { 100, 490 }) {
        playTo(t);
        EXPECT_DOUBLE_EQ(presentedX(*heel.aniLayer()), offscreen) << t;
    }
    // Halfway through the flight, which runs from 500 to 1000 ms and ends at x 127.5.
    playTo(750);
    EXPECT_GT(presentedX(*heel.aniLayer()), offscreen);
    playTo(1020);
    EXPECT_DOUBLE_EQ(presentedX(*heel.aniLayer()), (375 - 375 * 0.32) / 2);
    EXPECT_TRUE(heel.highHeelShakeImageView()->isAnimating());
}

TEST_F(GiftShowsTest, TheRoastPigIsRoastedAThirdIntoTheFire)
{
    start(LQGiftAnimation::RoastPig, "20009");
    auto &pig = as<LQGiftRoastPigAnimation>();
    // The slide and the 12 fall frames take 500 ms each, so the fire starts at 1000 ms. A third of
    // its 750 ms is 250, which puts the roasting at 1250; the samples lie 10 ms on either side.
    playTo(990);
    EXPECT_FALSE(pig.fireImageView()->isAnimating());
    playTo(1010);
    EXPECT_TRUE(pig.fireImageView()->isAnimating());
    playTo(1240);
    EXPECT_FALSE(pig.roastPigLightImageView()->isAnimating());
    playTo(1260);
    EXPECT_EQ(pig.roastPigImageView()->image(), ui::Image::named("roast_pig_roasted"));
    EXPECT_TRUE(pig.roastPigLightImageView()->isAnimating());
}

TEST_F(GiftShowsTest, TheRingRisesIntoAFadingBand)
{
    start(LQGiftAnimation::Ring, "20019");
    auto &ring = as<LQGiftRingAnimation>();
    // The mask fades the band and the clipping hides what lies outside it, so the light below the
    // band stays unseen until it rises.
    ASSERT_NE(ring.aniLayer()->maskView(), nullptr);
    EXPECT_TRUE(ring.aniLayer()->clipsToBounds());
    playTo(16);
    EXPECT_GT(ring.ringLightImageView()->presentationLayer().center.y(), ring.aniLayer()->height());
    EXPECT_TRUE(ring.ringBlingImageView()->isAnimating());
    // The rise ends at 3000 ms, and the light's frames wait another 500 ms.
    playTo(3020);
    EXPECT_DOUBLE_EQ(ring.ringLightImageView()->y(), 30);
    EXPECT_FALSE(ring.ringLightImageView()->isAnimating());
    playTo(3520);
    EXPECT_TRUE(ring.ringLightImageView()->isAnimating());
}

TEST_F(GiftShowsTest, TheCupidShootsItsArrowAtFiveFourAndRainsHeartsAtFiveNine)
{
    start(LQGiftAnimation::Cupid, "20020");
    LQCupidAnimateView &flight = *as<LQGiftCupidAnimation>().cupidAnimationView();
    ASSERT_NE(flight.heartFactory(), nullptr);
    EXPECT_EQ(flight.heartFactory()->pastedView()->superview(), show.get())
        << "hearts fall over the whole show";
    const ui::View &arrow = *flight.narrowView();
    qreal shown = 0;
    // Samples every 100 ms and keeps the highest alpha, so a brief flash of the arrow before the
    // shot is caught too.
    for (qint64 t = 0; t < 5400; t += 100) {
        playTo(t);
        shown = std::max(shown, arrow.presentationLayer().alpha);
    }
    EXPECT_EQ(shown, 0) << "the shot added at 1.9 s waits for its begin time";
    // The animation is attached long before it shows; being attached says nothing about being
    // visible.
    EXPECT_NE(ui::LayerAnimator::shared().animation(arrow, "narrowPath3"), nullptr);
    EXPECT_FALSE(flight.heartFactory()->isRaining());
    playTo(5600);
    EXPECT_GT(arrow.presentationLayer().alpha, 0);
    playTo(5850);
    EXPECT_FALSE(flight.heartFactory()->isRaining());
    playTo(5960);
    EXPECT_TRUE(flight.heartFactory()->isRaining());
    // Still before the cupid's end at 12900 ms, so the fade belongs to the show and not to its
    // closing.
    playTo(12'500);
    EXPECT_LT(flight.heartFactory()->pastedView()->presentationLayer().alpha, 1)
        << "the rain fades out";
}

TEST_F(GiftShowsTest, TheWinePoursItsFramesThenRainsFlowers)
{
    start(LQGiftAnimation::Wine, "20010");
    LQWineAnimateView &scene = *as<LQGiftWineAnimation>().wineAnimation();
    const ui::ContentsLayer &pour = *scene.wineImgView();
    auto &animator = ui::LayerAnimator::shared();
    // The pours run from 3000 to 3800 ms, 5300 to 6100 and 8100 to 9600, so each sample after the
    // first falls inside one.
    const struct {
        qint64 at;
        const char *key; // the last pour attached
    } pours[] = { { 2900, nullptr }, { 3400, "onceWine" }, { 5700, "secondWine" },
        { 8900, "thirdWine" } };
    for (const auto &p : pours) {
        playTo(p.at);
        SCOPED_TRACE(p.at);
        const QStringList keys = animator.keys(pour);
        // Only the last key is compared, because earlier pours may still be attached.
        EXPECT_EQ(keys.isEmpty() ? QString() : keys.last(), p.key ? QString(p.key) : QString());
    }
    EXPECT_TRUE(scene.thirdWineImages().contains(pour.drawnContents()))
        << "the pours play as contents";
    EXPECT_EQ(scene.flowerFactory(), nullptr);
    // The third pour ends at 9600 ms; the flowers then have 5 s until the show's end at 14600.
    playTo(9800);
    ASSERT_NE(scene.flowerFactory(), nullptr);
    EXPECT_TRUE(scene.flowerFactory()->isRaining());
    EXPECT_EQ(scene.flowerFactory()->pastedView()->superview(), show.get());
    EXPECT_EQ(scene.wineImages().size(), 13);
    EXPECT_EQ(scene.secondWineImages().size(), 14);
    EXPECT_EQ(scene.thirdWineImages().size(), 34);

    EXPECT_EQ(willEndMs, -1);
}

// A removal at any moment, exit included, leaves no timer, block or layer
// animation behind, and the removed show never reports its end.
TEST_F(GiftShowsTest, ARemovalAtAnyMomentLeavesNothingRunning)
{
    for (const ShowCase &c : kShows) {
        // Runs 100 ms past the exit, so removing a show that has already finished is covered as
        // well.
        for (qint64 at = 0; at <= c.endMs + c.exitMs + 100; at += c.removalStepMs) {
            SCOPED_TRACE(testing::Message() << c.name << " removed at " << at << " ms");
            start(c.type, c.gid);
            playTo(at);
            // Near the end one or both reports may have come by now; what matters is that the
            // removal adds none.
            const int endsBefore = ends;
            show->removeGiftAnimation();
            play(kFrameMs); // the display link lets go at its next frame
            EXPECT_EQ(platform::RunLoop::main().pendingCount(), basePending);
            EXPECT_EQ(ui::LayerAnimator::shared().animatedViewCount(), 0);
            // Longer than the longest show, so anything left behind would have fired by now.
            play(20'000);
            EXPECT_EQ(ends, endsBefore);
            show.reset();
        }
    }
}

TEST_F(GiftShowsTest, ACentrePlaysLevelGiftsWithTheRegisteredShows)
{
    LQGiftCenter::resetShareGiftCenter();
    auto *centre = LQGiftCenter::shareGiftCenter();
    auto layer = std::make_shared<ui::View>(kShowFrame);
    window->addSubview(layer);
    centre->setBgView(layer);
    centre->addGiftAnimationWithModel(LQGiftAnimationModel::initWithDataDict({ { "gid", "20008" },
        { "num", 1 }, { "msgId", "m1" }, { "fromuser", QVariantMap { { "uid", "7" } } } }));
    EXPECT_NE(dynamic_cast<LQGiftLobsterAnimation *>(centre->animation()), nullptr);
    EXPECT_EQ(centre->firstBubbleView(), nullptr) << "no banner in its place";
    // The lobster needs 4750 ms and 500 ms for its exit, so 6 s covers it with its late frames.
    play(6000);
    EXPECT_EQ(centre->animation(), nullptr) << "removed once ended";
    // TearDown does not reset the shared centre, so the test does it before its layer goes.
    LQGiftCenter::resetShareGiftCenter();
}

} // namespace showstest
