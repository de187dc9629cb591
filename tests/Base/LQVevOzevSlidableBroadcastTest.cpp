// The sliding broadcast bar on the hand clock: which items go on show (the
// priority and msgid rules), the three types, the shared record's line and
// the timing of the wait, the scroll and the fade.
#include "LQVevOzevSlidableBroadcast.h"
#include "BaseScreenTestSupport.h"
#include "BaseTestSupport.h"
#include "LQNotificationCenter.h"
#include "LQNotificationObserver.h"
#include "LQVevOzevBroadcastModel.h"
#include "Label.h"
#include "Snapshot.h"
#include "ViewRenderer.h"

namespace
{

// Height of the bar and of one line, and so also the distance a text travels in flip mode.
constexpr qreal kLineHeight = 20;

// Builds a message body and leaves out the keys that were not given, since an absent priority or
// msgid has rules of its own. A priority of 0 is a valid QVariant and is put in; an empty info map
// is not.
QVariantMap item(const QString &content, const QVariant &priority = {}, const QString &msgid = {},
    const QVariantMap &info = {})
{
    QVariantMap body { { "content", content }, { "roomId", "10202" } };
    if (priority.isValid())
        body.insert("priority", priority);
    if (!msgid.isEmpty())
        body.insert("msgid", msgid);
    if (!info.isEmpty())
        body.insert("info", info);
    return body;
}

class LQVevOzevSlidableBroadcastTest : public basetest::ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The record is one object shared by the whole process, so a line left by an earlier test
        // would be seen here.
        LQVevOzevBroadcastModel::shareBroadcast().reset();
        host = std::make_shared<ui::View>(QRectF(0, 0, 375, 100));
        window->addSubview(host);
        // after() counts from this moment, so a test's times do not depend on how far the clock
        // had already run.
        m_startMs = platform::RunLoop::main().nowMs();
    }
    void TearDown() override
    {
        LQVevOzevBroadcastModel::shareBroadcast().reset();
        ViewTest::TearDown();
    }
    // The test owns the returned bar, and the host view outlives it.
    std::unique_ptr<LQVevOzevSlidableBroadcast> paste(int type)
    {
        auto bar = std::make_unique<LQVevOzevSlidableBroadcast>();
        bar->slidableBroadcastPasteToView(*host, { 0, 0, 375, kLineHeight }, type);
        return bar;
    }
    // Moves the hand clock to ms after the test's start and draws a frame there.
    void after(qint64 ms)
    {
        // The clock is only moved forward. After after(900), a call of after(1100) advances 200
        // ms, and a time already passed just draws a frame.
        const qint64 now = platform::RunLoop::main().nowMs();
        if (m_startMs + ms > now)
            advance(m_startMs + ms - now);
        ui::LayerAnimator::shared().update();
    }
    static qreal shownX(const ui::View &view)
    {
        // The presentation layer gives the centre, so half the width is taken off to get the left
        // edge as drawn now.
        return view.presentationLayer().center.x() - view.width() / 2;
    }
    // Null while no line is waiting; the tests use this to tell a waiting line from a scrolling
    // one.
    static QString &message() { return LQVevOzevBroadcastModel::shareBroadcast().message; }

    std::shared_ptr<ui::View> host;

private:
    qint64 m_startMs = 0;
};

// The steps run in order on one bar with no time passing, so each row builds on the priority and
// msgid left by those above. For example "c" takes the line at 5, "d" at 6 is refused, "e" at 5
// wins the tie, and "f" fails because "e" has already used m5.
TEST_F(LQVevOzevSlidableBroadcastTest, ItemsGoOnShowByPriorityAndOnceByMsgid)
{
    struct Step {
        const char *what;
        QVariantMap body;
        bool socket;
        bool shown;
        // The text expected after the step; for a refused item it is still the text of the row
        // before.
        QString onShow;
    };
    const Step steps[] = {
        { "nothing on show takes anything", item("a", {}, "m1"), true, true, "a" },
        { "no priority counts as the largest", item("b", {}, "m2"), true, true, "b" },
        { "a smaller number replaces it", item("c", 5, "m3"), true, true, "c" },
        { "a larger number is dropped, not queued", item("d", 6, "m4"), true, false, "c" },
        { "ties go to the newcomer", item("e", 5, "m5"), true, true, "e" },
        { "the same msgid twice shows once", item("f", 5, "m5"), true, false, "e" },
        { "items without msgid are no repeats", item("g", 5), true, true, "g" },
        { "", item("h", 5), true, true, "h" },
        { "a cycle item has no id test", item("i", 0, "m5"), false, true, "i" },
        { "an empty text is no item", item("", 0, "m6"), true, false, "i" },
        { "a numeric text is a priority", item("j", "0", "m7"), true, true, "j" },
        { "markup is shown as text", item("<b>k</b>[color=#ff0000]", 0, "m8"), true, true,
            "<b>k</b>[color=#ff0000]" },
    };
    auto bar = paste(LQVevOzevSlidableBroadcast::Home);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // The two entry points differ in the msgid test: "i" repeats m5 and is shown, because it
        // comes in as a cycle item.
        const bool shown = s.socket ? bar->changeNextMessageContent(s.body)
                                    : bar->changeNextCycleMessageContent(s.body);
        EXPECT_EQ(shown, s.shown);
        ASSERT_TRUE(bar->textLb());
        EXPECT_EQ(bar->textLb()->text(), s.onShow);
    }
}

TEST_F(LQVevOzevSlidableBroadcastTest, ARefusedItemCanShowOnceTheScrollHasEnded)
{
    auto bar = paste(LQVevOzevSlidableBroadcast::Home);
    ASSERT_TRUE(bar->changeNextMessageContent(item("ab", 1, "m1")));
    // Refused since 9 is larger than the 1 on show. The same body, with the same msgid, is offered
    // again below.
    EXPECT_FALSE(bar->changeNextMessageContent(item("later", 9, "m2")));
    // One second's wait, 2 x 0.19 s of scroll, then the bar is free.
    after(1000 + 2 * 190 + 50);
    EXPECT_FALSE(bar->isScrolling());
    // With this value back in place the bar takes an item of whatever priority, as it does when
    // nothing is on show.
    EXPECT_EQ(bar->oldPriority(), LQVevOzevBroadcastItem::kNoPriority);
    EXPECT_TRUE(bar->changeNextMessageContent(item("later", 9, "m2")))
        << "a refused msgid is not remembered";
}

// The wait, the scroll at 0.19 s a character to the left edge, the fade.
TEST_F(LQVevOzevSlidableBroadcastTest, TwentyCharactersScrollForThreePointEightSeconds)
{
    auto bar = paste(LQVevOzevSlidableBroadcast::LiveRoom);
    // The time depends on the number of characters, not on their width: 20 * 0.19 s = 3.8 s, so
    // the scroll runs from 1000 to 4800 ms.
    ASSERT_TRUE(bar->changeNextMessageContent(item("一二三四五六七八九十一二三四五六七八九十", 3)));
    ui::Label &label = *bar->textLb();
    // Kept because the positions expected below are worked out from it.
    const qreal width = label.width();
    EXPECT_EQ(label.frame().height(), kLineHeight);
    EXPECT_EQ(message(), "一二三四五六七八九十一二三四五六七八九十") << "the line waits";
    after(900);
    EXPECT_TRUE(bar->isWaiting());
    EXPECT_NEAR(shownX(label), 3, 0.01) << "it waits at the left";
    after(1100);
    EXPECT_TRUE(bar->isScrolling());
    EXPECT_TRUE(message().isNull()) << "a scrolling line no longer waits";
    after(1000 + 1900);
    // The left edge goes from 3 to -width at an even speed, a way of width + 3. With a width of
    // 300 it would stand at 3 - 151.5 = -148.5 after 1.9 s.
    EXPECT_NEAR(shownX(label), 3 - (width + 3) / 2, 1) << "half-way at half time";
    // Looks 20 ms before and 20 ms after the end at 4800, which pins the length of the scroll down
    // closely.
    after(1000 + 3800 - 20);
    EXPECT_TRUE(bar->isScrolling());
    EXPECT_EQ(bar->messageView()->alpha(), 1);
    after(1000 + 3800 + 20);
    EXPECT_FALSE(bar->isScrolling());
    EXPECT_NEAR(shownX(label), -width, 0.01) << "its right edge at the left edge";
    // The view's own alpha is 0 as soon as the fade starts, while the drawn alpha is still on its
    // way there.
    EXPECT_EQ(bar->messageView()->alpha(), 0) << "the line fades";
    after(1000 + 3800 + 20 + 250);
    EXPECT_NEAR(bar->messageView()->presentationLayer().alpha, 0.5, 0.1) << "over 0.5 s";
    EXPECT_EQ(bar->oldPriority(), LQVevOzevBroadcastItem::kNoPriority);
}

// The line scrolls by whole device pixels, drawn from one kept picture over
// a header's kept picture (clear, as in the live room): frame by frame the
// same pixels as a twin bar whose line is drawn live with its shadow, and no
// picture made nor the line's text drawn again after the first frame.
TEST_F(LQVevOzevSlidableBroadcastTest, TheScrollingLineMovesItsKeptPictureByWholePixels)
{
    auto twinHost = std::make_shared<ui::View>(QRectF(0, 0, 375, 100));
    window->addSubview(twinHost);
    std::vector<std::unique_ptr<LQVevOzevSlidableBroadcast>> bars;
    for (const auto &on : { host, twinHost }) {
        // Both hosts keep a picture of themselves, so the two bars differ just in how their line
        // is drawn.
        on->setShouldRasterize(true);
        bars.push_back(std::make_unique<LQVevOzevSlidableBroadcast>());
        bars.back()->slidableBroadcastPasteToView(
            *on, { 0, 0, 375, kLineHeight }, LQVevOzevSlidableBroadcast::LiveRoom);
        bars.back()->setBackgroundColor(Qt::transparent);
        bars.back()->messageView()->setDrawnOverAncestorPictures(true);
        ASSERT_TRUE(bars.back()->changeNextMessageContent(
            item(QStringLiteral("土豪阿明 在 10202 房间送出 丘比特 x1"), 3)));
    }
    ui::Label &line = *bars[0]->textLb();
    // Only the twin's line gives up its kept picture, which makes it the reference for the pixels.
    bars[1]->textLb()->setShouldRasterize(false);
    // One frame is drawn on both hosts before the counting starts, so that making the kept
    // pictures is not counted in the loop.
    after(1000 + 17);
    ui::snapshot(*host, 2);
    ui::snapshot(*twinHost, 2);
    QImage previous;
    // Runs from 1034 to 1663 ms. The text has 24 characters and scrolls for 4.56 s, so the line is
    // moving in all of these frames.
    for (int frame = 2; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        after(1000 + 17 * frame);
        // The snapshots use a scale of 2, so a whole device pixel is half a point, and a left edge
        // at -1.5 gives -3.
        const qreal deviceX = shownX(line) * 2;
        EXPECT_EQ(deviceX, std::round(deviceX));
        // The counters run on across views and frames, so the test works with differences.
        const quint64 madeBefore = ui::ViewRenderer::picturesMade();
        const quint64 drawnBefore = ui::ViewRenderer::contentsDrawn();
        const QImage kept = ui::snapshot(*host, 2);
        const quint64 drawnKept = ui::ViewRenderer::contentsDrawn() - drawnBefore;
        const QImage live = ui::snapshot(*twinHost, 2);
        // Takes off what the first snapshot drew. If the counter goes from 100 to 103 and then to
        // 107, the kept bar drew 3 and the live one 4, and that one extra is the line's text.
        const quint64 drawnLive = ui::ViewRenderer::contentsDrawn() - drawnBefore - drawnKept;
        EXPECT_EQ(ui::ViewRenderer::picturesMade(), madeBefore);
        EXPECT_EQ(drawnKept + 1, drawnLive) << "the line's text drawn again";
        EXPECT_EQ(kept, live);
        // In the first round this compares with a null picture; from then on it shows that the
        // line has moved since the last frame.
        EXPECT_NE(kept, previous) << "the line moves";
        previous = kept;
    }
}

TEST_F(LQVevOzevSlidableBroadcastTest, ANewerItemWithinTheSecondStartsTheWaitAgain)
{
    auto bar = paste(LQVevOzevSlidableBroadcast::LiveRoom);
    ASSERT_TRUE(bar->changeNextMessageContent(item("first", 3)));
    after(800);
    // The wait now counts from 800, so the scroll starts at 1800 and not at 1000. That is why the
    // line still waits at 1500 and scrolls at 1850.
    ASSERT_TRUE(bar->changeNextMessageContent(item("second", 3)));
    after(1500);
    EXPECT_FALSE(bar->isScrolling());
    EXPECT_EQ(message(), "second");
    after(1850);
    EXPECT_TRUE(bar->isScrolling());
    // A newer item cuts the scroll; the bar stays on for it.
    ASSERT_TRUE(bar->changeNextMessageContent(item("third", 3)));
    // The third item came at 1850 and waits until 2850, so here the line must still be visible and
    // its priority still held. A scroll that was cut must not fade the line or free the bar as a
    // finished one does.
    after(2500);
    EXPECT_EQ(bar->messageView()->alpha(), 1);
    EXPECT_EQ(bar->oldPriority(), 3);
}

// A refused item leaves the record as it was; an accepted one names its line.
TEST_F(LQVevOzevSlidableBroadcastTest, TheSharedRecordHoldsTheLineOnShow)
{
    auto bar = paste(LQVevOzevSlidableBroadcast::Home);
    QVariantMap named = item("named", 2, "m1");
    // Only this item names a user, so the name found at the end must have been kept from here.
    named.insert("user", QVariantMap { { "nickname", QStringLiteral("小红") } });
    ASSERT_TRUE(bar->changeNextMessageContent(named));
    QVariantMap refused = item("refused", 9, "m2");
    // A room other than the usual one, so that a refused item writing to the record would be
    // noticed.
    refused.insert("roomId", "10209");
    EXPECT_FALSE(bar->changeNextMessageContent(refused));
    auto &record = LQVevOzevBroadcastModel::shareBroadcast();
    EXPECT_EQ(record.message, "named");
    EXPECT_EQ(record.roomId, "10202");
    EXPECT_EQ(record.priority, 2);
    ASSERT_TRUE(bar->changeNextMessageContent(item("anonymous", 1, "m3")));
    EXPECT_EQ(record.userName, QStringLiteral("小红")) << "kept from the item that named one";

    QStringList tapped;
    bar->onClickBroadcast = [&](const QString &roomId) { tapped << roomId; };
    after(500); // faded in
    // The frames have to be settled before the tap, which is sent to a point in the window.
    window->layoutIfNeeded();
    window->tap(QPointF(100, kLineHeight / 2));
    // The callback gets the room of the item on show, which is the one item() puts into its
    // bodies.
    EXPECT_EQ(tapped, QStringList { "10202" });
}

// Runs the same five items through each type. The accepted ones tie at priority 5, so they replace
// one another at once, and the msgids differ, so none is dropped as a repeat.
TEST_F(LQVevOzevSlidableBroadcastTest, TheThreeTypes)
{
    struct Case {
        int type;
        bool reposts; // an accepted gift item becomes "BROADCASET_WHOLE_GIFT"
        qreal placedY; // where a new text is placed
        bool oldTextStays; // until it flips out
    };
    const Case cases[] = {
        { LQVevOzevSlidableBroadcast::Home, false, 0, false },
        { LQVevOzevSlidableBroadcast::Flip, false, kLineHeight, true },
        { LQVevOzevSlidableBroadcast::LiveRoom, true, 0, false },
    };
    const QVariantMap gift { { "roomId", "10202" }, { "gid", "20020" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        QList<QVariantMap> reposted;
        // Made afresh for each type, like the list it fills, so reposts of one type are not
        // counted for the next.
        LQNotificationObserver observer;
        observer.observe(LQVevOzevSlidableBroadcast::kWholeGiftNotification,
            [&](const LQNotification &note) { reposted << note.object.toMap(); });
        auto bar = paste(c.type);
        EXPECT_EQ(bar->broadType(), c.type);
        const QVariantMap first = item("first", 5, "g1", gift);
        ASSERT_TRUE(bar->changeNextMessageContent(first));
        EXPECT_FALSE(bar->changeNextMessageContent(item("refused", 9, "g2", gift)));
        QVariantMap notAGift = item("not a gift", 5, "g3");
        // Here info is present but is a plain string, not a map, and must not pass for a gift.
        notAGift.insert("info", QStringLiteral("10202"));
        ASSERT_TRUE(bar->changeNextMessageContent(notAGift));
        // item() leaves out an empty map, so this body has no info key.
        ASSERT_TRUE(bar->changeNextMessageContent(item("no gift", 5, "g4", QVariantMap {})));
        EXPECT_EQ(reposted, c.reposts ? QList<QVariantMap> { first } : QList<QVariantMap> {})
            << "only the live room's accepted gift item, with its whole body";
        EXPECT_EQ(bar->textLb()->y(), c.placedY);

        // A weak pointer, so that the test itself does not keep the old text alive.
        const std::weak_ptr<ui::View> older = bar->textLb()->shared_from_this();
        ASSERT_TRUE(bar->changeNextMessageContent(item("newer", 5, "g5")));
        // A text counts as gone if it was destroyed or merely taken out of its superview. In flip
        // mode it has to be still in place, since it leaves together with the arrival of the new
        // one.
        EXPECT_EQ(!older.expired() && older.lock()->superview(), c.oldTextStays);
    }
}

TEST_F(LQVevOzevSlidableBroadcastTest, FlipModeTurnsTheNewTextUpIntoTheLine)
{
    auto bar = paste(LQVevOzevSlidableBroadcast::Flip);
    ASSERT_TRUE(bar->changeNextMessageContent(
        item(QStringLiteral("恭喜小鹿的包房人气突破三千，快来围观吧"), 5)));
    ui::Label *first = bar->textLb();
    EXPECT_EQ(first->y(), kLineHeight) << "below the line";
    after(1000 + 500);
    // The text is 20 high, so its centre travels from 30 to 10 and passes 20 half-way through the
    // one-second flip.
    EXPECT_NEAR(first->presentationLayer().center.y(), kLineHeight, 2) << "half-way up";
    after(2000 + 10);
    EXPECT_EQ(first->y(), 0);
    // Accepted at 2010, so this item waits until 3010 and flips until 4010; the times below follow
    // from that.
    ASSERT_TRUE(bar->changeNextMessageContent(
        item(QStringLiteral("小红 在 10202 房间送给 阿猫 丘比特 x1"), 5)));
    ui::Label *second = bar->textLb();
    EXPECT_EQ(first->alpha(), 1) << "the line on show stays until the flip";
    after(3010 + 500);
    // Gives the clear host a background for the picture that is kept.
    host->setBackgroundColor(QColor("#3a2a4a"));
    basetest::keepSnapshot(ui::snapshot(*host, 2), "home-broadcast-flip-0.5s.png");
    after(4010 + 20);
    EXPECT_EQ(second->y(), 0);
    // The old text ends one line above the bar and invisible, having moved up by the same distance
    // as the new one.
    EXPECT_EQ(first->y(), -kLineHeight);
    EXPECT_EQ(first->alpha(), 0);
    // After the flip the second label pointer refers to the text now on show.
    EXPECT_EQ(bar->textLb2(), second);
}

} // namespace
