/*
 * Checks the gift banners on screen: the row of digit pictures for a count, the banner that slides
 * in, pops and leaves by itself, the badge for newcomers, and the coloured text of a broadcast.
 * Each test starts from a reset data store and an installed gift catalogue. The banner tests build
 * a view that is in the window but not yet shown, adjust it, call showView() and then move time by
 * hand. Appearance and removal come back as state numbers in a list, so both their order and their
 * number can be compared.
 */
#include "GiftTestSupport.h"
#include "ImageView.h"
#include "LQFillImageButton.h"
#include "LQGiftNumberView.h"
#include "LQGlobalGiftAnimation.h"
#include "LQNameLevelView.h"
#include "Label.h"

#include <gtest/gtest.h>

namespace
{

class GiftBannersTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LQCacheDataShare::resetShareStore();
        // The test data names a gift by its gid alone, so the catalogue must be in place before a
        // banner is built.
        gifttest::installCatalogue();
    }
    void TearDown() override
    {
        // The animator is shared by all tests, so animations still running are dropped before the
        // window goes away; otherwise they would run on into the next test.
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }
    // Leaves showing the view to the caller, so that scales and model fields can still be changed.
    // The states are appended to the caller's list in the order they are reported: 0 when the pop
    // has ended, 1 on removal.
    LQGiftNormalAnimation::Ptr banner(const QString &num, QList<int> *reports)
    {
        auto view = std::make_shared<LQGiftNormalAnimation>(QRectF(0, 133, 240, 57));
        window->addSubview(view);
        view->dataModel = LQGiftAnimationModel::initWithDataDict(
            { { "gid", "101" }, { "num", num }, { "msgId", "m" },
                { "fromuser",
                    QVariantMap { { "uid", "7" }, { "nickname", "阿七" }, { "level", "3" } } } });
        view->ViewAppearBlock = [reports](int state) { *reports << state; };
        return view;
    }
    void step(qint64 ms)
    {
        // Time moves first and the animator is updated after it, so animations that end within the
        // step report before step() returns.
        advance(ms);
        ui::LayerAnimator::shared().update();
    }
};

TEST_F(GiftBannersTest, CountShowsAnXAndItsDigitsAddingSlotsAsNeeded)
{
    LQGiftNumberView count(QRectF(0, 0, 50, 25));
    EXPECT_EQ(count.numberViewArray().size(), LQGiftNumberView::kInitialSlots);
    count.setupWithNumber("12345");
    // One slot for the x and five for the digits. The sixth begins at 90, which makes 18 for each
    // slot before it.
    ASSERT_EQ(count.numberViewArray().size(), 6);
    EXPECT_DOUBLE_EQ(count.numberViewArray().last()->x(), 90);
    EXPECT_EQ(count.numberViewArray().first()->image(), ui::Image::named("send_gifts_x"));
    EXPECT_EQ(count.numberViewArray().at(5)->image(), ui::Image::named("send_gifts_number5"));
    // Uses slots 0 to 2 only. Slot 2 loses its picture, while slot 3 still has the 3 of "12345".
    // The slash is the character just before 0, so it tests the lower edge of the digit range.
    count.setupWithNumber("7/");
    EXPECT_TRUE(count.numberViewArray().at(2)->image().isNull()) << "no picture for a non-digit";
    EXPECT_EQ(count.numberViewArray().at(3)->image(), ui::Image::named("send_gifts_number3"))
        << "slots after keep theirs";
    EXPECT_EQ(count.imageViewAtIndex(-1), nullptr);
    EXPECT_EQ(count.imageViewAtIndex(8), nullptr);
}

TEST_F(GiftBannersTest, BannerPopsThenReportsAndLeavesAfterThreeSeconds)
{
    QList<int> reports;
    auto view = banner("1", &reports);
    view->showView();
    EXPECT_TRUE(view->isAppearing());
    // 590 ms is just short of the 600 ms that slide and pop take together; the next 40 ms pass
    // that point and bring the report.
    step(250 + 340);
    EXPECT_TRUE(reports.isEmpty()) << "slide 0.25 s, then a 0.35 s pop";
    step(40);
    EXPECT_EQ(reports, QList<int>({ 0 }));
    EXPECT_FALSE(view->isAppearing());
    // Brings the total to 3260 ms: the three seconds after which the banner leaves, and 260 ms for
    // it to slide out.
    step(3000 - 630 + 260);
    EXPECT_EQ(reports, QList<int>({ 0, 1 }));
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(view->dataModel, nullptr);

    QList<int> replaced;
    auto second = banner("2", &replaced);
    second->showView();
    // Removal without animation reports 1 at once, while the pop is still under way, so here the 1
    // comes before the 0. The 4000 ms that follow also cover the automatic removal, which must not
    // report again.
    second->removeViewWithAnimated(false);
    EXPECT_EQ(replaced, QList<int>({ 1 }));
    step(4000);
    EXPECT_EQ(replaced, QList<int>({ 1, 0 })) << "the pop still ends; no second removal report";
}

TEST_F(GiftBannersTest, CountRestsLeftOfItsPlaceByTheRestingScale)
{
    const struct {
        qreal normal;
        qreal shift;
    } cases[] = { { 1.0, 20 }, { 1.3, 10 }, { 1.6, 0 } };
    // The shift falls evenly from 20 at scale 1.0 to 0 at 1.6; 1.3 lies halfway and gives 10.
    for (const auto &c : cases) {
        QList<int> reports;
        auto view = banner("2", &reports);
        view->normalScale = c.normal;
        view->biggestScale = 0;
        view->showView();
        // Updates without moving time, so the presentation layer shows the first value of the pop,
        // while transform() gives the value set on the view itself.
        ui::LayerAnimator::shared().update();
        const QPointF home = view->numberViewHome();
        EXPECT_DOUBLE_EQ(view->numberView()->center().x(), home.x() - c.shift) << c.normal;
        EXPECT_DOUBLE_EQ(view->numberView()->presentationLayer().transform.m11(), 2.5)
            << "0 pops from 2.5";
        step(400);
        EXPECT_DOUBLE_EQ(view->numberView()->transform().m11(), c.normal);
        view->removeViewWithAnimated(false);
    }
}

TEST_F(GiftBannersTest, NewcomerShowsTheNewcomerBadge)
{
    QList<int> reports;
    auto view = banner("1", &reports);
    // Set before showView(), which puts the badge in place.
    view->dataModel->fromIsNew = "1";
    view->showView();
    ASSERT_NE(view->nameLevelView()->levelButton(), nullptr);
    EXPECT_EQ(view->nameLevelView()->levelButton()->image(ui::Control::Normal),
        ui::Image::named("icon_newer"));
    EXPECT_EQ(view->giftNameLabel()->text(), "玫瑰");
}

TEST_F(GiftBannersTest, BroadcastMarksAreColouredOnlyWhenWellFormed)
{
    auto global
        = LQGiftAnimation::animationWithType(LQGiftAnimation::Global, QRectF(0, 133, 375, 267));
    window->addSubview(global);
    // "0123456789"; each mark with its colour, and whether it colours.
    const QVariantList marks = { "0-1", "3", "8-12", "x-2", "6-5", "4-4", "7-7", 5 };
    const QVariantList colors
        = { "ff0000", "00ff00", "0000ff", "ff0000", "ff0000", "nonsense", "ffff00" };
    global->setupAnimationDict(
        { { "info",
              QVariantMap { { "content", "0123456789" }, { "gid", 20020 },
                  { "tips", QVariantMap { { "mark", marks }, { "color", colors } } } } },
            { "user", QVariantMap { { "level", "3" } } } });
    const ui::AttributedString &text = global->giftMessageLabel()->attributedText();
    // Uncoloured characters must be explicitly white: one with no colour at all becomes an invalid
    // QColor and does not match.
    const struct {
        int at;
        QColor color;
    } cases[] = { { 0, QColor("#ff0000") }, { 1, QColor("#ff0000") }, { 2, Qt::white },
        { 3, QColor("#00ff00") }, { 8, Qt::white }, { 6, Qt::white }, { 4, Qt::white },
        { 7, QColor("#ffff00") }, { 5, Qt::white } };
    for (const auto &c : cases)
        EXPECT_EQ(text.attributesAt(c.at).foregroundColor.value_or(QColor()), c.color) << c.at;
    EXPECT_FALSE(static_cast<LQGlobalGiftAnimation &>(*global).giftImageView()->image().isNull())
        << "a numeric gid 20020 still names the cupid";

    auto bare
        = LQGiftAnimation::animationWithType(LQGiftAnimation::Global, QRectF(0, 133, 375, 267));
    // Has neither content, marks nor user, so the setup must cope with each of them missing.
    bare->setupAnimationDict({ { "info", QVariantMap { { "gid", "20008" } } } });
    EXPECT_EQ(bare->giftMessageLabel()->text(), "")
        << "a broadcast without text shows an empty line";
    EXPECT_TRUE(static_cast<LQGlobalGiftAnimation &>(*bare).giftImageView()->image().isNull());
}

} // namespace
