/*
 * Tests how the message list scrolls: pulling to preload older rows, going to the newest row,
 * stopping under a finger and timing out its loading indicator. A small data source supplies plain
 * rows 50 points high, so each expected offset follows from the row count and the list height of
 * 500. Animations and time-outs move only when a test advances the clock, which lets the tests
 * look at states halfway through.
 */
#include "ChatTestSupport.h"

#include "LQChatTableView.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "TableViewCell.h"

using namespace chattest;

namespace
{

// Rows of one height, as many as asked.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    int count = 0;
    qreal height = 50;
    int numberOfRowsInSection(ui::TableView &, int) override { return count; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return std::make_shared<ui::TableViewCell>();
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return height;
    }
};

class LQChatTableViewTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        list = add<LQChatTableView>(QRectF(0, 64, 375, 500));
        // The list is given the address of the fixture's rows, so the row count can be changed
        // later without setting the source again.
        list->setDataSource(&rows);
        list->setDelegate(&rows);
    }
    void show(int count)
    {
        rows.count = count;
        // The count has just changed, so the rows must be read again and laid out before offsets
        // based on the content height make sense.
        list->reloadData();
        list->layoutIfNeeded();
    }
    Rows rows;
    std::shared_ptr<LQChatTableView> list;
};

TEST_F(LQChatTableViewTest, PullRunsThePreloadOncePerArming)
{
    show(30);
    list->preloadOffsetY = -15;
    int runs = 0;
    // Held by shared pointer so that the very same callback can be set twice; the list tells a new
    // one from the old by the pointer.
    auto callback = std::make_shared<std::function<void(bool &)>>([&](bool &) { ++runs; });
    list->setPreloadData(callback);
    list->setContentOffset(QPointF(0, -10));
    EXPECT_EQ(runs, 0) << "above the threshold";
    // Reaching -15 exactly is enough to run it, and that run disarms the list, so the deeper pull
    // to -60 adds nothing.
    list->setContentOffset(QPointF(0, -15));
    list->setContentOffset(QPointF(0, -60));
    EXPECT_EQ(runs, 1);
    list->setPreloadData(callback); // the same one: stays disarmed
    list->setContentOffset(QPointF(0, -60));
    EXPECT_EQ(runs, 1);
    // The callback re-arms through the flag it is given.
    list->setPreloadData(std::make_shared<std::function<void(bool &)>>([&](bool &allow) {
        ++runs;
        allow = true;
    }));
    list->setContentOffset(QPointF(0, -20));
    // The same offset set again still counts as a pull once the callback has re-armed: one earlier
    // run plus these two makes 3.
    list->setContentOffset(QPointF(0, -20));
    EXPECT_EQ(runs, 3);
    list->setPreloadData(nullptr);
    EXPECT_FALSE(list->isAllowPreloading);
}

TEST_F(LQChatTableViewTest, WithoutACallbackNothingRunsHoweverFarPulled)
{
    show(30);
    // Armed by hand, since no callback is there to do it; the pulls must leave the list disarmed.
    list->isAllowPreloading = true;
    for (qreal y : { 0.0, -100.0, -1000.0 })
        list->setContentOffset(QPointF(0, y));
    EXPECT_FALSE(list->isAllowPreloading);
}

TEST_F(LQChatTableViewTest, ScrollsToTheNewestRow)
{
    // Short or full is decided by content height against the list height less the 30 point loading
    // inset. While loading, 9 rows give 450, below 470, and rest on the bottom edge at -50; 10
    // rows give 500 and count as full, at offset 0.
    struct Case {
        int rows;
        bool alwaysAtTop;
        bool loading;
        qreal offset;
    } cases[] = {
        { 3, true, false, 0 }, // short: at the top
        { 3, false, false, 150 - 500 }, // short: rows against the bottom edge
        { 30, false, false, 1500 - 500 }, // full: last row at the bottom edge
        { 30, true, true, 1500 - 500 }, // the loading inset only enters the fill test
        { 9, false, true, 450 - 500 }, // 450 < 500 - 30: still short
        { 10, false, true, 500 - 500 }, // 500 >= 470: full
    };
    for (const auto &c : cases) {
        show(c.rows);
        list->setActivityIndicatorActivity(c.loading);
        for (bool animated : { false, true }) {
            // Starts from an offset that no case expects, so a scroll that does nothing can't
            // pass.
            list->setContentOffset(QPointF(0, 123));
            list->scrollToBottomAnimate(animated, c.alwaysAtTop);
            // Long enough for the animated scroll to end; the unanimated one must give the same
            // offset.
            advance(400);
            EXPECT_DOUBLE_EQ(list->contentOffset().y(), c.offset)
                << c.rows << " rows, animated " << animated;
        }
    }
}

TEST_F(LQChatTableViewTest, RowsStayOnScreenWhileTheListScrollsToTheNewest)
{
    // A colour unlike the rows, so a band where no row was drawn shows up in the picture.
    const QColor backdrop(0x3a, 0x4a, 0x5e);
    window->setBackgroundColor(backdrop);
    show(40); // 2000 points in a list of 500
    list->setContentOffset(QPointF(0, 0), false);
    // A reader far up opens the keyboard: the list goes down past 30 rows.
    list->scrollToBottomAnimate(true, true);
    // Rounded up, so the last 16 ms step reaches or passes the end of the scroll and the final
    // offset can be compared.
    const int frames = int(std::ceil(LQChatTableView::kScrollSec * 1000 / 16));
    int blankFrames = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        advance(16);
        const QImage shot = ui::snapshot(*window, 1);
        // The count rises for each blank frame, but only the first is saved, as its old value is
        // then 0.
        if (!lqtest::everyBandDrawn(shot, list->frame(), 5, backdrop) && blankFrames++ == 0)
            lqtest::saveSnapshot(shot, "chat-list-blank-while-scrolling");
    }
    EXPECT_EQ(blankFrames, 0) << "frames with a part of the list blank";
    EXPECT_EQ(list->contentOffset(), list->bottomContentOffset(true));
}

TEST_F(LQChatTableViewTest, AFingerOnTheListStopsItsScroll)
{
    show(40);
    list->setContentOffset(QPointF(0, 0), false);
    list->scrollToBottomAnimate(true, true);
    advance(64);
    // Without a scroll still running here, the checks after the touch would prove nothing.
    ASSERT_TRUE(list->isScrollAnimating());
    window->touchDown(1, list->frame().center());
    EXPECT_FALSE(list->isScrollAnimating());
    const QPointF caught = list->contentOffset();
    EXPECT_GT(caught.y(), 0) << "caught on its way";
    // Time passes both with the finger down and after it lifts, so neither holding nor letting go
    // may resume the scroll.
    advance(400);
    window->touchUp(1, list->frame().center());
    advance(400);
    EXPECT_EQ(list->contentOffset(), caught);
}

TEST_F(LQChatTableViewTest, NearTheBottomWithinOneScreenHeight)
{
    show(60); // 3000 points; bottom-most offset 2500; screen 667
    struct Case {
        qreal offset;
        bool bottom;
    } cases[] = { { 2500, true }, { 2500 - 667, true }, { 2500 - 668, false }, { 0, false } };
    // The distance allowed is the screen's 667 points, not the list's 500: offset 1833 is 667
    // short of 2500 and counts as bottom, 1832 does not.
    for (const auto &c : cases) {
        list->setContentOffset(QPointF(0, c.offset));
        EXPECT_EQ(list->isBottom(), c.bottom) << c.offset;
    }
}

TEST_F(LQChatTableViewTest, ShowingTheIndicatorAgainRestartsItsTimeOut)
{
    show(30);
    list->setActivityIndicatorActivity(true);
    EXPECT_EQ(list->contentInset().top, 30);
    // Centred across the list, (375 - 20) / 2 = 177.5, and above the first row, in the space the
    // inset opens.
    EXPECT_EQ(list->indicator()->frame(), QRectF(177.5, -23, 20, 20));
    advance(4000);
    list->setActivityIndicatorActivity(true);
    // Now 8 s after the first showing but 4 s after the second; a first timer left running would
    // have hidden it at 5 s.
    advance(4000);
    EXPECT_TRUE(list->isLoading()) << "5 s counts from the second showing";
    EXPECT_FALSE(list->indicator()->isHidden());
    advance(1000);
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->indicator()->isHidden());
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_FALSE(list->isAllowPreloading) << "the time-out does not re-arm";
}

} // namespace
