/*
 * Drives a row of two title buttons, with a dot under the selected one, on a test window and a
 * stepped clock. The fixture builds the row, places it in the window and collects the indexes it
 * reports in one list. The tests tap or select from code, step to a moment with at(), then compare
 * the layout frames, which hold end values, with the presentation values, which show an animation
 * under way. Times passed to at() count from the start of a test, so they have to grow.
 */
#include "LQTitleView.h"
#include "BaseTestSupport.h"
#include "Button.h"
#include "Label.h"

#include <gtest/gtest.h>

using ui::Control;

namespace
{

class LQTitleViewTest : public basetest::ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        titles = LQTitleView::initTitleViewWithArray(
            { QStringLiteral("消息"), QStringLiteral("好友") });
        // The row has worked out its own size, so only its origin is moved here.
        titles->setFrame(QRectF(QPointF(100, 20), titles->frame().size()));
        window->addSubview(titles);
        titles->titleViewClickBlock = [this](qint64 index) { taps << index; };
        window->layoutIfNeeded();
    }
    ui::Button &button(int i) { return *titles->buttons()[size_t(i)]; }
    // A button's centre is in the row's coordinates, and the row sits at (100, 20), so the point
    // is converted to window coordinates before the tap.
    void tapTitle(int i) { window->tap(titles->convertPointTo(button(i).center(), nullptr)); }
    // Reads the place drawn at this moment; the dot's own frame would not show a slide half done.
    qreal shownDotX() { return titles->selectPoint().presentationLayer().center.x(); }

    LQTitleView::Ptr titles;
    QList<qint64> taps;
};

} // namespace

TEST_F(LQTitleViewTest, SizesItselfToTwoTitlesAndPutsTheDotUnderTheFirst)
{
    const QRectF first = button(0).frame(), second = button(1).frame();
    EXPECT_DOUBLE_EQ(first.width(), second.width());
    EXPECT_DOUBLE_EQ(second.x(), first.width() + 20);
    EXPECT_EQ(titles->frame().size(), QSizeF(2 * first.width() + 20, first.height()));
    const QRectF dot = titles->selectPoint().frame();
    EXPECT_EQ(dot.size(), QSizeF(5, 5));
    EXPECT_DOUBLE_EQ(dot.center().x(), first.center().x());
    // The dot is 5 high and starts 4 above the button's bottom edge, so it reaches 1 below it.
    EXPECT_DOUBLE_EQ(dot.top(), first.bottom() - 4);
    EXPECT_TRUE(button(0).isSelected());
    EXPECT_FALSE(button(1).isSelected());
}

TEST_F(LQTitleViewTest, TapSlidesTheDotReportsOnceAndSelectsOnlyTheTappedTitle)
{
    const qreal from = button(0).center().x(), to = button(1).center().x();
    tapTitle(1);
    EXPECT_EQ(taps, QList<qint64> { 1 });
    // The flag stays on while the dot slides and is off once the slide has ended.
    EXPECT_TRUE(titles->isClick());
    EXPECT_TRUE(button(1).isSelected());
    EXPECT_FALSE(button(0).isSelected());
    EXPECT_EQ(button(1).currentTitleColor(), QColor(Qt::white));
    EXPECT_EQ(button(0).currentTitleColor(), QColor::fromRgbF(1, 1, 1, 0.8));
    EXPECT_EQ(titles->selectedIndex(), 1);
    EXPECT_NEAR(shownScale(button(1)), 1.2, 1e-9); // the bounce starts at 1.2
    at(125);
    // The slide takes 250 ms, and ease-in-out is symmetric, so half the time means half the way.
    EXPECT_NEAR(shownDotX(), (from + to) / 2, 0.01); // ease-in-out, half way
    at(250);
    at(270);
    EXPECT_FALSE(titles->isClick());
    EXPECT_DOUBLE_EQ(shownDotX(), to);
    EXPECT_EQ(taps.size(), 1);
}

TEST_F(LQTitleViewTest, TappingTheSelectedTitleBouncesAndReportsWithoutChange)
{
    tapTitle(0);
    EXPECT_EQ(taps, QList<qint64> { 0 });
    EXPECT_TRUE(button(0).isSelected());
    EXPECT_TRUE(ui::LayerAnimator::shared().hasAnimations(button(0)));
    at(50);
    // The dot is already in place, so there is no slide to wait for, and the flag is off long
    // before 250 ms.
    EXPECT_FALSE(titles->isClick());
}

TEST_F(LQTitleViewTest, SelectionFromCodeWaitsForTheSlideAndNeverReports)
{
    tapTitle(1);
    at(100);
    titles->setSelectedTitleViewButton(0); // during the slide: dropped
    EXPECT_TRUE(button(1).isSelected());
    // The slide begun by the tap at 0 ended at 250, so from here on a selection from code is
    // accepted.
    at(400);
    titles->setSelectedTitleViewButton(2); // no such title
    EXPECT_EQ(titles->selectedIndex(), 1);
    titles->setSelectedTitleViewButton(0);
    EXPECT_TRUE(button(0).isSelected());
    EXPECT_FALSE(button(1).isSelected());
    EXPECT_EQ(titles->selectedIndex(), 0);
    at(700);
    EXPECT_DOUBLE_EQ(shownDotX(), button(0).center().x());
    // Just the opening tap was reported; the selections made from code added nothing.
    EXPECT_EQ(taps, QList<qint64> { 1 });
}

TEST_F(LQTitleViewTest, SwitchesHideTheDotAndStopTheBounce)
{
    titles->setIsShowSlider(false);
    titles->setIsShakeAnimation(false);
    // The switches are followed by a layout pass before the dot is read.
    window->layoutIfNeeded();
    EXPECT_TRUE(titles->selectPoint().isHidden());
    tapTitle(1);
    EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(button(1)));
    EXPECT_EQ(taps, QList<qint64> { 1 });
    EXPECT_TRUE(button(1).isSelected());
}

TEST_F(LQTitleViewTest, NoTitlesBuildNothing)
{
    auto empty = LQTitleView::initTitleViewWithArray({});
    EXPECT_TRUE(empty->buttons().empty());
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->frame().size(), QSizeF(0, 0));
    // With no titles even index 0 is out of range, and the call must leave the index as it was.
    empty->setSelectedTitleViewButton(0);
    EXPECT_EQ(empty->selectedIndex(), 0);
}

TEST_F(LQTitleViewTest, ALayoutPassLeavesNothingToLayOutOrRedrawNextFrame)
{
    const ui::Label &title = *button(0).titleLabel();
    // This number changes when the label is drawn again, so an equal number after the pass means
    // that the layout caused no redraw.
    const quint64 drawn = title.displayGeneration();
    const QRectF frame = titles->frame();
    titles->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_FALSE(titles->needsLayout());
    EXPECT_EQ(title.displayGeneration(), drawn);
    EXPECT_EQ(titles->frame(), frame);
}
