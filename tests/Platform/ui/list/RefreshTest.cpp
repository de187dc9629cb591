/*
 * Puts a pull header or a load footer on a scroll view and checks when a pull, a call from code or
 * a wheel step starts a load. The callback handed to each component only counts, so a load stays
 * open until the test ends it, which shows whether a second trigger in between is ignored. Where a
 * slide or spring follows, the test clock runs until it has finished and the resting offset is
 * compared. Those offsets come from the 54-point header, the 44-point footer and the list's own
 * insets.
 */
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ScrollTestSupport.h"

using namespace uitest;
using ui::RefreshComponent;
using State = ui::RefreshComponent::State;

namespace
{

class RefreshTest : public ScrollTest
{
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        scroll = add<ui::ScrollView>(QRectF(0, 0, 375, 667));
        scroll->setContentSize(QSizeF(375, 2000));
        scroll->setAlwaysBounceVertical(true);
    }
    std::shared_ptr<ui::ScrollView> scroll;
    int refreshes = 0;
};

TEST_F(RefreshTest, PullingPastTheThresholdRefreshesOnceAndEndingSlidesBack)
{
    auto header = std::make_shared<ui::RefreshHeader>([this] { ++refreshes; });
    scroll->addSubview(header);
    // The header ends exactly where the content begins (-54 + 54 = 0), so it is out of sight until
    // the offset goes below zero.
    EXPECT_EQ(header->frame(), QRectF(0, -54, 375, 54));

    // The final false keeps the finger down, so the Pulling state can be seen before the touchUp
    // below turns it into a refresh.
    drag({ 200, 100 }, { 200, 400 }, 10, 16, false);
    EXPECT_EQ(header->state(), State::Pulling);
    EXPECT_GT(header->pullingPercent(), 1);
    advance(200);
    window->touchUp(kFinger, { 200, 400 });
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), State::Refreshing);
    advance(1500);
    EXPECT_EQ(scroll->contentOffset().y(), -54) << "the content rests under the header";

    dragAndHold({ 200, 100 }, { 200, 400 });
    advance(1500);
    EXPECT_EQ(refreshes, 1) << "pulling again while refreshing starts nothing";

    // The state is Idle at once, while the content still needs time to slide back, so offset and
    // inset are read only after the clock has run.
    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    advance(500);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    EXPECT_EQ(scroll->contentInset().top, 0);
}

TEST_F(RefreshTest, ShortPullReportsItsPercentAndGoesBack)
{
    auto header = std::make_shared<ui::RefreshHeader>([this] { ++refreshes; });
    scroll->addSubview(header);
    drag({ 200, 100 }, { 200, 140 }, 4, 16, false);
    EXPECT_EQ(header->state(), State::Idle);
    const qreal percent = header->pullingPercent();
    EXPECT_GT(percent, 0.2);
    EXPECT_LT(percent, 1);
    // The percent is the pulled distance over the header's height: an offset of -27 would give
    // 0.5. The bounds above therefore place the offset between -54 and -10.8.
    EXPECT_DOUBLE_EQ(percent, -scroll->contentOffset().y() / 54);
    window->touchUp(kFinger, { 200, 140 });
    advance(1500);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(RefreshTest, BeginRefreshingByCodeShowsTheHeader)
{
    scroll->setContentInset({ 20, 0, 0, 0 });
    scroll->setContentOffset({ 0, -20 });
    auto header = std::make_shared<ui::RefreshHeader>([this] { ++refreshes; });
    scroll->addSubview(header);
    header->beginRefreshing();
    // The second call meets a refresh already running and must not run the callback again. The
    // count is read before the clock moves, so the first call has to run it at once.
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    advance(400);
    // The header's height is added to the inset the list already had: -(20 + 54) = -74. Ending the
    // refresh takes only the 54 away again.
    EXPECT_EQ(scroll->contentOffset().y(), -74);
    header->endRefreshing();
    advance(500);
    EXPECT_EQ(scroll->contentOffset().y(), -20);
    EXPECT_EQ(scroll->contentInset().top, 20) << "the list's own inset is kept";
}

TEST_F(RefreshTest, BackFooterLoadsWhenPulledUpPastTheEnd)
{
    auto footer = std::make_shared<ui::RefreshFooter>([this] { ++refreshes; });
    scroll->addSubview(footer);
    EXPECT_EQ(footer->frame().top(), 2000);
    // Read before a load starts, at 2000 - 667 = 1333, because the footer's 44 points move the
    // resting end while it loads.
    const qreal end = scroll->maximumContentOffset().y();
    scroll->setContentOffset({ 0, end });

    dragAndHold({ 200, 500 }, { 200, 440 });
    advance(1500);
    EXPECT_EQ(refreshes, 0) << "not far enough";

    dragAndHold({ 200, 600 }, { 200, 300 });
    EXPECT_EQ(refreshes, 1);
    advance(1500);
    EXPECT_EQ(scroll->contentOffset().y(), end + 44) << "the footer stays in sight";

    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), State::NoMoreData);
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    // This is the same pull that loaded before, so only the NoMoreData state can be what holds it
    // back.
    dragAndHold({ 200, 600 }, { 200, 300 });
    advance(1500);
    EXPECT_EQ(refreshes, 1);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Idle);
}

TEST_F(RefreshTest, AutomaticFooterStartsWhenItComesIntoView)
{
    auto footer = std::make_shared<ui::RefreshFooter>([this] { ++refreshes; });
    footer->setAutomaticallyRefresh(true);
    scroll->addSubview(footer);
    // The automatic kind reserves its 44 points from the start, so the list can come to rest with
    // the footer in view.
    EXPECT_EQ(scroll->contentInset().bottom, 44);
    // At 1333 the footer's top just touches the lower edge of the view and nothing starts. At 1377
    // all 44 points are in sight.
    scroll->setContentOffset({ 0, 2000 - 667 });
    EXPECT_EQ(refreshes, 0);
    scroll->setContentOffset({ 0, 2000 - 667 + 44 });
    // Backing off by 4 points and returning reaches the trigger position a second time while the
    // first load is still open, and the count must stay at one.
    scroll->setContentOffset({ 0, 2000 - 667 + 40 });
    scroll->setContentOffset({ 0, 2000 - 667 + 44 });
    EXPECT_EQ(refreshes, 1);
    footer->endRefreshing();
    scroll->setContentSize(QSizeF(375, 3000));
    EXPECT_EQ(footer->frame().top(), 3000);

    // With 300 points of content in a 667-point view the footer would be in sight without any
    // scrolling. The earlier load has ended, so a running one is not the reason for the unchanged
    // count.
    scroll->setContentSize(QSizeF(375, 300));
    scroll->setContentOffset({ 0, 100 });
    EXPECT_EQ(refreshes, 1) << "a short list does not load by itself";
}

TEST_F(RefreshTest, AWheelPushedOnAtTheEndLoadsMoreHoweverShortTheList)
{
    struct Case {
        const char *what;
        qreal contentHeight;
        bool automatic;
        bool noMoreData;
        // Wheel steps sent one after another without moving the clock; positive ones go towards
        // the end. With 1000 points of content the end is at 333, so 400 only reaches it and the
        // following 60 pushes on.
        std::vector<qreal> deltas;
        int loads;
    };
    const Case cases[] = {
        { "a short list of the automatic kind", 300, true, false, { 60 }, 1 },
        { "a short list pulled by hand", 300, false, false, { 60 }, 1 },
        { "a long list wheeled to its end, then on", 1000, false, false, { 400, 60 }, 1 },
        { "a long list short of its end", 1000, false, false, { 60 }, 0 },
        { "towards the top", 300, false, false, { -60 }, 0 },
        { "once while it loads", 300, true, false, { 60, 60, 60 }, 1 },
        { "nothing more to load", 300, true, true, { 60 }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto list = add<ui::ScrollView>(QRectF(0, 0, 375, 667));
        list->setContentSize(QSizeF(375, c.contentHeight));
        int loads = 0;
        auto footer = std::make_shared<ui::RefreshFooter>([&loads] { ++loads; });
        footer->setAutomaticallyRefresh(c.automatic);
        list->addSubview(footer);
        if (c.noMoreData)
            footer->endRefreshingWithNoMoreData();
        for (const qreal delta : c.deltas)
            window->sendWheel({ 200, 300 }, { 0, delta });
        EXPECT_EQ(loads, c.loads);
        // Removed so that the next case's wheel does not find this list under the pointer as well.
        list->removeFromSuperview();
    }
}

} // namespace
