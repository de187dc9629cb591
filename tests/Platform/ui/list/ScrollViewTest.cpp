/*
 * Checks how a scroll view turns touches, wheel steps and calls from code into a content offset,
 * and what its delegate hears meanwhile. Input moves the content first, then the test clock runs
 * the momentum, spring or animation, and the result is compared with the resting range given by
 * content size, insets and frame. The recording delegate keeps call names in order, and the
 * expected lists name a run of didScroll once. One fixture holds a tall list whose offset rests
 * between 0 and 1333, the other a pager of three 375-point pages.
 */
#include "ScrollTestSupport.h"

#include "Responder.h"

using namespace uitest;
using ui::ScrollView;

namespace
{

class ScrollViewTest : public ScrollTest
{
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        scroll = add<ScrollView>(QRectF(0, 0, 375, 667));
        scroll->setContentSize(QSizeF(375, 2000));
        scroll->setDelegate(&recorder);
    }
    std::shared_ptr<ScrollView> scroll;
    RecordingScrollDelegate recorder;
};

TEST_F(ScrollViewTest, FlickScrollsOnWithMomentumAndComesToRest)
{
    drag({ 200, 500 }, { 200, 300 });
    const qreal released = scroll->contentOffset().y();
    // The finger travels 200 points but the first stretch goes by before the pan begins, so the
    // content lags a little behind it.
    EXPECT_GT(released, 150);
    EXPECT_TRUE(scroll->isDecelerating());

    advance(100);
    const qreal shortlyAfter = scroll->contentOffset().y();
    // More than 50 points in 100 ms is a speed above 0.5 points per ms, the same bound the
    // reported velocity has to pass at the end of this test.
    EXPECT_GT(shortlyAfter, released + 50) << "momentum carries the content on";

    advance(6000);
    EXPECT_FALSE(scroll->isDecelerating());
    const qreal rest = scroll->contentOffset().y();
    EXPECT_GT(rest, shortlyAfter);
    EXPECT_LE(rest, scroll->maximumContentOffset().y());
    EXPECT_EQ(recorder.calls,
        (QStringList { "willBeginDragging", "didScroll", "willEndDragging",
            "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
            "didEndDecelerating" }));
    // The finger moves up, so its y falls while the offset grows. The velocity follows the
    // offset's sign, not the finger's.
    EXPECT_GT(recorder.lastVelocity.y(), 0.5) << "points per ms, positive towards the end";
}

TEST_F(ScrollViewTest, PullPastTheTopRubberBandsAndBouncesBack)
{
    dragAndHold({ 200, 100 }, { 200, 300 });
    // The finger moved 190 pt after the pan began; the content follows less.
    const qreal pulled = scroll->contentOffset().y();
    EXPECT_LT(pulled, -40);
    EXPECT_GT(pulled, -190);
    // The finger was held still before lifting, so no speed is left. Being outside the resting
    // range is enough to start the motion, and the delegate hears the same calls as after a flick.
    EXPECT_TRUE(scroll->isDecelerating()) << "a release past the edge springs back";

    advance(1000);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    EXPECT_EQ(recorder.calls,
        (QStringList { "willBeginDragging", "didScroll", "willEndDragging",
            "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
            "didEndDecelerating" }));
}

TEST_F(ScrollViewTest, MomentumPastTheEndOvershootsThenSettlesOnTheEdge)
{
    // This starts 133 points short of the end (2000 - 667 = 1333), so the 400-point drag below is
    // sure to cross the edge.
    scroll->setContentOffset({ 0, 1200 });
    qreal furthest = 0;
    // Keeps the greatest offset seen on the way. The final offset is back on the edge and could
    // not show that the content had gone past it.
    struct Watch : ui::ScrollViewDelegate {
        qreal *furthest;
        void scrollViewDidScroll(ScrollView &s) override
        {
            *furthest = std::max(*furthest, s.contentOffset().y());
        }
    } watch;
    watch.furthest = &furthest;
    scroll->setDelegate(&watch);
    drag({ 200, 600 }, { 200, 200 }, 8, 10);
    advance(3000);
    const qreal max = scroll->maximumContentOffset().y();
    EXPECT_GT(furthest, max + 5);
    EXPECT_EQ(scroll->contentOffset().y(), max);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, WithoutBouncingTheContentStopsAtTheEdges)
{
    scroll->setBounces(false);
    dragAndHold({ 200, 100 }, { 200, 300 });
    // Read without running the clock: with bouncing off the content never leaves the edge, so
    // there is nothing to spring back from.
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    scroll->setContentOffset({ 0, 1200 });
    drag({ 200, 600 }, { 200, 200 }, 8, 10);
    advance(3000);
    EXPECT_EQ(scroll->contentOffset().y(), scroll->maximumContentOffset().y());
}

TEST_F(ScrollViewTest, ReleaseWithoutMovementDoesNotDecelerate)
{
    // Holding before the release takes the speed away and the offset is inside the range, so
    // neither momentum nor a spring starts. The last call then comes without the "(decelerate)"
    // mark.
    dragAndHold({ 200, 500 }, { 200, 300 });
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder.calls.mid(recorder.calls.size() - 2),
        (QStringList { "willEndDragging", "didEndDragging" }));
}

TEST_F(ScrollViewTest, DelegateMayChooseWhereTheMotionEnds)
{
    // Replaces the proposed end point with 600, which lies between the place of release and the
    // end at 1333. The motion must land on it exactly and still finish with the usual call.
    recorder.retarget = [](QPointF &target) { target.setY(600); };
    drag({ 200, 500 }, { 200, 300 });
    advance(5000);
    EXPECT_EQ(scroll->contentOffset().y(), 600);
    EXPECT_EQ(recorder.calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, TouchDuringMomentumStopsIt)
{
    drag({ 200, 500 }, { 200, 300 });
    advance(100);
    // A second finger lands and stays still. The offset must hold both while it is down and after
    // it lifts, which shows that the momentum is dropped and not merely paused.
    window->touchDown(2, { 100, 100 });
    const qreal caught = scroll->contentOffset().y();
    advance(500);
    EXPECT_EQ(scroll->contentOffset().y(), caught);
    window->touchUp(2, { 100, 100 });
    advance(500);
    EXPECT_EQ(scroll->contentOffset().y(), caught);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAndReportsTheAnimationEnd)
{
    // The animation is caught half way at 150 ms and is over by 350 ms. It reports its end with a
    // call of its own, not with the decelerating calls of a flick.
    scroll->setContentOffset({ 0, 400 }, true);
    advance(150);
    EXPECT_GT(scroll->contentOffset().y(), 0);
    EXPECT_LT(scroll->contentOffset().y(), 400);
    advance(200);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 400));
    EXPECT_EQ(recorder.calls, (QStringList { "didScroll", "didEndScrollingAnimation" }));
}

TEST_F(ScrollViewTest, InsetsWidenTheRestingRange)
{
    // The top inset comes first and the bottom one third. The top lowers the minimum to -30, and
    // the bottom raises the maximum to 2000 + 50 - 667 = 1383.
    scroll->setContentInset({ 30, 0, 50, 0 });
    EXPECT_EQ(scroll->minimumContentOffset(), QPointF(0, -30));
    EXPECT_EQ(scroll->maximumContentOffset(), QPointF(0, 2000 + 50 - 667));
    dragAndHold({ 200, 100 }, { 200, 400 });
    advance(1500);
    // After a pull the content settles on the inset edge, not at zero.
    EXPECT_EQ(scroll->contentOffset().y(), -30);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesOnlyAsFarAsNeeded)
{
    // The rect ends at 1100, below the visible 0 to 667, so its lower edge is brought to the
    // view's lower edge: 1100 - 667 = 433. From there 433 to 1100 is visible, which already holds
    // 500 to 600. The last rect lies above that, so its top decides and the offset becomes 100.
    scroll->scrollRectToVisible(QRectF(0, 1000, 10, 100), false);
    EXPECT_EQ(scroll->contentOffset().y(), 1100 - 667);
    scroll->scrollRectToVisible(QRectF(0, 500, 10, 100), false);
    EXPECT_EQ(scroll->contentOffset().y(), 1100 - 667) << "already visible";
    scroll->scrollRectToVisible(QRectF(0, 100, 10, 100), false);
    EXPECT_EQ(scroll->contentOffset().y(), 100);
}

TEST_F(ScrollViewTest, StatusBarTapScrollsTheOnlyCandidateToTheTop)
{
    scroll->setContentOffset({ 0, 800 });
    EXPECT_TRUE(ScrollView::scrollToTopForStatusBarTap(*window));
    // The move to the top is animated, so the clock has to run before the offset is 0 and the
    // delegate has been told.
    advance(400);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    EXPECT_EQ(recorder.calls.back(), "didScrollToTop");

    // A new scroll view counts as a candidate without being asked to, even with no content set.
    // With two of them the tap is refused, and opting one out makes the choice clear again.
    auto second = add<ScrollView>(QRectF(0, 0, 100, 100));
    scroll->setContentOffset({ 0, 800 });
    EXPECT_FALSE(ScrollView::scrollToTopForStatusBarTap(*window)) << "two candidates: none moves";
    second->setScrollsToTop(false);
    EXPECT_TRUE(ScrollView::scrollToTopForStatusBarTap(*window));
}

TEST_F(ScrollViewTest, DraggingDismissesTheKeyboardWhenAsked)
{
    struct Field : ui::View {
        using View::View;
        // Lets this view hold the focus, which the ASSERT below needs before a dismissal can be
        // tested.
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto field = add<Field>(QRectF(0, 0, 10, 10), scroll.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    // The same drag is made twice, first in the default mode, where the focus must survive, then
    // with OnDrag, so only the mode can explain the difference.
    drag({ 200, 500 }, { 200, 450 });
    EXPECT_TRUE(field->isFirstResponder());
    scroll->setKeyboardDismissMode(ScrollView::KeyboardDismissMode::OnDrag);
    drag({ 200, 500 }, { 200, 450 });
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(ScrollViewTest, ScrollDisabledIgnoresTheFinger)
{
    scroll->setScrollEnabled(false);
    drag({ 200, 500 }, { 200, 300 });
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    // The delegate must hear nothing at all, so the drag may not even begin; an unchanged offset
    // alone would not prove that.
    EXPECT_TRUE(recorder.calls.isEmpty());
}

class PagingTest : public ScrollTest
{
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        pager = add<ScrollView>(QRectF(0, 0, 375, 667));
        // The content is exactly as tall as the view, which leaves the horizontal direction as the
        // only one with room to scroll.
        pager->setContentSize(QSizeF(375 * 3, 667));
        pager->setPagingEnabled(true);
        pager->setDelegate(&recorder);
    }
    std::shared_ptr<ScrollView> pager;
    RecordingScrollDelegate recorder;
};

TEST_F(PagingTest, SlowDragsSnapToTheNearestPageAndFlicksTurnIt)
{
    // A negative fingerDx moves towards later pages. The steps and stepMs values matter only for
    // rows that do not hold, since dragAndHold is given just the two points.
    struct Case {
        const char *name;
        qreal startPage;
        qreal fingerDx;
        int steps;
        qint64 stepMs;
        bool hold;
        qreal page;
    };
    // Half a page is 187.5 points, so a held drag of 120 goes back and one of 250 turns. A flick
    // of only 60 points within 4 x 8 = 32 ms turns by its speed. On the last page a flick onwards
    // has nowhere to go.
    const Case cases[] = {
        { "short slow drag snaps back", 0, -120, 10, 16, true, 0 },
        { "past half way turns", 0, -250, 10, 16, true, 1 },
        { "short flick turns", 1, -60, 4, 8, false, 2 },
        { "flick back", 2, 60, 4, 8, false, 1 },
        { "flick past the last page stays", 2, -80, 4, 8, false, 2 },
    };
    for (const Case &c : cases) {
        // Every case sets its own start, so the order of the rows does not matter.
        pager->setContentOffset({ c.startPage * 375, 0 });
        if (c.hold)
            dragAndHold({ 300, 300 }, { 300 + c.fingerDx, 300 });
        else
            drag({ 200, 300 }, { 200 + c.fingerDx, 300 }, c.steps, c.stepMs);
        advance(1500);
        EXPECT_EQ(pager->contentOffset(), QPointF(c.page * 375, 0)) << c.name;
        EXPECT_FALSE(pager->isDecelerating()) << c.name;
    }
}

TEST_F(PagingTest, NestedVerticalListLeavesHorizontalDragsToThePager)
{
    auto list = add<ScrollView>(QRectF(0, 0, 375, 667), pager.get());
    list->setContentSize(QSizeF(375, 3000));
    dragAndHold({ 200, 500 }, { 200, 300 });
    EXPECT_GT(list->contentOffset().y(), 100);
    EXPECT_EQ(pager->contentOffset().x(), 0);

    // The drag starts on the inner list but goes 250 points sideways and only 10 down, so the
    // pager takes it. 250 is past half a page, hence the turn to 375.
    dragAndHold({ 300, 300 }, { 50, 310 });
    advance(1500);
    EXPECT_EQ(pager->contentOffset().x(), 375);
    EXPECT_EQ(list->contentOffset().x(), 0);
}

TEST_F(ScrollViewTest, ZoomToRectScalesTheZoomViewAndCentersTheRect)
{
    auto image = add<ui::View>(QRectF(0, 0, 375, 667), scroll.get());
    struct Zoom : ui::ScrollViewDelegate {
        ui::View *view;
        ui::View *viewForZoomingInScrollView(ScrollView &) override { return view; }
    } zoom;
    zoom.view = image.get();
    scroll->setDelegate(&zoom);
    scroll->setContentSize(QSizeF(375, 667));
    // The zoom below needs a scale of 2, which has to lie within this limit.
    scroll->setMaximumZoomScale(3);
    // A rect of 187.5 x 333.5 fills the 375 x 667 view at scale 2. The content doubles to 750 x
    // 1334 and the rect's origin (100, 200) becomes the offset (200, 400).
    scroll->zoomToRect(QRectF(100, 200, 187.5, 333.5), false);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), QSizeF(750, 1334));
    EXPECT_EQ(scroll->contentOffset(), QPointF(200, 400));
    scroll->setZoomScale(10);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3) << "limited by the maximum";
    scroll->setZoomScale(1);
    EXPECT_EQ(image->frame(), QRectF(0, 0, 375, 667));
}

} // namespace

// The inner list can scroll 500 - 300 = 200 points and the outer one 1400 - 667 = 733. A wheel
// step goes to the inner list while that can still move in its direction, and otherwise to the
// outer.
TEST_F(ScrollViewTest, TheWheelScrollsWithinTheRestingRangeThenHandsOnUp)
{
    auto outer = add<ScrollView>(QRectF(0, 0, 375, 667));
    outer->setContentSize(QSizeF(375, 1400));
    auto inner = add<ScrollView>(QRectF(0, 100, 375, 300), outer.get());
    inner->setContentSize(QSizeF(375, 500));
    // The inner list covers y from 100 to 400 at first. It moves up with the outer content by at
    // most 80 here, so the point stays over it throughout.
    const QPointF overInner(100, 200);
    struct Case {
        const char *name;
        qreal delta;
        qreal inner;
        qreal outer;
    };
    // The rows build on each other: each starts from the offsets the row before has left. A step
    // is not split between the lists, so -400 takes the inner one from 50 to 0 and the outer one
    // keeps its 60.
    const Case cases[] = {
        { "a notch down moves the list under the pointer", 60, 60, 0 },
        { "more than is left stops at the end", 500, 200, 0 },
        { "at the end the list around it scrolls", 60, 200, 60 },
        { "up again: the inner list first", -150, 50, 60 },
        { "never above the top", -400, 0, 60 },
        { "at the top the outer list takes it", -100, 0, 0 },
        { "nothing further up: nobody takes it", -60, 0, 0 },
    };
    for (const Case &c : cases) {
        const bool taken = window->sendWheel(overInner, { 0, c.delta });
        EXPECT_EQ(inner->contentOffset().y(), c.inner) << c.name;
        EXPECT_EQ(outer->contentOffset().y(), c.outer) << c.name;
        // The one step that must be refused is found by its text, so renaming that row means
        // changing this string too.
        EXPECT_EQ(taken, c.name != std::string_view("nothing further up: nobody takes it"))
            << c.name;
        EXPECT_FALSE(inner->isDecelerating() || outer->isDecelerating()) << c.name;
    }
    inner->setScrollEnabled(false);
    window->sendWheel(overInner, { 0, 80 });
    EXPECT_EQ(inner->contentOffset().y(), 0) << "a list that may not scroll leaves it";
    EXPECT_EQ(outer->contentOffset().y(), 80);
}

// A wheel step adds up until it is worth a page, then one turn runs and the rest of the swipe is
// swallowed.
TEST_F(PagingTest, TheWheelTurnsOnePagePerNotchOrSwipe)
{
    const QPointF over(200, 300);
    EXPECT_TRUE(window->sendWheel(over, { 60, 0 })) << "one notch sideways";
    EXPECT_TRUE(pager->isDecelerating());
    // These steps add 10 x 25 = 250 points while the turn is under way. Counted afresh they would
    // be worth further pages, yet the pager must stop at 375.
    for (int i = 0; i < 10; ++i) {
        advance(16);
        window->sendWheel(over, { 25, 0 }); // the rest of the same swipe
    }
    advance(1500);
    EXPECT_EQ(pager->contentOffset(), QPointF(375, 0)) << "a swipe turns one page";
    EXPECT_EQ(recorder.calls.mid(recorder.calls.indexOf("willBeginDecelerating")),
        (QStringList { "willBeginDecelerating", "didScroll", "didEndDecelerating" }))
        << "the pager's delegate hears of the turn as after a flick";

    // The pager takes the step without moving. The next 20 arrives 16 ms later and the 40 together
    // turn the page, so the limit lies above 20 and not above 40.
    EXPECT_TRUE(window->sendWheel(over, { 20, 0 })) << "a small step is held";
    advance(16);
    EXPECT_FALSE(pager->isDecelerating());
    window->sendWheel(over, { 20, 0 });
    advance(1500);
    EXPECT_EQ(pager->contentOffset(), QPointF(750, 0)) << "until it is a page's worth";

    // 750 is the third and last page, so the step is refused and the return value tells the caller
    // that it was not used.
    EXPECT_FALSE(window->sendWheel(over, { 120, 0 })) << "no page after the last";
    EXPECT_FALSE(window->sendWheel(over, { 0, 120 })) << "a vertical wheel is not the pager's";
    window->sendWheel(over, { -120, 0 });
    advance(1500);
    EXPECT_EQ(pager->contentOffset(), QPointF(375, 0)) << "and back";
}
