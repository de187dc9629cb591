/*
 * Tests how a progress ring turns its model into a fill, a label with the missing points and, once
 * complete holds a bag id, a red packet bag. Replies and taps go through
 * setupProgressActivityWithModel, where the flag marks a tap, and pushes go through
 * updateWithModel, which takes effect only after a first reply. The fixture places the ring in a
 * corner view and gives it the overlay as host for its bags. The fill is checked by reading
 * snapshot pixels, and the bag's countdown by stepping time with advance.
 */
#include "ActivityTestSupport.h"
#include "Label.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQRedPacketView.h"
#include "ShapeLayer.h"
#include "Snapshot.h"

#include <cmath>

namespace
{

using activitytest::ActivityTest;

std::shared_ptr<N_LQLiveProgressActivityModel> ring(const QVariantMap &fields)
{
    QVariantMap all { { "title", "红包雨" }, { "icon", "activity/ring.png" },
        { "processcode", "1" } };
    // Inserting a map overwrites equal keys, so the caller's fields win over the defaults above.
    all.insert(fields);
    return LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(all);
}

// Holds a ring in its corner, which puts it at (390, 195) in the overlay: the corner's 130 plus
// the ring's own 65 downwards.
class ProgressTest : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        corner = std::make_shared<ui::View>(QRectF(390, 130, 60, 125));
        overlay->addSubview(corner);
        // The 60 by 60 size matters to the pixel helpers, which take 30 as both centre and radius.
        view = std::make_shared<N_LQLiveProgressActivityView>(QRectF(0, 65, 60, 60));
        corner->addSubview(view);
        // Bags are laid into this view; without a host the ring lays none.
        view->setRedPacketBGView(overlay);
    }
    // The ring's drawn alpha at an angle (degrees clockwise from the top).
    int ringAlphaAt(double degrees)
    {
        const QImage image = ui::snapshot(*view, 2);
        const double rad = degrees * M_PI / 180;
        const double r = 30 - 1.5; // on the ring line
        const QPointF at(30 + r * std::sin(rad), 30 - r * std::cos(rad));
        return qAlpha(image.pixel((at * 2).toPoint()));
    }
    // Turns an angle into a point on the ring line, 28.5 from the centre. Sine goes to x and minus
    // cosine to y, because y grows downwards and 0 degrees is the top. The snapshot has two pixels
    // per point, so 90 degrees gives the point (58.5, 30) and the pixel (117, 60).
    QColor ringColorAt(double degrees)
    {
        const QImage image = ui::snapshot(*view, 2);
        const double rad = degrees * M_PI / 180;
        const QPointF at(30 + 28.5 * std::sin(rad), 30 - 28.5 * std::cos(rad));
        return image.pixelColor((at * 2).toPoint());
    }

    std::shared_ptr<ui::View> corner;
    std::shared_ptr<N_LQLiveProgressActivityView> view;
};

// The progress is num / total without a clamp, so 150 of 100 reads 1.5, and the label is total -
// num, here -50. A total that is zero, empty or negative gives progress 0, while the label still
// subtracts: -10 - 30 is -40. Text that is no number counts as 0. The last case is beyond 32 bits
// and must still come out as 1 missing.
TEST_F(ProgressTest, FillAndMissingPointsFollowNumAndTotal)
{
    struct Case {
        QString num;
        QString total;
        double progress; // clamped when drawn
        QString label;
    };
    const Case cases[] = {
        { "30", "100", 0.3, "还差70" },
        { "0", "100", 0, "还差100" },
        { "150", "100", 1.5, "还差-50" },
        { "30", "0", 0, "还差-30" },
        { "30", "", 0, "还差-30" },
        { "30", "-10", 0, "还差-40" },
        { "abc", "100", 0, "还差100" },
        { "9000000000", "9000000001", 9000000000.0 / 9000000001.0, "还差1" },
    };
    for (const Case &c : cases) {
        view->setupProgressActivityWithModel(
            ring({ { "num", c.num }, { "total", c.total }, { "complete", "0" } }), false);
        const std::string label = (c.num + "/" + c.total).toStdString();
        EXPECT_FALSE(view->isHidden()) << label;
        // NaN would fail the comparison below as well; this line tells that failure apart from a
        // merely wrong ratio.
        EXPECT_FALSE(std::isnan(view->progress())) << label;
        EXPECT_DOUBLE_EQ(view->progress(), c.progress) << label;
        EXPECT_EQ(view->tipLabel().text(), c.label) << label;
        EXPECT_FALSE(view->tipLabel().isHidden()) << label;
        EXPECT_TRUE(view->redPacketImageView().isHidden()) << label;
    }
}

// A progress of 0.3 covers 0.3 * 360 = 108 degrees, so the ring is dark at 100 and not at 120.
TEST_F(ProgressTest, TheWedgeFillsClockwiseFromTheTop)
{
    const QColor dark("#212223");
    // Compares the red channel only, within 29 of the fill's 33, and asks for a nearly opaque
    // pixel.
    auto isDark
        = [&](const QColor &c) { return std::abs(c.red() - dark.red()) < 30 && c.alpha() > 200; };
    view->setProgress(0);
    EXPECT_FALSE(isDark(ringColorAt(45)));
    EXPECT_FALSE(isDark(ringColorAt(300)));
    view->setProgress(0.3);
    EXPECT_TRUE(isDark(ringColorAt(20)));
    EXPECT_TRUE(isDark(ringColorAt(100)));
    EXPECT_FALSE(isDark(ringColorAt(120)));
    EXPECT_FALSE(isDark(ringColorAt(300))) << "the fill runs clockwise, not back from the top";
    view->setProgress(1);
    for (double at : { 10.0, 100.0, 200.0, 350.0 })
        EXPECT_TRUE(isDark(ringColorAt(at))) << at;
    // Comes right after a full ring, so a wedge left from the last value would show at 20 degrees.
    view->setProgress(std::nan(""));
    EXPECT_FALSE(isDark(ringColorAt(20)));
}

// The call without the flag has to come first, since a toast from the other call would spoil the
// empty check.
TEST_F(ProgressTest, TheTipToastShowsOnlyWithTheFlag)
{
    view->setupProgressActivityWithModel(ring({ { "num", "30" }, { "total", "100" } }), false);
    EXPECT_TRUE(toastText().isEmpty());
    view->setupProgressActivityWithModel(ring({ { "num", "30" }, { "total", "100" } }), true);
    EXPECT_EQ(toastText(), "能量未满，还差70积分才可召唤");
}

TEST_F(ProgressTest, ABagIdIsLaidOnceByRepliesAndPushesAndAgainByATapUnlessOneIsOnShow)
{
    // Builds a new model at each call, so what the calls below share is the bag id and not the
    // object.
    const auto full = [] {
        return ring({ { "num", "100" }, { "total", "100" }, { "complete", "12" } });
    };
    view->setupProgressActivityWithModel(full(), false);
    ASSERT_TRUE(view->redPacketView());
    EXPECT_FALSE(view->redPacketImageView().isHidden()) << "the slogan";
    EXPECT_TRUE(view->tipLabel().isHidden());
    auto *first = view->redPacketView();
    EXPECT_EQ(first->bid(), "12");
    EXPECT_EQ(first->superview(), overlay.get());
    // Takes the bag off show at once. The next two calls are then held back by the known id alone,
    // not by a bag still in view.
    first->dismissSelfWithAnimate(false);

    view->setupProgressActivityWithModel(full(), false);
    view->updateWithModel(full());
    EXPECT_EQ(view->redPacketView(), first) << "the same id is not laid again";

    view->setupProgressActivityWithModel(full(), true);
    auto *second = view->redPacketView();
    EXPECT_NE(second, first) << "a tap lays it again";
    view->setupProgressActivityWithModel(full(), true);
    EXPECT_EQ(view->redPacketView(), second) << "not while one is on show";

    auto next = full();
    // Even a new id does not replace a bag that is on show.
    next->complete = "13";
    view->updateWithModel(next);
    EXPECT_EQ(view->redPacketView(), second) << "a bag on show stays";
}

// Three things are each enough to stop a bag: no live room, no first reply and no host view.
// Without a live room the progress is still set, but no countdown starts.
TEST_F(ProgressTest, NoBagOutsideALiveRoomWithoutAHostOrBeforeAnyModel)
{
    living = false;
    view->setupProgressActivityWithModel(
        ring({ { "num", "1" }, { "total", "1" }, { "complete", "12" } }), false);
    EXPECT_DOUBLE_EQ(view->progress(), 1);
    EXPECT_FALSE(view->redPacketView());
    EXPECT_FALSE(view->hasRedPacketTimer());

    living = true;
    auto fresh = std::make_shared<N_LQLiveProgressActivityView>(QRectF(0, 65, 60, 60));
    corner->addSubview(fresh);
    fresh->setHidden(true); // as the corner makes it
    fresh->setRedPacketBGView(overlay);
    // A push to a ring that has no model yet is dropped whole: no bag, still hidden, and no model
    // kept.
    fresh->updateWithModel(ring({ { "num", "1" }, { "total", "1" }, { "complete", "12" } }));
    EXPECT_FALSE(fresh->redPacketView()) << "a push before any reply lays no bag";
    EXPECT_TRUE(fresh->isHidden());
    EXPECT_FALSE(fresh->model());

    fresh->setRedPacketBGView({});
    fresh->setupProgressActivityWithModel(
        ring({ { "num", "1" }, { "total", "1" }, { "complete", "12" } }), false);
    EXPECT_FALSE(fresh->redPacketView());
}

// exptime is in seconds and the timer in milliseconds, so "60" gives 60000. Zero, negative, empty
// and unreadable values fall back to 300 seconds.
TEST_F(ProgressTest, TheBagTimerRunsExptimeOr300Seconds)
{
    const std::pair<QString, qint64> cases[]
        = { { "60", 60000 }, { "0", 300000 }, { "-5", 300000 }, { "", 300000 }, { "x", 300000 } };
    int expired = 0;
    view->redPacketTimeOutHander = [&expired] { ++expired; };
    int bag = 20;
    for (const auto &[exptime, ms] : cases) {
        // Clears the bag of the round before; one still on show would keep the next from being
        // laid.
        view->cleanRedPacketView();
        // Each round needs a new bag id, 21 to 25, because a reply does not lay the same id twice.
        view->setupProgressActivityWithModel(
            ring({ { "num", "1" }, { "total", "1" }, { "complete", QString::number(++bag) },
                { "exptime", exptime } }),
            false);
        EXPECT_EQ(view->redPacketTimerMs(), ms) << exptime.toStdString();
        // Stops one millisecond short and then steps the last one, so the timer must end exactly
        // at its time.
        advance(ms - 1);
        EXPECT_TRUE(view->hasRedPacketTimer());
        advance(1);
        EXPECT_FALSE(view->hasRedPacketTimer());
    }
    EXPECT_EQ(expired, int(std::size(cases)));
}

// A complete of "0" after a full ring stops the countdown and brings back the 20 percent fill and
// its label, but the bag already laid stays on show for the user to open.
TEST_F(ProgressTest, APushBackToFillingStopsTheTimerAndKeepsTheBag)
{
    view->setupProgressActivityWithModel(
        ring({ { "num", "1" }, { "total", "1" }, { "complete", "12" } }), false);
    ASSERT_TRUE(view->hasRedPacketTimer());
    view->updateWithModel(ring({ { "num", "20" }, { "total", "100" }, { "complete", "0" } }));
    EXPECT_FALSE(view->hasRedPacketTimer());
    EXPECT_DOUBLE_EQ(view->progress(), 0.2);
    EXPECT_EQ(view->tipLabel().text(), "还差80");
    EXPECT_TRUE(view->redPacketView()->isOnShow());
    EXPECT_TRUE(toastText().isEmpty());
}

} // namespace
