/*
 * Checks a bar of text buttons with an underline that slides to the selected one, plus an optional
 * image button at the right. Selections from code and taps both end in the same callback, whose
 * indices the fixture collects in order. Layout is read from the frames at rest, and the slide
 * from the presentation layer as the clock moves.
 */
#include "LQSegmentControlView.h"
#include "BaseTestSupport.h"
#include "Button.h"

#include <gtest/gtest.h>

namespace
{

class LQSegmentControlViewTest : public basetest::ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        bar = std::make_shared<LQSegmentControlView>(QRectF(0, 64, 375, 40),
            QStringList { QStringLiteral("热门"), QStringLiteral("最新"), QStringLiteral("附近"),
                QStringLiteral("关注") });
        window->addSubview(bar);
        bar->SELECTITEMBLOCK = [this](qint64 index) { reports << index; };
    }
    ui::Button &item(int i) { return *bar->itemBtns()[size_t(i)]; }
    // Sends the tap through the window at the view's centre, so hit testing is covered as well as
    // the button's action.
    void tap(ui::View &view) { window->tap(view.convertPointTo(view.bounds().center(), nullptr)); }
    // Where the line is drawn at this moment. Its plain centre jumps to the target as soon as the
    // slide starts, so it cannot show progress.
    qreal shownLineX() { return bar->underLine().presentationLayer().center.x(); }

    LQSegmentControlView::Ptr bar;
    QList<qint64> reports;
};

ui::Image square(const QColor &color)
{
    QImage bitmap(20, 20, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(color);
    return ui::Image(bitmap, 2);
}

} // namespace

TEST_F(LQSegmentControlViewTest, CentresTheRowAndSitsTheUnderlineOnTheBottomEdge)
{
    qreal total = 0;
    for (int i = 0; i < 4; ++i)
        total += item(i).frame().width();
    EXPECT_DOUBLE_EQ(bar->btnTotalLength(), total);
    // The row is the four widths plus three gaps of 9, centred on 187.5. With widths adding up to
    // 160 it would start at 187.5 - 80 - 13.5 = 94.
    EXPECT_DOUBLE_EQ(item(0).frame().x(), 375.0 / 2 - total / 2 - 3 * 9.0 / 2);
    for (int i = 1; i < 4; ++i)
        EXPECT_DOUBLE_EQ(item(i).frame().x(), item(i - 1).frame().right() + 9);
    EXPECT_DOUBLE_EQ(item(3).frame().right() - item(0).frame().x(), total + 27);
    EXPECT_DOUBLE_EQ(item(0).center().y(), 20);
    const QRectF line = bar->underLine().frame();
    EXPECT_DOUBLE_EQ(line.bottom(), 40);
    EXPECT_DOUBLE_EQ(line.height(), 3);
    // The line is inset by 2 points on both sides, hence 4 narrower than its button.
    EXPECT_DOUBLE_EQ(line.x(), item(0).frame().x() + 2);
    EXPECT_DOUBLE_EQ(line.width(), item(0).frame().width() - 4);
    EXPECT_EQ(bar->underLine().backgroundColor(), QColor(0xf9, 0xc2, 0x0a));
    EXPECT_TRUE(item(0).isSelected());
    EXPECT_EQ(bar->backgroundColor(), QColor(Qt::white));
}

TEST_F(LQSegmentControlViewTest, SelectingFromCodeActsLikeATap)
{
    // Read before the selection, because the line's own centre moves to the new place at once.
    const qreal from = bar->underLine().center().x();
    bar->setSelectedItem(2);
    EXPECT_EQ(reports, QList<qint64> { 2 });
    EXPECT_TRUE(item(2).isSelected());
    EXPECT_FALSE(item(0).isSelected());
    EXPECT_NEAR(shownScale(item(2)), 1.05, 1e-9); // the bounce's first key frame
    const qreal to = item(2).center().x();
    EXPECT_DOUBLE_EQ(bar->underLine().center().x(), to);
    at(100);
    // Halfway in place after 100 ms, at the end by 200: the plain slide has no overshoot, unlike
    // the spring tested below.
    EXPECT_NEAR(shownLineX(), (from + to) / 2, 0.01);
    at(200);
    at(220);
    EXPECT_DOUBLE_EQ(shownLineX(), to);

    tap(item(1));
    EXPECT_EQ(reports, (QList<qint64> { 2, 1 }));
    EXPECT_TRUE(item(1).isSelected());
    EXPECT_FALSE(item(2).isSelected());
    // Tapping the selected button again still reports its index and keeps it selected.
    tap(item(1));
    EXPECT_EQ(reports, (QList<qint64> { 2, 1, 1 }));
    EXPECT_TRUE(item(1).isSelected());
    // Four buttons have the indices 0 to 3, so 7 is ignored and nothing is reported.
    bar->setSelectedItem(7);
    EXPECT_EQ(reports.size(), 3);
}

TEST_F(LQSegmentControlViewTest, SpringSlideOvershootsAndRestsAfterHalfASecond)
{
    bar->setIsAnimatedSlide(true);
    const qreal to = item(3).center().x();
    bar->setSelectedItem(3);
    qreal farthest = 0;
    // Samples every 10 ms and keeps the largest x, since the moment of the overshoot is not fixed
    // by the test.
    for (qint64 ms = 0; ms <= 480; ms += 10) {
        at(ms);
        farthest = std::max(farthest, shownLineX());
    }
    EXPECT_GT(farthest, to + 10);
    at(520);
    EXPECT_DOUBLE_EQ(shownLineX(), to);
}

TEST_F(LQSegmentControlViewTest, ImageButtonReports55AndLeavesTheSelection)
{
    bar->setRightButtonImage(square(Qt::red));
    const QRectF placed = bar->rightBtn().frame();
    // Placed 5 points from the right edge: 375 - 40 - 5 = 330.
    EXPECT_EQ(placed, QRectF(375 - 40 - 5, 0, 40, 40));
    tap(bar->rightBtn());
    // The image button reports the fixed value 55 in place of an index; callers must tell it apart
    // from the items, and the underline does not move.
    EXPECT_EQ(reports, QList<qint64> { 55 });
    EXPECT_TRUE(item(0).isSelected());
    EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(bar->underLine()));

    const ui::Image blue = square(Qt::blue);
    bar->setRightButtonImage(blue);
    EXPECT_EQ(bar->rightBtn().frame(), placed);
    EXPECT_EQ(bar->rightBtn().image(), blue);
    // Counts by address to prove that a second image reuses the button and does not add another on
    // top.
    const auto count = std::count_if(bar->subviews().begin(), bar->subviews().end(),
        [&](const auto &v) { return v.get() == &bar->rightBtn(); });
    EXPECT_EQ(count, 1);
}

TEST_F(LQSegmentControlViewTest, WithoutItemsOnlyTheImageButtonWorks)
{
    auto empty = std::make_shared<LQSegmentControlView>(QRectF(0, 200, 375, 40), QStringList {});
    window->addSubview(empty);
    QList<qint64> got;
    empty->SELECTITEMBLOCK = [&](qint64 index) { got << index; };
    EXPECT_TRUE(empty->itemBtns().empty());
    EXPECT_TRUE(empty->subviews().empty());
    // With no items there is no index 0 to select; the list below holds just the 55, so this call
    // reported nothing.
    empty->setSelectedItem(0);
    empty->setRightButtonImage(square(Qt::red));
    tap(empty->rightBtn());
    EXPECT_EQ(got, QList<qint64> { 55 });
}
