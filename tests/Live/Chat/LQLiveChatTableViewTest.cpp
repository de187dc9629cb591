/*
 * Exercises the room chat's list and its cells: what a row shows, how one line cross-fades into
 * another, and when the list scrolls by itself. The first tests work on a bare cell; the others
 * make a list, post socket frames to it and move the clock on by hand. Posted lines reach the rows
 * in batches, so a test has to advance the clock and settle the chat before it reads rows, offsets
 * or snapshots. Checks on timing add up these advances, which makes the order and length of the
 * steps part of what is tested.
 */
#include "LiveChatTestSupport.h"

#include "LQLiveChatStyle.h"
#include "LQRoundRectLabel.h"
#include "LayerAnimator.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"

#include <QDir>

using namespace livechattest;

namespace
{

// Counts the list's reloads (each asks for the row count) on the way through.
class ReloadCounter : public ui::TableViewDataSource
{
public:
    // A new data source makes the next layout read the rows again: that one is not counted.
    explicit ReloadCounter(LQLiveChatTableView &list)
        : m_list(list)
    {
        // The order matters: the layout uses up the read caused by the new data source, and only
        // then is the count set to zero.
        list.setDataSource(this);
        list.layoutIfNeeded();
        reloads = 0;
    }
    // Hands the list back to itself as its data source. The counter must go before the list does,
    // since it holds a plain reference to it.
    ~ReloadCounter() override { m_list.setDataSource(&m_list); }
    int numberOfRowsInSection(ui::TableView &table, int section) override
    {
        ++reloads;
        return m_list.numberOfRowsInSection(table, section);
    }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        return m_list.cellForRowAtIndexPath(table, path);
    }
    int reloads = 0;

private:
    LQLiveChatTableView &m_list;
};

// The user's level matters here: an arrival of level 0 can lose its row to the next arrival.
QVariantMap arrivalBody(const QString &text, const QString &level)
{
    return { { "code", 1 },
        { "user", QVariantMap { { "uid", "9" }, { "nickname", "guest" }, { "level", level } } },
        { "content", text } };
}

class LQLiveChatTableViewTest : public LiveChatTest
{
};

TEST_F(LQLiveChatTableViewTest, RowsShowTheirLineAndABadgeOnTextLines)
{
    // One cell serves all the cases, as in a table that reuses rows, so a badge shown for the
    // first case must be hidden again for the next.
    auto cell = std::make_shared<LQLiveChatTableViewCell>();
    struct Case {
        QString type;
        QString lev;
        bool badge;
    } cases[] = { { "1", "5", true }, { "1", "", false }, { "-19997", "5", false },
        { "12", "5", false } };
    for (const Case &c : cases) {
        auto model = std::make_shared<RoomChatModel>();
        model->type = c.type;
        model->lev = c.lev;
        // The text differs from case to case, which the test needs: a cell ignores a setup whose
        // text equals the one it already shows.
        cell->setupCellWithModel(model, ui::AttributedString("line " + c.type + c.lev), 36, 120);
        EXPECT_EQ(!cell->levLabel().isHidden(), c.badge)
            << c.type.toStdString() << "/" << c.lev.toStdString();
        if (c.badge) {
            EXPECT_EQ(cell->levLabel().text(), c.lev);
        }
    }
    // The last case passed a height of 36 and a width of 120. The label starts 4 down and is 28
    // high, which leaves 4 above and 4 below.
    EXPECT_EQ(cell->contentLabel().frame(), QRectF(20, 4, 120, 28));
    const RoomChatModelPtr shown = cell->model();
    cell->setupCellWithModel(
        std::make_shared<RoomChatModel>(), ui::AttributedString("line 125"), 80, 200);
    EXPECT_EQ(cell->model(), shown) << "an equal text changes nothing";
    EXPECT_EQ(cell->contentLabel().frame(), QRectF(20, 4, 120, 28));

    QStringList taps;
    cell->onClickNickname = [&](const QString &uid) { taps << uid; };
    // Calls the label's tap callback directly with the uid as link data; the cell passes it on to
    // onClickNickname.
    cell->label(cell->contentLabel(), "42");
    EXPECT_EQ(taps, QStringList { "42" });
}

TEST_F(LQLiveChatTableViewTest, ACrossFadeRunsOnceAtATime)
{
    auto cell = std::make_shared<LQLiveChatTableViewCell>();
    window->addSubview(cell);
    auto first = std::make_shared<RoomChatModel>();
    auto second = std::make_shared<RoomChatModel>();
    auto third = std::make_shared<RoomChatModel>();
    cell->setupCellWithModel(first, ui::AttributedString("first"), 36, 100);
    QStringList calls;
    // The callback receives the line being replaced, so anything but the first model is recorded
    // as "?".
    cell->changeCellToModel(second, ui::AttributedString("second"), 44, 90, nullptr,
        [&](const RoomChatModelPtr &previous) { calls << (previous == first ? "first" : "?"); });
    // Asked for while the first change is still fading out, so this one is dropped, and its
    // callback must not run later either.
    cell->changeCellToModel(third, ui::AttributedString("third"), 44, 90, nullptr,
        [&](const RoomChatModelPtr &) { calls << "dropped"; });
    // The swap lies between 100 and 160 ms: the old line is still in the cell at the first check
    // and the new one is there at the second.
    advance(100);
    EXPECT_EQ(cell->model(), first) << "still fading out";
    advance(60);
    EXPECT_EQ(cell->model(), second);
    EXPECT_EQ(calls, QStringList { "first" });
    EXPECT_EQ(cell->contentLabel().frame(), QRectF(20, 4, 90, 44)) << "the full height";
    EXPECT_FALSE(cell->isChanging()) << "showing the new line ends the claim";
    // The second line is still fading in here. Because the claim ended when that line was shown,
    // this change is accepted where the earlier one was dropped.
    cell->changeCellToModel(third, ui::AttributedString("third"), 44, 90, nullptr, {});
    EXPECT_TRUE(cell->isChanging());
    advance(400);
    EXPECT_EQ(cell->model(), third) << "a change asked for while fading in runs";
    EXPECT_FALSE(cell->isChanging());
    EXPECT_EQ(cell->contentLabel().alpha(), 1);
}

TEST_F(LQLiveChatTableViewTest, ALevel0ArrivalGivesWayToTheNextLineInItsRow)
{
    makeList();
    RecordingChatDelegate recorder(*list);
    post(roomFrame(10024, arrivalBody(QStringLiteral("小王 进入直播间"), "0")));
    settleChat();
    list->layoutIfNeeded();
    ASSERT_EQ(types(), QStringList({ "-19999", "-19997" }));
    const RoomChatModelPtr arrival = list->dataSourceHelper().modelAtIndex(1);
    // The row must be the lowest visible one for the replacement to be watched on screen, so the
    // test stops here if it is not.
    ASSERT_EQ(list->lowestVisibleModel(), arrival);
    const qreal offsetBefore = list->contentOffset().y();

    ReloadCounter counter(*list);
    // Forgets the first arrival's insertion, so that the check at the end speaks of the second
    // arrival alone.
    recorder.inserted.clear();
    post(roomFrame(10024, arrivalBody(QStringLiteral("小李 进入直播间"), "5")));
    EXPECT_EQ(types(), QStringList({ "-19999", "-19997" }))
        << "the new arrival took the row's place";
    const RoomChatModelPtr next = list->dataSourceHelper().modelAtIndex(1);
    EXPECT_NE(next, arrival);
    // With no measured width stored for the new line, the helper answers with the full text width:
    // 375 * 0.85 - 40 = 278.75.
    EXPECT_EQ(list->dataSourceHelper().widthForModel(next), 375 * 0.85 - 40) << "no width is kept";
    LQLiveChatTableViewCell *row = list->lowestVisibleCell();
    EXPECT_TRUE(row->isChanging());
    advance(100);
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "room-chat-crossfade-0.1s");
    EXPECT_LT(row->contentLabel().alpha(), 1.0);
    advance(60); // the row calls back
    EXPECT_EQ(row->model(), next);
    // Counted from the second arrival, the row has called back by 160 ms, there is still no reload
    // at 280 ms, and there is one at 320 ms.
    EXPECT_EQ(counter.reloads, 0);
    advance(120);
    EXPECT_EQ(counter.reloads, 0);
    advance(40);
    EXPECT_EQ(counter.reloads, 1) << "reloads 0.15 s after the call back";
    EXPECT_TRUE(recorder.inserted.empty()) << "in place: nobody is told";
    (void)offsetBefore;
}

TEST_F(LQLiveChatTableViewTest, ADragStopsTheFollowingFor2Seconds)
{
    makeList();
    // Each line takes 500 ms of clock time, which the test counts towards the 2 s after the drag.
    const auto sendLine = [&](const QString &id) {
        post(roomFrame(10023, chatBody(id, "7", "line " + id)));
        advance(500);
        settleChat();
        list->layoutIfNeeded();
    };
    // One frame of 16 ms is added so that the scroll's last step has run as well.
    const auto scrollEnds = [&] { advance(qint64(LQLiveChatStyle::kScrollSec * 1000) + 16); };
    for (int i = 1; i <= 12; ++i)
        sendLine(QString::number(i));
    scrollEnds();
    const qreal bottom = list->contentSize().height() - list->frame().height();
    EXPECT_EQ(list->contentOffset().y(), bottom) << "follows the newest line";

    list->scrollViewWillBeginDragging(*list);
    list->setContentOffset(QPointF(0, 40));
    list->scrollViewDidEndDragging(*list, false);
    sendLine("13");
    advance(900);
    sendLine("14");
    EXPECT_EQ(list->contentOffset().y(), 40) << "within 2 s of the drag's end";
    advance(1000);
    EXPECT_EQ(list->contentOffset().y(), 40) << "nothing moves when the 2 s are up";
    sendLine("15");
    scrollEnds();
    EXPECT_EQ(list->contentOffset().y(), list->contentSize().height() - list->frame().height());
}

TEST_F(LQLiveChatTableViewTest, AFingerOnTheListStopsItsScroll)
{
    makeList();
    int line = 0;
    const auto batch = [&](int lines) {
        for (int i = 0; i < lines; ++i)
            post(roomFrame(10023, chatBody(QString::number(++line), "7", "line")));
        advance(500);
        settleChat();
    };
    batch(15);
    advance(500);
    batch(15);
    // Long enough for the scroll to the second batch to be under way, and short enough for it to
    // be far from its end.
    advance(64);
    ASSERT_TRUE(list->isScrollAnimating());
    const QPointF finger = list->frame().center();
    window->touchDown(1, finger);
    EXPECT_FALSE(list->isScrollAnimating()) << "the touch stops it";
    const qreal caught = list->contentOffset().y();
    // A distance of over 100 from the bottom proves that the scroll was cut short and had not
    // simply finished.
    EXPECT_LT(caught, list->bottomContentOffset(false).y() - 100) << "caught on its way";
    for (int step = 1; step <= 10; ++step) {
        advance(16);
        window->touchMove(1, finger + QPointF(0, 6 * step));
    }
    advance(200); // resting before the lift: no momentum
    // After the rest, two moves 0.01 apart give the lift a speed of almost zero, so no momentum
    // carries the content on.
    window->touchMove(1, finger + QPointF(0, 60.01));
    advance(16);
    window->touchMove(1, finger + QPointF(0, 60));
    window->touchUp(1, finger + QPointF(0, 60));
    const qreal dragged = list->contentOffset().y();
    EXPECT_LT(dragged, caught - 30) << "the content followed the finger down";
    // This line and the wait after it take about 1 s, still inside the 2 s in which a drag holds
    // the list in place.
    batch(1);
    advance(500);
    EXPECT_EQ(list->contentOffset().y(), dragged)
        << "neither the old scroll nor a new line moves it";
}

// Filled in behind the list, so a band of a snapshot that shows nothing but this colour counts as
// blank.
const QColor kBackdrop(0x3a, 0x4a, 0x5e);

TEST_F(LQLiveChatTableViewTest, ABusyRoomKeepsItsRowsOnScreenWhileTheListScrolls)
{
    makeList();
    window->setBackgroundColor(kBackdrop);
    constexpr qint64 kFrameMs = 16;
    constexpr int kFramesPerLine = 3; // 20 lines a second
    // Rounded up, because a scroll that ends partway through a frame still occupies that frame.
    const int framesPerScroll = int(std::ceil(LQLiveChatStyle::kScrollSec * 1000 / kFrameMs));
    int line = 0;
    int blankFrames = 0;
    int scrollingFrames = 0;
    std::vector<int> scrolls;
    // 300 frames of 16 ms make 4.8 s, in which a line every third frame gives 100 lines.
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % kFramesPerLine == 0) {
            const QString id = QString::number(++line);
            post(roomFrame(10023, chatBody(id, "7", QStringLiteral("第%1条：晚上好").arg(id))));
        }
        advance(kFrameMs);
        settleChat();
        const QImage shot = ui::snapshot(*window, 1);
        if (list->isScrollAnimating()) {
            if (++scrollingFrames == framesPerScroll / 2)
                lqtest::saveSnapshot(shot, "room-chat-mid-scroll");
        } else if (scrollingFrames > 0) {
            // Stores the length of the scroll that just ended and restarts the count. A scroll
            // still running when the loop ends is not stored, so it cannot spoil the comparison of
            // lengths.
            scrolls.push_back(std::exchange(scrollingFrames, 0));
            EXPECT_EQ(list->contentOffset(), list->bottomContentOffset(false))
                << "a scroll ends at the bottom, frame " << frame;
        }
        // Once the lines fill the list, each frame shows rows all the way down.
        if (list->contentSize().height() > 2 * list->frame().height()
            && !lqtest::everyBandDrawn(shot, list->frame(), 5, kBackdrop)) {
            // Saves a picture of the first blank frame and merely counts the later ones.
            if (blankFrames++ == 0)
                lqtest::saveSnapshot(shot, "room-chat-blank-while-scrolling");
        }
    }
    EXPECT_EQ(blankFrames, 0) << "frames with a part of the list blank";
    // Without a minimum number of scrolls, the loop below could pass by having nothing to compare.
    ASSERT_GE(scrolls.size(), 5u) << "a scroll after each batch";
    for (int frames : scrolls)
        EXPECT_NEAR(frames, framesPerScroll, 1) << "each scroll eases over the same time";

    settleChat();
    advance(1000);
    window->layoutIfNeeded();
    EXPECT_EQ(list->contentOffset(), list->bottomContentOffset(false)) << "ends at the bottom";
    EXPECT_TRUE(lqtest::everyBandDrawn(ui::snapshot(*window, 1), list->frame(), 5, kBackdrop));
}

TEST_F(LQLiveChatTableViewTest, EveryKindOfLine)
{
    cacheLevelIcons({ "7", "12", "25" });
    makeList(QRectF(0, 280, 375 * 0.85, 340));
    window->setBackgroundColor(QColor(0x3a, 0x4a, 0x5e));
    post(roomFrame(10023, chatBody("1", "21", QStringLiteral("主播好漂亮"), "0")));
    post(roomFrame(10023, chatBody("2", "22", QStringLiteral("来了来了"), "7")));
    post(roomFrame(10023, chatBody("3", "23", QStringLiteral("大家晚上好"), "25")));
    advance(500);
    settleChat();
    // The marker stands directly behind the mark "0-1", so it can become the level 12 icon, one of
    // those cached at the start.
    post(roomFrame(10024,
        { { "code", 1 }, { "user", QVariantMap { { "uid", "24" }, { "level", "12" } } },
            { "content", QStringLiteral("土豪#LV:12# 进入了直播间") },
            { "tips",
                QVariantMap { { "mark", QVariantList { "0-1" } },
                    { "color", QVariantList { "ffcc00" } } } } }));
    // The picture mark 4 is the place right after the mark "0-3", where the newer icon may be
    // drawn. The arrival before it is of level 12, not 0, so this one gets a row of its own.
    post(roomFrame(10024,
        { { "code", 1 }, { "user", QVariantMap { { "uid", "25" }, { "level", "1" } } },
            { "content", QStringLiteral("新人小白 进入了直播间") },
            { "tips",
                QVariantMap { { "mark", QVariantList { "0-3" } },
                    { "color", QVariantList { "66ccff" } }, { "imgMark", QVariantList { 4 } },
                    { "imgType", QVariantList { "newer" } } } } }));
    list->addPusherTipWithMessage(QStringLiteral("今晚八点有抽奖"), QStringLiteral("主播"));
    list->addMySentMessage(QStringLiteral("弹幕走起"), true);
    settleChat();
    list->layoutIfNeeded();
    // Drops animations still running in the list, so that the snapshot does not catch a row
    // halfway through one.
    ui::LayerAnimator::shared().removeAll(*list);
    EXPECT_EQ(types(), QStringList({ "-19999", "1", "1", "1", "-19997", "-19997", "-19996", "1" }));
    // At scale 2 the 375 x 667 window gives the 750 x 1334 pixels checked below.
    const QImage shot = ui::snapshot(*window, 2);
    lqtest::saveSnapshot(shot, "room-chat");
    EXPECT_EQ(shot.size(), QSize(750, 1334));
}

} // namespace
