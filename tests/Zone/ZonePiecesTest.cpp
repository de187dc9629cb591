// The level bar and its progress rule, the header's texts and the popup's
// grid, on the hand-driven clock.
#include "BaseTestSupport.h"
#include "ImageView.h"
#include "LQGiftsBoxCollectionViewCell.h"
#include "LQGiftsBoxView.h"
#include "LQGuardListTableViewCell.h"
#include "LQRankProgressView.h"
#include "LQZoneDetailView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ZonePiecesTest : public basetest::ViewTest
{
protected:
    // Reads the width as drawn at this moment of the animation. The view's own frame already holds
    // the end value, so the frame cannot show how far the bar has come.
    qreal shownWidth(const ui::View &view) { return view.presentationLayer().bounds.width(); }
};

} // namespace

// The bar is 202 by 12 and the track keeps 1 point free on each side, which leaves 200 by 10 when
// full and a width of 100 at one half.
TEST_F(ZonePiecesTest, TheBarFillsOverAThirdOfASecondInsideItsBackground)
{
    auto bar = std::make_shared<LQRankProgressView>(QRectF(0, 0, 202, 12));
    window->addSubview(bar);
    at(1000);
    EXPECT_DOUBLE_EQ(bar->trackView()->frame().width(), 0);
    bar->setProgress(0.5);
    const qint64 start = platform::RunLoop::main().nowMs();
    EXPECT_DOUBLE_EQ(bar->trackView()->frame().width(), 100) << "the model takes the end at once";
    // Half of the 350 ms. The limits are wide on purpose of the check: they prove the width is on
    // its way from 0 to 100 without fixing the curve.
    at(start + 175);
    const qreal midway = shownWidth(*bar->trackView());
    EXPECT_GT(midway, 5);
    EXPECT_LT(midway, 95);
    at(start + 350);
    EXPECT_NEAR(shownWidth(*bar->trackView()), 100, 0.01);
    bar->setProgress(1);
    at(start + 800);
    EXPECT_EQ(bar->trackView()->frame(), QRectF(1, 1, 200, 10)) << "1 point inside on every side";
    // Going back to zero must empty the track as well, so the width follows progress in both
    // directions.
    bar->setProgress(0);
    at(start + 1300);
    EXPECT_DOUBLE_EQ(bar->trackView()->frame().width(), 0);
}

// The usual result is (cur - last) / (next - last), held between 0 and 1: 35000 between 30000 and
// 40000 gives 5000 / 10000 = 0.5. With a span of zero or less there is no fraction to take, and
// reaching next decides between full and empty. For 900, 1000, 800 the division would give 0.5,
// but 900 is past 800, so the bar is full.
TEST(LevelProgressRule, IsAFractionOfTheLevelsSpanClampedToTheBar)
{
    struct Case {
        qint64 cur, last, next;
        double progress;
    };
    const Case cases[] = {
        { 35000, 30000, 40000, 0.5 },
        { 30000, 30000, 40000, 0 },
        { 45000, 30000, 40000, 1 }, // past the next level: full, not more
        { 20000, 30000, 40000, 0 }, // below the last level: empty, never a negative fill
        { 500, 500, 500, 1 }, // no span left and reached: full, no division by zero
        { 400, 500, 500, 0 }, // no span and not reached: empty
        { 900, 1000, 800, 1 }, // a span below zero, past next
        { 700, 1000, 800, 0 },
    };
    for (const Case &c : cases) {
        const double progress = LQRankProgressView::levelProgress(c.cur, c.last, c.next);
        EXPECT_TRUE(std::isfinite(progress)) << c.cur << " " << c.last << " " << c.next;
        EXPECT_DOUBLE_EQ(progress, c.progress) << c.cur << " " << c.last << " " << c.next;
    }
}

TEST(ZoneHeaderTexts, SexAgePlaceUidAndHours)
{
    struct Case {
        QVariantMap record;
        QString sexAge;
    };
    // An age of 0 or a missing one is left out, and a sex that is missing reads like 0. A place
    // that is missing adds nothing, unlike an empty one.
    const Case cases[] = {
        { { { "sex", "1" }, { "age", "24" }, { "addr", "杭州" } }, "帅哥 24 杭州" },
        { { { "sex", "0" }, { "age", "0" } }, "美女" },
        { { { "sex", "1" }, { "addr", "" } }, "帅哥 " }, // an empty place still adds its space
        { { { "age", "3" } }, "美女 3" },
    };
    for (const Case &c : cases) {
        LQZoneInfosModel model;
        model.setValueWithDict(c.record);
        EXPECT_EQ(LQZoneDetailView::sexAgeText(model), c.sexAge) << c.sexAge.toStdString();
    }
    auto zone = std::make_shared<LQZoneInfosModel>();
    // No model, and a uid that is the text (null), both leave the label without a number.
    EXPECT_EQ(LQZoneDetailView::uidText(nullptr), "耀号:");
    zone->uid = "(null)";
    EXPECT_EQ(LQZoneDetailView::uidText(zone), "耀号:");
    zone->uid = "10001";
    EXPECT_EQ(LQZoneDetailView::uidText(zone), "耀号:10001");
    // Seconds become hours with one decimal: 5400 / 3600 = 1.5. Empty text counts as zero.
    EXPECT_EQ(LQZoneDetailView::hoursText("5400"), "1.5");
    EXPECT_EQ(LQZoneDetailView::hoursText(""), "0.0");
}

// These are static helpers, so the rules are checked without building a view. An unmarked guard
// gets an empty image name, and a null count is shown as x0 instead of a bare x.
TEST(ZoneListRows, GuardMarksGiftCountsAndTheGrid)
{
    EXPECT_EQ(LQGuardListTableViewCell::flagImageName("1"), "zone_guardlist_guiren");
    EXPECT_EQ(LQGuardListTableViewCell::flagImageName("2"), "zone_guardlist_guard");
    EXPECT_EQ(LQGuardListTableViewCell::flagImageName("0"), "");
    EXPECT_EQ(LQGiftsBoxCollectionViewCell::countText("12"), "x12");
    EXPECT_EQ(LQGiftsBoxCollectionViewCell::countText(QString()), "x0");
    EXPECT_EQ(LQGiftsBoxView::itemSize(330), QSizeF(75, 95));
}
