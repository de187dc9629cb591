// The rooms home's parts on the hand clock: the grid's placement, the opening
// rule, the broadcast items and strip, the banner.
#include "LQBannerView.h"
#include "LQLastedCollectionViewCell.h"
#include "LQNotificationCenter.h"
#include "LQRoomOpening.h"
#include "LQRouter.h"
#include "LQVevOzevBroadcastItem.h"
#include "LQVevOzevCollectionViewLayout.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "ScrollView.h"
#include "TestSupport.h"

namespace
{

// Checks the rooms home part by part, mostly through tables of cases that pair an input with its
// expected result. Time moves only by hand through advance(), so waits and slides end at known
// milliseconds. The placement, opening and item-reading tests compare what plain calls return,
// while the strip and banner tests keep one object alive and step it along, so each step there
// depends on the ones before it. The animator, the router hooks and the notification centre are
// shared, so the fixture resets the first and the tests that hook into the others clear up after
// themselves.
class LQVevOzevPartsTest : public lqtest::ClockTest
{
protected:
    // The strip scrolls on layer animations: they start from a clean animator.
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::LayerAnimator::shared().reset();
    }
};

TEST_F(LQVevOzevPartsTest, TheGridPutsEachCardUnderTheShortestColumn)
{
    struct Case {
        qreal cellHeightInc;
        int count;
        int item;
        QRectF frame;
        qreal contentHeight;
    };
    // Three columns with two gaps of 1 leave 373 of the 375, so a card is about 124.33 wide. There
    // is no margin at the left edge: item 0 starts at x 0 and item 2 at 2 * (w + 1).
    const qreal w = (375 - 2) / 3.0;
    // Item 3 meets three columns of equal height and the leftmost wins the tie. Its y is 1 + (w +
    // 40) + 1 = w + 42, about 166.33, and its bottom, 2 * (w + 41), is the whole content height,
    // so nothing is added below the last row. An inc of 20 makes both rows 20 taller, which moves
    // item 3 down by 20 and the end by 40. An empty grid has height 0, not a lone margin.
    const Case cases[] = {
        { 0, 0, -1, {}, 0 },
        { 0, 4, 0, { 0, 1, w, w + 40 }, 2 * (w + 41) },
        { 0, 4, 2, { 2 * (w + 1), 1, w, w + 40 }, 2 * (w + 41) },
        { 0, 4, 3, { 0, w + 42, w, w + 40 }, 2 * (w + 41) },
        { 20, 4, 3, { 0, w + 62, w, w + 60 }, 2 * (w + 61) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "inc " << c.cellHeightInc << " count " << c.count << " item " << c.item);
        LQVevOzevCollectionViewLayout layout;
        layout.columnMargin = 1;
        layout.rowMargin = 1;
        layout.cellHeightInc = c.cellHeightInc;
        const auto placement = layout.place(c.count, 375);
        EXPECT_NEAR(placement.contentHeight, c.contentHeight, 0.01);
        // Item -1 stands for the empty grid, which has a height to check but no frame; without the
        // skip, at() would throw on the converted index.
        if (c.item < 0)
            continue;
        const QRectF got = placement.frames.at(size_t(c.item));
        for (auto [a, b] : { std::pair { got.x(), c.frame.x() }, { got.y(), c.frame.y() },
                 { got.width(), c.frame.width() }, { got.height(), c.frame.height() } })
            EXPECT_NEAR(a, b, 0.01);
    }
}

TEST_F(LQVevOzevPartsTest, ATapOpensALiveRoomOrThePersonalSpace)
{
    using A = LQRoomOpening::Action;
    struct Case {
        QString haveMC;
        bool living;
        bool push;
        A table;
        A grid;
    };
    // The table opens the room only for "1", and only there do the two flags matter: living alone
    // switches the room, living with push refuses. The grid takes no flags and turns only "0" into
    // the personal space, so "2" and an empty value give Zone from the table but Watch from the
    // grid.
    const Case cases[] = {
        { "1", false, false, A::Watch, A::Watch },
        { "1", true, false, A::SwitchLive, A::Watch },
        { "1", true, true, A::RefuseWhileBroadcasting, A::Watch },
        { "0", false, false, A::Zone, A::Zone },
        { "2", false, false, A::Zone, A::Watch },
        { "", false, false, A::Zone, A::Watch },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "haveMC '" << c.haveMC.toStdString() << "' living "
                                          << c.living << " push " << c.push);
        LQVevOzevAnchorModel room;
        room.haveMC = c.haveMC;
        EXPECT_EQ(LQRoomOpening::fromTable(room, { c.living, c.push }), c.table);
        EXPECT_EQ(LQRoomOpening::fromGrid(room), c.grid);
    }

    LQVevOzevAnchorModel room;
    room.roomId = "10201";
    room.uid = "10201";
    room.face = "face/10201.jpg";
    room.streamUrl = "rtmp://127.0.0.1/live/10201";
    QStringList asked;
    // Both hooks write to one list, so the comparison below also proves the order of the calls.
    // They hold references to locals of this test, which is why they are reset before it ends.
    LQRouter::shared().liveRoom = [&](const LQLiveRoomEntry &e) {
        asked << e.roomId + "|" + e.imageUrl + "|" + e.liveStreamUrl;
    };
    LQRouter::shared().zone = [&](const QString &uid) { asked << "zone " + uid; };
    QVariantMap switched;
    LQNotificationCenter::addNotificationWithObserver(
        this, "SwitchLive", [&](const LQNotification &n) { switched = n.object.toMap(); });
    LQRoomOpening::perform(A::Watch, room, nullptr);
    LQRoomOpening::perform(A::Zone, room, nullptr);
    // Refusing must leave no trace in either record: the list below has entries for Watch and Zone
    // alone, and the map comes from SwitchLive, which posts a notification and does not go through
    // the router.
    LQRoomOpening::perform(A::RefuseWhileBroadcasting, room, nullptr);
    LQRoomOpening::perform(A::SwitchLive, room, nullptr);
    LQNotificationCenter::removeNotificationWithObserver(this);
    LQRouter::reset();
    EXPECT_EQ(
        asked, (QStringList { "10201|face/10201.jpg|rtmp://127.0.0.1/live/10201", "zone 10201" }));
    EXPECT_EQ(switched, (QVariantMap { { "roomId", "10201" }, { "face", "face/10201.jpg" } }));
}

TEST_F(LQVevOzevPartsTest, BroadcastItemsSkipWhatTheyCannotRead)
{
    struct Case {
        const char *name;
        QVariantMap body;
        bool read;
        int runs;
        QString user;
        int priority;
    };
    // The marks and colours pair up by position, and a mark gives the first and last character of
    // a run. On "abcdef" both runs fit; on "ab" only "0-1" does, so one is left.
    const QVariantMap goodTips { { "mark", QVariantList { "0-1", "4-5" } },
        { "color", QVariantList { "#ff0000", "#00ff00" } } };
    // Only absent or empty content rejects a body; other bad fields fall back and the item is
    // still read. Lists of unequal length give no runs at all, while a bad mark costs just its own
    // run: of "3-1", "x-2", "1-2-3", "-1-2" and "2-3" the last survives. A missing priority
    // becomes INT_MAX, but a given 0 stays 0 and the text "3" is read as 3.
    const Case cases[] = {
        { "no content", { { "priority", 1 } }, false, 0, {}, 0 },
        { "empty content", { { "content", "" } }, false, 0, {}, 0 },
        { "two runs", { { "content", "abcdef" }, { "tips", goodTips } }, true, 2, {}, INT_MAX },
        { "one colour for two marks",
            { { "content", "abcdef" },
                { "tips",
                    QVariantMap { { "mark", QVariantList { "0-1", "4-5" } },
                        { "color", QVariantList { "#ff0000" } } } } },
            true, 0, {}, INT_MAX },
        { "backwards and broken marks",
            { { "content", "abcdef" },
                { "tips",
                    QVariantMap { { "mark", QVariantList { "3-1", "x-2", "1-2-3", "-1-2", "2-3" } },
                        { "color",
                            QVariantList { "#f00", "#f00", "#f00", "#f00", "#00ff00" } } } } },
            true, 1, {}, INT_MAX },
        { "a run past the end", { { "content", "ab" }, { "tips", goodTips } }, true, 1, {},
            INT_MAX },
        { "tips not an object", { { "content", "ab" }, { "tips", "0-1" }, { "priority", "3" } },
            true, 0, {}, 3 },
        { "user not an object",
            { { "content", "ab" }, { "user", QVariantList { "x" } }, { "priority", 0 } }, true, 0,
            {}, 0 },
        { "user", { { "content", "ab" }, { "user", QVariantMap { { "nickname", "小鹿" } } } }, true,
            0, "小鹿", INT_MAX },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = LQVevOzevBroadcastItem::read(c.body);
        // This has to be an assertion that stops the test, since the lines after the skip
        // dereference the item.
        ASSERT_EQ(item.has_value(), c.read);
        if (!item)
            continue;
        EXPECT_EQ(item->runs.size(), c.runs);
        EXPECT_EQ(item->userName, c.user);
        EXPECT_EQ(item->priority, c.priority);
    }
}

TEST_F(LQVevOzevPartsTest, TheStripTakesItemsByPriorityAndScrollsThemOut)
{
    auto host = std::make_shared<ui::View>(QRectF(0, 0, 375, 667));
    LQVevOzevSlidableBroadcast bar;
    bar.slidableBroadcastPasteToView(*host, { 0, 583, 375, 35 });
    // An invalid priority or a null msgid leaves its key out of the body altogether, so the
    // strip's handling of absent fields is tested and not that of empty ones.
    const auto item = [](const char *content, QVariant priority, const char *msgid = nullptr) {
        QVariantMap body { { "content", content } };
        if (priority.isValid())
            body.insert("priority", priority);
        if (msgid)
            body.insert("msgid", msgid);
        return body;
    };
    struct Step {
        QVariantMap body;
        bool socket;
        bool shown;
        QString onShow;
    };
    // The steps run on one strip with no time passing, so each is judged against the item on show.
    // A smaller number wins: 5 gives way to 5 but not to 6, and after "f" with 0 even 1 is
    // refused. "d" would win its tie with "c", so only the repeated "m3" can keep it out.
    const Step steps[] = {
        { item("a", 5, "m1"), true, true, "a" },
        { item("b", 6, "m2"), true, false, "a" }, // a larger number waits its turn elsewhere
        { item("c", 5, "m3"), true, true, "c" }, // ties go to the newcomer
        { item("d", 5, "m3"), true, false, "c" }, // the same msgid twice shows once
        { item("e", {}, nullptr), true, false, "c" }, // no priority counts as the largest
        { item("f", 0), false, true, "f" }, // a cycle item
        { item("g", 1, "m4"), true, false, "f" }, // refused: "f" stays, untouched
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.body.value("content").toString().toStdString());
        EXPECT_EQ(s.socket ? bar.changeNextMessageContent(s.body)
                           : bar.changeNextCycleMessageContent(s.body),
            s.shown);
        ASSERT_TRUE(bar.textLb());
        EXPECT_EQ(bar.textLb()->text(), s.onShow);
    }
    // One character: a second's wait, 0.19 s of scroll, then the strip is free again.
    advance(LQVevOzevSlidableBroadcast::kWaitMs);
    EXPECT_TRUE(bar.isScrolling());
    EXPECT_EQ(bar.oldPriority(), 0);
    advance(LQVevOzevSlidableBroadcast::kMsPerCharacter + 20);
    EXPECT_FALSE(bar.isScrolling());
    EXPECT_EQ(bar.oldPriority(), INT_MAX);
    // A priority of 9 gets in only because the finished scroll put the old priority back to
    // INT_MAX. "m2" came earlier with the refused "b", so being refused does not use up an id.
    EXPECT_TRUE(bar.changeNextMessageContent(item("h", 9, "m2")));
    EXPECT_EQ(bar.messageView()->alpha(), 1);

    // Notifications reach it while registered.
    LQNotificationCenter::sendNotificationWithName(
        "CYCLEBROADCAST", QVariantMap { { "broadcast", item("i", 0) } });
    EXPECT_EQ(bar.textLb()->text(), "i");
    // "j" has the same priority 0 as "i" and would win the tie if it arrived, so the text staying
    // "i" shows that the removal stopped it.
    bar.removeBroadcastNotifaction();
    LQNotificationCenter::sendNotificationWithName(
        "CYCLEBROADCAST", QVariantMap { { "broadcast", item("j", 0) } });
    EXPECT_EQ(bar.textLb()->text(), "i");
}

TEST_F(LQVevOzevPartsTest, TheBannerOpensOnTheSecondAndAdvancesEveryThreeSeconds)
{
    const qint64 now = platform::RunLoop::main().epochMs() / 1000;
    // The offsets are in seconds from now. The start is written in seconds and the end in
    // milliseconds, so each record makes the view tell the two units apart.
    const auto banner = [now](const char *id, const char *os, qint64 from, qint64 to) {
        auto b = std::make_shared<LQBannerDataModel>();
        b->bid = id;
        b->imgurl = QString("banner/%1.jpg").arg(id);
        b->url = id;
        b->opentype = "2";
        b->os = os;
        b->stime = QString::number(now + from);
        b->etime = QString::number((now + to) * 1000); // milliseconds work too
        return b;
    };
    const auto banners = std::make_shared<LQBannerView>();
    LQBannerView &view = *banners;
    // Records 1, 2 and 3 stay. 4 is for another platform, 5 opens in ten seconds and 6 closed ten
    // seconds ago. The view starts on index 1, which is record "2".
    view.setDatas({ banner("1", "all", -10, 100), banner("2", "ios", -10, 100),
        banner("3", "all", -10, 100), banner("4", "android", -10, 100), banner("5", "all", 10, 100),
        banner("6", "all", -100, -10) });
    view.getBannerData();
    ASSERT_EQ(view.dataSource().size(), 3) << "other platforms and windows not open now stay out";
    EXPECT_NEAR(view.frame().height(), 375 / 3.0, 0.01);
    EXPECT_EQ(view.currentDataIndex(), 1);
    EXPECT_EQ(view.pageTags(), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(view.bannerScrView().contentOffset().x(), 375);
    // Slides start at 3 s, 6 s and 9 s and take half a second each.
    int previous = 1;
    qint64 sinceSlideEnd = 0;
    for (int index : { 2, 0, 1 }) {
        SCOPED_TRACE(index);
        // Stops one millisecond short of the next slide. The period runs from slide start to slide
        // start, so after the first round the half second already spent sliding is taken off: 3000
        // - 500 - 1 = 2499.
        advance(LQBannerView::kAdvanceMs - sinceSlideEnd - 1);
        EXPECT_EQ(view.currentDataIndex(), previous) << "not yet";
        advance(1 + LQBannerView::kSlideMs / 2);
        EXPECT_GT(view.bannerScrView().contentOffset().x(), 375) << "mid-slide";
        advance(LQBannerView::kSlideMs / 2);
        EXPECT_EQ(view.currentDataIndex(), index);
        EXPECT_EQ(view.bannerScrView().contentOffset().x(), 375) << "centred again";
        // The three pages hold the previous, current and next record, wrapping at the ends: for
        // index 2 the tags are 1, 2, 0. The offset can therefore return to the middle page after
        // each slide.
        EXPECT_EQ(view.pageTags(), (QList<int> { (index + 2) % 3, index, (index + 1) % 3 }));
        previous = index;
        sinceSlideEnd = LQBannerView::kSlideMs;
    }
    QStringList tapped;
    view.tapGestureBlock = [&](const QString &url, const QString &, int type) {
        tapped << url + ":" + QString::number(type);
    };
    // The loop ended on index 1, where the tags are 0, 1, 2 again, so page 1 shows record "2".
    // Three taps give two reports, because the second finds lastGestureTag unchanged.
    view.tapPage(1);
    view.tapPage(1);
    view.lastGestureTag = -1;
    view.tapPage(1);
    EXPECT_EQ(tapped, (QStringList { "2:2", "2:2" }))
        << "a second tap on the same record waits for a reset";
}

TEST_F(LQVevOzevPartsTest, GridCardsShowDistanceAndTheLiveMark)
{
    struct Case {
        QString distance;
        QString text;
    };
    // Metres become kilometres with two decimals: 999 is 0.999 and rounds up to 1.00, and an empty
    // distance counts as zero.
    for (const Case &c :
        { Case { "1500", "1.50km" }, Case { "", "0.00km" }, Case { "999", "1.00km" } })
        EXPECT_EQ(LQLastedCollectionViewCell::distanceText(c.distance), c.text)
            << c.distance.toStdString();
    const auto cell = std::make_shared<LQLastedCollectionViewCell>(true);
    auto room = std::make_shared<LQVevOzevAnchorModel>();
    // One cell and one room object serve all three values. The room is changed in place and set
    // again, so the cell has to read it afresh even though the pointer is the same, and the mark
    // has to go off as well as on.
    for (const auto &[haveMC, live] : { std::pair { "1", true }, { "0", false }, { "2", true } }) {
        room->haveMC = haveMC;
        cell->setModel(room);
        EXPECT_EQ(cell->showsLiveMark(), live) << haveMC;
    }
}

} // namespace
